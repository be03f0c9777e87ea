#include "dialogs/notice/LoginUseDialog.h"

#include "ui_LoginUseDialog.h"

#include "core/AsynMgr.h"
#include "dialogs/notice/NoticeResources.h"
#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"
#include "net/HttpMgr.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

const int RestartTickMs = 500;
const int CountdownTickMs = 1000;
const int QueueReadySeconds = 120;
const int RestartDoneSeconds = 5;

QString decimal(int value)
{
    return QString::number(value);
}

} // namespace

LoginUseDialog::LoginUseDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_LoginUseDialog)
{
    ensureFrameworkResources();
    ensureNoticeResources();
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setWindowOpacity(1.0);
    setTitleBar(ui->widget_4);
    placeTitleBar();
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    // The real-name page's two buttons keep the arrow. No button answers
    // Return itself: the key belongs to userKeyPress().
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        auto* push = qobject_cast<QPushButton*>(button);
        if (push)
            push->setAutoDefault(false);
        if (!push && !qobject_cast<QRadioButton*>(button))
            continue;
        const QString name = button->objectName();
        if (name != QLatin1String("pushButton_37") && name != QLatin1String("pushButton_39"))
            button->setCursor(Qt::PointingHandCursor);
    }

    installEventFilter(this);

    connect(ui->pushButton_4, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_18, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_19, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_7, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_12, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_8, &QPushButton::clicked, this, &LoginUseDialog::on_gua_qi);
    connect(ui->pushButton_9, &QPushButton::clicked, this, &LoginUseDialog::on_cancle_que);
    connect(ui->pushButton_10, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_11, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_17, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_23, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_26, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_27, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_24, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_25, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_29, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
}

LoginUseDialog::~LoginUseDialog()
{
    delete ui;
}

// The title bar is the message page's panel and its rectangle is the caption
// on every page. A stack lays out only the page it shows, so lay that page
// out now: otherwise the rectangle sits in a corner until the page is shown.
void LoginUseDialog::placeTitleBar()
{
    ui->page_4->setGeometry(ui->stackedWidget->contentsRect());
    QList<QWidget*> outerFirst;
    for (QWidget* w = ui->widget_4->parentWidget(); w && w != ui->stackedWidget; w = w->parentWidget())
        outerFirst.prepend(w);
    for (QWidget* w : outerFirst)
        if (w->layout())
            w->layout()->activate();
}

// ---- page operations ----

void LoginUseDialog::showCostPage(QString amount, QString duration)
{
    ui->stackedWidget->setCurrentIndex(0);
    ui->label_12->setText(amount + QStringLiteral("云币"));
    ui->label_14->setText(duration);
}

void LoginUseDialog::setGameReminder(QString area, QString billing)
{
    const bool game = qob::AsynMgr::instance()->isGameMode();
    ui->mian_label_3->setText(game ? QStringLiteral("游戏提醒") : QStringLiteral("上机提醒"));
    ui->label_15->setText(game ? QStringLiteral("推荐配置为") : QStringLiteral("上机区域为"));
    ui->stackedWidget->setCurrentIndex(1);
    ui->label_16->setText(area);
    ui->label_18->setText(billing);
}

void LoginUseDialog::showGoOnlinePage(QString area, QString price, QString hours)
{
    ui->stackedWidget->setCurrentIndex(2);
    ui->label_6->setText(area);
    ui->label_8->setText(price + QStringLiteral("云币"));
    ui->label_10->setText(hours);
}

void LoginUseDialog::showMessagePage(QString text)
{
    ui->stackedWidget->setCurrentIndex(3);
    ui->label_19->setText(text);
}

void LoginUseDialog::showMessagePageWithButton(QString text, QString caption)
{
    showMessagePage(text);
    ui->pushButton_6->setText(caption);
}

void LoginUseDialog::showRestartPage()
{
    ui->stackedWidget->setCurrentIndex(4);
    startRestartProgress();
}

void LoginUseDialog::showQueuePage(QString position)
{
    ui->stackedWidget->setCurrentIndex(6);
    ui->label_26->setText(position);
}

void LoginUseDialog::showQueueReadyPage()
{
    ui->stackedWidget->setCurrentIndex(7);
    startWaitCountdown();
}

void LoginUseDialog::showBillingModePage()
{
    ui->stackedWidget->setCurrentIndex(8);
}

void LoginUseDialog::setGameReminderMinutes(QString area, QString minutes)
{
    const bool game = qob::AsynMgr::instance()->isGameMode();
    ui->mian_label_7->setText(game ? QStringLiteral("游戏提醒") : QStringLiteral("上机提醒"));
    ui->label_58->setText(game ? QStringLiteral("推荐配置为") : QStringLiteral("上机区域为"));
    ui->stackedWidget->setCurrentIndex(12);
    ui->label_59->setText(area);
    ui->label_65->setText(minutes + QStringLiteral("分钟"));
}

void LoginUseDialog::showResumePackagePage()
{
    ui->stackedWidget->setCurrentIndex(17);
}

void LoginUseDialog::setExitTexts(int seconds, int minutes, int hours)
{
    const bool game = qob::AsynMgr::instance()->isGameMode();
    ui->mian_label_12->setText(game ? QStringLiteral("退出游戏") : QStringLiteral("下机提醒"));
    ui->label_95->setText(game ? QStringLiteral("退出游戏请先存档，下次游戏自动加载")
                               : QStringLiteral("下机后数据将会还原，请保存重要文件，是否下机？"));
    ui->stackedWidget->setCurrentIndex(18);
    ui->XiaJitimelabel->setText(QStringLiteral("%1小时%2分钟%3秒").arg(hours).arg(minutes).arg(seconds));
}

void LoginUseDialog::setScrollTexts(QStringList lines)
{
    ui->widget_52->setTexts(lines);
}

// ---- timers ----

// Timers belong to the dialog and are released with deleteLater, so a tick
// that ends its own sequence never deletes the timer under its own feet.
QTimer* LoginUseDialog::makeTimer(int intervalMs, const char* slot)
{
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, SIGNAL(timeout()), this, slot);
    timer->start();
    return timer;
}

void LoginUseDialog::releaseTimer(QTimer*& timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

void LoginUseDialog::startRestartProgress()
{
    ui->progressBar->setValue(restartCounter);
    if (!restartTimer)
        restartTimer = makeTimer(RestartTickMs, SLOT(on_time_update()));
}

void LoginUseDialog::stopRestartProgress()
{
    restartCounter = 0;
    releaseTimer(restartTimer);
}

void LoginUseDialog::on_time_update()
{
    ++restartCounter;
    ui->progressBar->setValue(restartCounter);
    ui->progressBar->show();
    ui->label_21->setText(QStringLiteral("重启中%1%").arg(restartCounter));
    // Hold the display at 99 % for as long as the machine restarts.
    if (restartCounter == 99 && qob::AsynMgr::instance()->isRestarting())
        restartCounter = 98;
    if (restartCounter >= 100) {
        ui->stackedWidget->setCurrentIndex(5);
        stopRestartProgress();
        startCloseCountdown();
    }
}

void LoginUseDialog::startCloseCountdown()
{
    if (!closeTimer) {
        closeSeconds = RestartDoneSeconds;
        closeTimer = makeTimer(CountdownTickMs, SLOT(on_update_timer()));
    }
    ui->label_24->setText(decimal(closeSeconds));
}

void LoginUseDialog::stopCloseCountdown()
{
    releaseTimer(closeTimer);
}

void LoginUseDialog::on_update_timer()
{
    if (closeSeconds <= 0) {
        finishRestart();
        return;
    }
    --closeSeconds;
    ui->label_24->setText(decimal(closeSeconds));
    update();
}

void LoginUseDialog::finishRestart()
{
    const QString billNo = qob::AsynMgr::instance()->billNo();
    if (!billNo.isEmpty())
        qob::HttpMgr::instance()->postBillRelink(billNo);
    stopCloseCountdown();
    close();
}

void LoginUseDialog::startWaitCountdown()
{
    waitSeconds = QueueReadySeconds;
    ui->label_29->setText(decimal(waitSeconds));
    if (!waitTimer)
        waitTimer = makeTimer(CountdownTickMs, SLOT(on_update_timer_wait()));
}

void LoginUseDialog::stopWaitTimer()
{
    releaseTimer(waitTimer);
}

void LoginUseDialog::on_update_timer_wait()
{
    if (waitSeconds <= 0) {
        stopWaitTimer();
        close();
        return;
    }
    --waitSeconds;
    ui->label_29->setText(decimal(waitSeconds));
    update();
}

// ---- buttons ----

void LoginUseDialog::on_btnMenu_Close_clicked()
{
    close();
}

void LoginUseDialog::on_hide()
{
    hide();
}

void LoginUseDialog::on_ok_clicked()
{
    accept();
}

void LoginUseDialog::on_gua_qi()
{
    emit LoginUseDialogGuaQi();
}

void LoginUseDialog::on_cancle_que()
{
    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setQueueMachineId(QString());
    qob::HttpMgr::instance()->postMachineCancel(store->sessionToken(), decimal(store->productId()),
                                                decimal(store->nodeId()));
    accept();
}

void LoginUseDialog::on_hide_mian()
{
    hide();
}

void LoginUseDialog::SetMyAppAutoRun()
{
}

// ---- events ----

bool LoginUseDialog::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

void LoginUseDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit userKeyPress();
}

void LoginUseDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, 1.0);
}

void LoginUseDialog::changeEvent(QEvent* event)
{
    Q_UNUSED(event)
}
