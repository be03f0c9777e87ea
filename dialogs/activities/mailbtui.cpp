/*
 * Shows one mail row and tells the rest of the client which row the mouse is on. setNotice() or
 * setActivity() fills the row and stores its identifiers; entering or pressing the row copies them
 * into the selection globals. An activity's picture takes a longer path: download, storage to a
 * file, then a repaint that puts the file into a style sheet. m_pictureShown ends that path, so it
 * is completed once per row.
 */
#include "dialogs/activities/mailbtui.h"

#include "core/SelectionState.h"
#include "dialogs/activities/ActivitiesResources.h"
#include "net/WidgetPictureDownload.h"
#include "ui_mailbtui.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <utility>

using qob::WidgetPictureDownload;

namespace {
const QString kRead = QStringLiteral("background-image: url(:/ui/icon_news_p.png);");
const QString kUnread = QStringLiteral("background-image: url(:/ui/icon_news_n.png);");
const QString kLines = QStringLiteral("<p style = line-height:20px > %1");
} // namespace

mailbtui::mailbtui(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_mailbtui)
{
    ensureActivitiesResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->pushButton->setCursor(Qt::PointingHandCursor);
    ui->label_4->setWordWrap(true);
    ui->label_5->setWordWrap(true);
    // Made before the main window connects its own slot, so it runs first.
    connect(ui->pushButton, &QPushButton::clicked, this, &mailbtui::on_ok_clicked);
}

mailbtui::~mailbtui()
{
    delete ui;
}

// Any readFlag other than 0 counts as read. Both labels are polished before measuring, because
// fonts set by a style sheet take effect only then and the widths would otherwise be those of the
// default font.
void mailbtui::setNotice(QString noticeId, const QString& title, const QString& createTime,
                         const QString& content, int readFlag)
{
    ui->label->setStyleSheet(readFlag != 0 ? kRead : kUnread);
    m_noticeId = std::move(noticeId);
    ui->label_3->setText(createTime);
    // The title keeps to its own room, at most its label's width and clear of
    // the date; the whole of a shortened one shows over the row.
    for (QLabel* label : {ui->label_2, ui->label_3})
        label->ensurePolished();
    // The old title is emptied so that its width does not weigh on the layout, and activate()
    // computes the geometry now rather than on a later event.
    ui->label_2->clear();
    ui->widget->layout()->activate();
    // With a layout 400 wide, a date of 120 and spacing of 6, 274 remain beside the date; a label
    // maximum of 300 then gives a room of 274, a maximum of 200 gives 200.
    const int besideDate = ui->horizontalLayout->geometry().width() - ui->label_3->sizeHint().width()
                           - ui->horizontalLayout->spacing();
    const int room = qMin(ui->label_2->maximumWidth(), besideDate);
    const QString shown = QFontMetrics(ui->label_2->font()).elidedText(title, Qt::ElideRight, room);
    ui->label_2->setText(shown);
    // An empty tooltip removes the one an earlier, longer title may have left.
    ui->pushButton->setToolTip(shown == title ? QString() : title);
    ui->label_4->setText(kLines.arg(content));
}

void mailbtui::setActivity(QString uniqueCode, const QString& pictureUrl, const QString& summary,
                           QString activityUrl)
{
    ui->label_5->setText(kLines.arg(summary));
    ui->stackedWidget->setCurrentIndex(1);
    m_activityUrl = std::move(activityUrl);
    m_uniqueCode = std::move(uniqueCode);
    // Once a picture has been painted, later calls renew only the summary and the identifiers.
    if (!m_pictureShown)
        WidgetPictureDownload::start(this, pictureUrl, this, &mailbtui::replyFinished);
}

void mailbtui::on_ok_clicked()
{
    ui->label->setStyleSheet(kRead);
}

// Storing finishes later, so the row only notes the path and asks for a repaint. An empty path
// means no picture was stored, and the row keeps its look.
void mailbtui::replyFinished(QNetworkReply* reply)
{
    WidgetPictureDownload::finishStillLater(reply, this, [this](const QString& path) {
        if (path.isEmpty())
            return;
        m_picturePath = path;
        update();
    });
}

// All three are written together: a notice row has no activity values, so it also clears those of
// the row visited before.
void mailbtui::publishSelection()
{
    g_noticeId = m_noticeId;
    g_activityLink = m_activityUrl;
    g_activityCode = m_uniqueCode;
}

void mailbtui::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    publishSelection();
}

// A press on a child button does not reach the row's mousePressEvent(), so the selection has to be
// set as soon as the mouse comes in.
void mailbtui::enterEvent(QEvent* event)
{
    Q_UNUSED(event)
    publishSelection();
}

void mailbtui::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_pictureShown || m_picturePath.isEmpty())
        return;
    // A file that does not load as a picture leaves m_pictureShown false, so the next paint tries
    // again.
    if (QPixmap(m_picturePath).isNull())
        return;
    ui->pushButton_2->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(m_picturePath));
    // Without this mark each paint would set the style sheet again, which itself asks for another
    // repaint.
    m_pictureShown = true;
}
