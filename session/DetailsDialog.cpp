/*
 * Builds the in-session panel and turns clicks on its controls into small numeric codes, which it
 * emits as signals for others to act on. The quality choices are also stored in the shared
 * managers before they are signalled. The constructor ties four clocks to their slots and sets the
 * folded layout, which show_SZ_box() then toggles. Hiding the panel leaves the clocks running; a
 * close made by the program stops them before the panel is deleted. The background is composed at
 * the first paint and reused.
 */
#include "session/DetailsDialog.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "framework/Lackofbalance.h"
#include "net/HttpMgr.h"
#include "session/SessionResources.h"
#include "session/TimeOfDay.h"
#include "ui_DetailsDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The sensitivity texts go out as char*: they must outlive every receiver.
char sensitivityTexts[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Folding changes only the height: the settings part takes the 150 pixels between 340 and 490.
const int PanelWidth = 526;
const int FoldedHeight = 340;
const int UnfoldedHeight = 490;

} // namespace

DetailsDialog::DetailsDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_DetailsDialog)
{
    ensureSessionResources();
    ui->setupUi(this);

    ui->lcdNumber->display(QStringLiteral("00:00:00"));
    m_payClock = new QTimer(this);
    m_freeClock = new QTimer(this);
    m_packageClock = new QTimer(this);
    m_cardClock = new QTimer(this);
    connect(m_payClock, &QTimer::timeout, this, &DetailsDialog::showtime);
    connect(m_freeClock, &QTimer::timeout, this, &DetailsDialog::on_preferential_time);
    connect(m_packageClock, &QTimer::timeout, this, &DetailsDialog::on_baoshi_time);
    connect(m_cardClock, &QTimer::timeout, this, &DetailsDialog::on_zhouka_time);
    m_startTime = session::currentTimeOfDay();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The virtual geometry spans the whole desktop, not just the primary screen, and width()
        // and height() are still those the form set.
        const QRect desktop = screen->virtualGeometry();
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The ToolTip bits are added to the type bits already set, so the resulting window type
    // depends on both: with those of Qt::Dialog they make Qt::SplashScreen. The filter behind
    // keepOffTaskbarAllBut() decides by that type. Changing flags hides a visible window, so this
    // is done before the first show.
    setWindowFlags(windowFlags() | Qt::ToolTip);
    setAttribute(Qt::WA_TranslucentBackground);
    // Takes effect on an accepted close only, so hide() and an ignored close event keep the panel
    // alive.
    setAttribute(Qt::WA_DeleteOnClose);

    const QList<QAbstractButton*> pointing = {
        ui->radioButton,   ui->radioButton_2, ui->radioButton_3, ui->radioButton_4, ui->radioButton_5,
        ui->radioButton_6, ui->radioButton_7, ui->radioButton_8, ui->radioButton_9, ui->myrestart,
        ui->leavewindow,   ui->cancellation,  ui->SZbotton,      ui->pushTopupx};
    for (QAbstractButton* button : pointing)
        button->setCursor(Qt::PointingHandCursor);

    // The buttons are connected by clicked, which setChecked() does not emit, so the initial
    // choices made further down reach no receiver. The slider's valueChanged also fires when code
    // changes the value.
    connect(ui->bottnhide, &QPushButton::clicked, this, &DetailsDialog::on_bottnhide);
    connect(ui->switch_Image, &QRadioButton::clicked, this, &DetailsDialog::show_switch_Image);
    connect(ui->cancellation_3, &QRadioButton::clicked, this, &DetailsDialog::show_mouse_Compatible_with);
    connect(ui->cancellation_4, &QRadioButton::clicked, this, &DetailsDialog::show_mouse_Compatible_with2);
    connect(ui->cancellation_5, &QRadioButton::clicked, this, &DetailsDialog::show_mouse_Compatible_with3);
    connect(ui->radioButton, &QRadioButton::clicked, this, &DetailsDialog::FBL_ZiDong);
    connect(ui->radioButton_2, &QRadioButton::clicked, this, &DetailsDialog::FBL_BiaoQing);
    connect(ui->radioButton_3, &QRadioButton::clicked, this, &DetailsDialog::FBL_GaoQing);
    connect(ui->radioButton_4, &QRadioButton::clicked, this, &DetailsDialog::FBL_ChaoQing);
    connect(ui->radioButton_5, &QRadioButton::clicked, this, &DetailsDialog::ShuBiao_BiaoZhun);
    connect(ui->radioButton_6, &QRadioButton::clicked, this, &DetailsDialog::ShuBiao_JianRong);
    connect(ui->radioButton_7, &QRadioButton::clicked, this, &DetailsDialog::udp_Connect);
    connect(ui->radioButton_8, &QRadioButton::clicked, this, &DetailsDialog::tcp_Connect);
    connect(ui->radioButton_9, &QRadioButton::clicked, this, &DetailsDialog::webrtc_Connect);
    connect(ui->SZbotton, &QPushButton::clicked, this, &DetailsDialog::show_SZ_box);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &DetailsDialog::change_number);

    // The corner stays where it is, here and in show_SZ_box(), so the panel grows and shrinks at
    // its lower edge.
    setGeometry(x(), y(), PanelWidth, FoldedHeight);
    ui->label_10->hide();

    ui->bottnhide->setImages(QStringLiteral(":/ui/icon_close_sm.png"),
                             QStringLiteral(":/ui/icon_close_sm.png"));

    ui->radioButton->setText(QStringLiteral("自动"));
    ui->radioButton_2->setText(QStringLiteral("标清"));
    ui->radioButton_3->setText(QStringLiteral("高清"));
    ui->radioButton_4->setText(QStringLiteral("超清"));
    ui->radioButton_5->setText(QStringLiteral("标准"));
    ui->radioButton_6->setText(QStringLiteral("兼容"));
    ui->radioButton_7->setText(QStringLiteral("UDP"));
    ui->radioButton_8->setText(QStringLiteral("TCP"));
    ui->radioButton_9->setText(QStringLiteral("WEBRTC"));
    ui->switch_Image->setText(QStringLiteral("切换画质"));
    ui->cancellation_4->setText(QStringLiteral("连接方式"));
    ui->cancellation_3->setText(QStringLiteral("兼容模式"));
    ui->cancellation_5->setText(QStringLiteral("鼠标灵敏度"));
    ui->radioButton->setChecked(true);
    ui->radioButton_5->setChecked(true);
    // The comparison is exact and case-sensitive; a name other than "tcp" or "webrtc" shows as
    // UDP.
    const QString protocol = qob::AsynMgr::instance()->protocolName();
    if (protocol == QLatin1String("tcp"))
        ui->radioButton_8->setChecked(true);
    else if (protocol == QLatin1String("webrtc"))
        ui->radioButton_9->setChecked(true);
    else
        ui->radioButton_7->setChecked(true);
    ui->switch_Image->setChecked(true);

    qob::HttpMgr::instance()->getUserNowinfo(qob::AsynMgr::instance()->sessionToken());
}

DetailsDialog::~DetailsDialog()
{
    // The form object is no QWidget and has no parent to free it; the widgets it points to belong
    // to the dialog.
    delete ui;
}

void DetailsDialog::refresh()
{
    update();
}

// Only hides: the clocks are timers of the dialog and go on ticking while it is out of sight.
void DetailsDialog::on_bottnhide()
{
    hide();
}

void DetailsDialog::show_switch_Image()
{
    ui->stackedWidget->setCurrentIndex(0);
}

// The page numbers must match the order of pages in the form: 0 picture quality, 1 mouse mode, 2
// connection type, 3 mouse sensitivity.
void DetailsDialog::show_mouse_Compatible_with()
{
    ui->stackedWidget->setCurrentIndex(1);
}

void DetailsDialog::show_mouse_Compatible_with2()
{
    ui->stackedWidget->setCurrentIndex(2);
}

void DetailsDialog::show_mouse_Compatible_with3()
{
    ui->stackedWidget->setCurrentIndex(3);
}

// Automatic mode leaves the stored level alone and signals it as it stands, so the last level
// chosen by hand is what receivers get.
void DetailsDialog::FBL_ZiDong()
{
    qob::AsynMgr::instance()->setAutoQuality(true);
    emit m_restat_tessel(qob::DataMgr::instance()->qualityLevel());
}

// Picking a level by hand ends automatic mode. Callers store the level here before they emit, so a
// directly connected receiver that reads DataMgr finds the new one. The levels run against the
// button order: radioButton_2, 3 and 4 give 3, 2 and 1.
static void chooseQuality(int level)
{
    qob::AsynMgr::instance()->setAutoQuality(false);
    qob::DataMgr::instance()->setQualityLevel(level);
}

void DetailsDialog::FBL_ChaoQing()
{
    chooseQuality(1);
    emit m_restat_tessel(1);
}

void DetailsDialog::FBL_GaoQing()
{
    chooseQuality(2);
    emit m_restat_tessel(2);
}

void DetailsDialog::FBL_BiaoQing()
{
    chooseQuality(3);
    emit m_restat_tessel(3);
}

void DetailsDialog::ShuBiao_BiaoZhun()
{
    emit m_restat_tessel2(0);
}

void DetailsDialog::ShuBiao_JianRong()
{
    emit m_restat_tessel2(1);
}

// The codes of m_connect_type are 0 for UDP, 1 for TCP and 2 for WEBRTC.
void DetailsDialog::udp_Connect()
{
    emit m_connect_type(0);
}

void DetailsDialog::tcp_Connect()
{
    emit m_connect_type(1);
}

void DetailsDialog::webrtc_Connect()
{
    emit m_connect_type(2);
}

// Maps the slider's 0 to 100 onto ten levels: 0 to 10 give level 0, 11 to 20 give 1, and 91 to 100
// give 9. The label shows the value even when it is out of range and no level is sent.
void DetailsDialog::change_number()
{
    const int value = ui->horizontalSlider->value();
    ui->label_12->setText(QString::number(value));
    // Keeps the index inside the ten texts: 101 would give 10, one past the last.
    if (value < 0 || value > 100)
        return;
    const int level = value <= 10 ? 0 : (value - 1) / 10;
    emit m_restat_tessel3(sensitivityTexts[level]);
}

void DetailsDialog::show_SZ_box()
{
    QFont font;
    font.setPixelSize(17);
    font.setFamily(QStringLiteral("Microsoft YaHei"));
    ui->label_8->setFont(font);
    // The flag starts true, matching the folded height and hidden label_10 set by the constructor;
    // size, label, styles and flag must change together.
    if (m_settingsCollapsed) {
        setGeometry(x(), y(), PanelWidth, UnfoldedHeight);
        ui->label_10->show();
        ui->label->setStyleSheet(QStringLiteral("border-image: url(:/ui/S_p.png);"));
        ui->label_8->setStyleSheet(QStringLiteral("color: #ffcf2d;"));
        m_settingsCollapsed = false;
    } else {
        setGeometry(x(), y(), PanelWidth, FoldedHeight);
        ui->label_10->hide();
        ui->label->setStyleSheet(QStringLiteral("border-image: url(:/ui/S_n.png);"));
        ui->label_8->setStyleSheet(QStringLiteral("color: #ffffff;"));
        m_settingsCollapsed = true;
    }
}

void DetailsDialog::showToast(int code)
{
    QString text;
    switch (code) {
    case 1:
        text = QStringLiteral("游戏存档成功！");
        break;
    case 2:
        text = QStringLiteral("游戏存档失败！");
        break;
    case 3:
        text = QStringLiteral("云存档系统加载成功！");
        break;
    case 4:
        text = QStringLiteral("云存档系统加载失败！");
        break;
    case 6:
        text = QStringLiteral("长时间未登陆将自动下机");
        break;
    default:
        // An unknown code, such as 5, leaves here before the notice flags are touched, so it does
        // not use up the suppression below.
        return;
    }
    // A notice flag swallows this toast. The time flag is cleared with it, so after a time notice
    // code 1 is dropped and a following code 2 appears; the low-balance flag stays set and goes on
    // suppressing.
    if (m_timeNoticeShown || m_lowBalanceShown) {
        m_timeNoticeShown = false;
        return;
    }
    (new Lackofbalance(text))->show();
}

void DetailsDialog::paintEvent(QPaintEvent*)
{
    // The faded picture does not depend on the panel's height (the part below
    // the panel is never drawn), so it is composed once.
    if (m_background.isNull()) {
        // When the picture cannot be loaded the cache stays null, so nothing is drawn and the next
        // paint tries again.
        const QPixmap picture(QStringLiteral(":/ui/switch_Image.png"));
        if (picture.isNull())
            return;
        QPixmap faded(picture.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        QLinearGradient ramp(0, 0, 0, faded.height());
        ramp.setColorAt(0, QColor(255, 255, 255, 100));
        ramp.setColorAt(0.5, QColor(255, 255, 255, 150));
        ramp.setColorAt(1, QColor(255, 255, 255, 255));
        painter.fillRect(faded.rect(), ramp);
        // SourceIn keeps the picture's colours and multiplies its alpha by that of the ramp
        // already painted, so the ramp's white never shows. The picture is about 39% opaque at the
        // top (100 of 255), 59% halfway down and full at the bottom.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.drawPixmap(0, 0, picture);
        // Ended before the pixmap is assigned, so that it is not shared while a painter is still
        // active on it.
        painter.end();
        m_background = faded;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void DetailsDialog::closeEvent(QCloseEvent* event)
{
    // A window manager's close (Alt+F4 on the panel) only hides it, as its
    // own close button does: the session's clocks live here, and only the
    // session's end may stop them.
    if (event->spontaneous()) {
        // An ignored event stops the close, so WA_DeleteOnClose does not delete the panel.
        event->ignore();
        hide();
        return;
    }
    // The panel is deleted later, from the event loop: no clock may tick in
    // between and signal a session that is being torn down.
    m_payClock->stop();
    m_freeClock->stop();
    m_packageClock->stop();
    m_cardClock->stop();
    CFramelessDialog::closeEvent(event);
}
