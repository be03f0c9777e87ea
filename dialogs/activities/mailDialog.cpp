/*
 * Switches the mail popup between its pages and sends the requests that belong to each page. A
 * button press turns the stack and asks HttpMgr for data with the current session token; no reply
 * is handled here, since the main window receives them all and fills the widgets through ui. The
 * scroll areas are made see-through so that the backdrop painted behind them shows.
 */
#include "dialogs/activities/mailDialog.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/ActivitiesResources.h"
#include "framework/Backdrop.h"
#include "net/HttpMgr.h"
#include "ui_mailDialog.h"

#include <QScrollBar>

namespace {
// Read anew for each request, so a request sent after another log-in carries the token held at
// that moment.
QString token()
{
    return qob::AsynMgr::instance()->sessionToken();
}

// A scroll area paints through its viewport, a widget of its own, so clearing the area's
// background alone would leave the viewport's fill in place. Both get a transparent sheet.
void makeTransparent(QScrollArea* area, const QString& sheet)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(sheet);
    area->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
}
} // namespace

mailDialog::mailDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_mailDialog)
{
    ensureActivitiesResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    ui->label_2->setWordWrap(true);

    // With the bar off the page still scrolls with the mouse wheel; only the bar itself is gone.
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(ui->scrollArea, QStringLiteral("QScrollArea {background-color:transparent;}"));
    makeTransparent(ui->scrollArea_2, QStringLiteral("QScrollArea{background-color:transparent;}"));
    ui->scrollArea_3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(ui->scrollArea_3, QStringLiteral("QScrollArea{background-color:transparent;}"));

    for (QWidget* w : {static_cast<QWidget*>(ui->radioButton_2), static_cast<QWidget*>(ui->radioButton),
                       static_cast<QWidget*>(ui->pushButton), static_cast<QWidget*>(ui->pushTopupx)})
        w->setCursor(Qt::PointingHandCursor);

    connect(ui->radioButton, &QRadioButton::clicked, this, &mailDialog::on_system_mail);
    connect(ui->pushButton, &QPushButton::clicked, this, &mailDialog::on_system_mail2);
    connect(ui->pushTopupx, &QPushButton::clicked, this, &mailDialog::on_read_one);
}

mailDialog::~mailDialog()
{
    delete ui;
}

// The page is turned before the requests go out, so the popup reacts at once and the lists fill in
// when the replies arrive.
void mailDialog::on_system_mail()
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->widget_3->hide();
    qob::HttpMgr::instance()->getIndexActivitys(QString(), QString(), token());
    qob::HttpMgr::instance()->getIndexUnreadCount(token());
    ui->pushTopupx->hide();
}

void mailDialog::on_system_mail2()
{
    ui->stackedWidget->setCurrentIndex(0);
    qob::HttpMgr::instance()->getIndexUnreadCount(token());
}

void mailDialog::on_read_one()
{
    qob::HttpMgr::instance()->putIndexOneButtonRead(token());
    // Hidden at once; a later unread count of 1 or more brings it back.
    ui->pushTopupx->hide();
}

void mailDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}
