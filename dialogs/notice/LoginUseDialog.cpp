/*
 * Serves many prompts from one stacked form: each page operation turns to its page and fills in
 * the texts, and the buttons end in accept, close, hide, a signal or a request. The restart
 * sequence moves from a progress bar to a short countdown and then asks for the bill to be linked
 * again; the queue page has a countdown of its own. Each timer pointer is null while its sequence
 * is idle, which is how the start methods avoid a second timer. The activity picture is
 * downloaded, stored and shown in steps, and each step checks that no newer request has replaced
 * it.
 */
#include "dialogs/notice/LoginUseDialog.h"

#include "ui_LoginUseDialog.h"

#include "core/AsynMgr.h"
#include "core/PictureFiles.h"
#include "core/WebAddress.h"
#include "dialogs/notice/NoticeResources.h"
#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"
#include "net/HttpMgr.h"
#include "net/WidgetPictureDownload.h"
#include "platform/Logging.h"

#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegExpValidator>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace {

// One step of the restart bar: 100 steps of 500 ms make at least 50 seconds.
const int RestartTickMs = 500;
const int CountdownTickMs = 1000;
const int QueueReadySeconds = 120;
const int RestartDoneSeconds = 5;
const int FeedbackLimit = 50;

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
    connect(ui->textEdit, &QTextEdit::textChanged, this, &LoginUseDialog::on_textEdit_textChanged);
    setResizeableAreaWidth(8);
    setWindowOpacity(1.0);
    // The title bar widget is set first and then given its place, since placeTitleBar() needs the
    // form's widgets to exist.
    setTitleBar(ui->widget_4);
    placeTitleBar();
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    // The real-name page's two buttons keep the arrow. No button answers
    // Return itself: the key belongs to userKeyPress().
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    // One search over the common base class finds both push and radio buttons. Auto-default is
    // switched off before the name test, so the two buttons that keep the arrow lose it too; other
    // kinds of button are left alone.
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

    // The validator admits letters and digits up to eight and lets a shorter entry stand, so the
    // text read later may be incomplete.
    ui->lineEdit_3->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{8}")), this));
    ui->lineEdit_3->setFont(QFont(QStringLiteral("Microsoft YaHei"), 11));
    ui->lineEdit_3->setStyleSheet(
        QStringLiteral("background:transparent;border-width:0;border-style:outset;color:#f7f3ea; "));
    ui->lineEdit_3->setPlaceholderText(QStringLiteral("请输入8位兑换码"));

    // Hidden until on_show_DuiHuan_error() shows it.
    ui->label_error_2->hide();
    ui->lineEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{20}")), this));
    ui->lineEdit->setFont(QFont(QStringLiteral("Microsoft YaHei"), 11));
    ui->lineEdit->setStyleSheet(
        QStringLiteral("background: #2A2F3D;border-width:0;border-style:outset;color:#575E70; "));
    ui->lineEdit->setPlaceholderText(QStringLiteral("  填写您的微信/QQ"));
    ui->textEdit->setFont(QFont(QStringLiteral("Microsoft YaHei"), 14));
    ui->textEdit->setStyleSheet(
        QStringLiteral("background: #2A2F3D;border-width:0;border-style:outset;color:#575E70; "));
    ui->textEdit->setPlaceholderText(QStringLiteral("  填写您想玩的游戏名称"));

    installEventFilter(this);

    // The pages share a few slots: on_ok_clicked() accepts the dialog, on_btnMenu_Close_clicked()
    // closes it and on_hide_mian() hides it. A new button has to be connected to the one whose
    // result its caller expects.
    connect(ui->pushButton_4, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_5, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->btnMenu_Close_DuiHuan, &QPushButton::clicked, this,
            &LoginUseDialog::on_btnMenu_Close_clicked);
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
    connect(ui->pushButton_13, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->pushButton_20, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->pushButton_22, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->pushButton_21, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->pushButton_15, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->pushButton_14, &QPushButton::clicked, this, &LoginUseDialog::on_hide_mian);
    connect(ui->btnPhoneLogin, &QPushButton::clicked, this, &LoginUseDialog::on_Duihuan);
    connect(ui->pushButton_16, &QPushButton::clicked, this, &LoginUseDialog::on_Duihuan2);
    connect(ui->pushButton_17, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_23, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_26, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_27, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_24, &QPushButton::clicked, this, &LoginUseDialog::on_ok_clicked);
    connect(ui->pushButton_25, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_29, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->pushButton_33, &QPushButton::clicked, this, &LoginUseDialog::on_btnMenu_Close_clicked);
    connect(ui->textEdit, &QTextEdit::textChanged, this, &LoginUseDialog::on_textEdit_textChanged);
}

// The manager is a child of the dialog, but children are destroyed only in the base destructor,
// after ui is gone. It is therefore disconnected and deleted here, while the form still exists.
LoginUseDialog::~LoginUseDialog()
{
    // Downloads still under way must not reach replyFinished once the form is gone.
    if (pictureManager) {
        pictureManager->disconnect(this);
        delete pictureManager;
    }
    delete ui;
}

// The title bar is the message page's panel and its rectangle is the caption
// on every page. A stack lays out only the page it shows, so lay that page
// out now: otherwise the rectangle sits in a corner until the page is shown.
void LoginUseDialog::placeTitleBar()
{
    // The page gets the size the stack would give it when shown, so the layouts inside have real
    // space to divide.
    ui->page_4->setGeometry(ui->stackedWidget->contentsRect());
    QList<QWidget*> outerFirst;
    // Walks up from the title bar to the stack and puts each ancestor in front, so the list ends
    // with the direct parent.
    for (QWidget* w = ui->widget_4->parentWidget(); w && w != ui->stackedWidget; w = w->parentWidget())
        outerFirst.prepend(w);
    // The order matters: an outer layout must size its children before an inner one can share out
    // that room.
    for (QWidget* w : outerFirst)
        if (w->layout())
            w->layout()->activate();
}

// ---- page operations ----

void LoginUseDialog::showCostPage(const QString& amount, const QString& duration)
{
    // Pages are chosen by their index in the form's stack, so a page inserted there would shift
    // the numbers used in all these methods.
    ui->stackedWidget->setCurrentIndex(0);
    ui->label_12->setText(amount + QStringLiteral("云币"));
    ui->label_14->setText(duration);
}

// The game mode decides only the wording of the heading and the first caption; the page and its
// two values are the same in either mode.
void LoginUseDialog::setGameReminder(const QString& area, const QString& billing)
{
    const bool game = qob::AsynMgr::instance()->isGameMode();
    ui->mian_label_3->setText(game ? QStringLiteral("游戏提醒") : QStringLiteral("上机提醒"));
    ui->label_15->setText(game ? QStringLiteral("推荐配置为") : QStringLiteral("上机区域为"));
    ui->stackedWidget->setCurrentIndex(1);
    ui->label_16->setText(area);
    ui->label_18->setText(billing);
}

void LoginUseDialog::showGoOnlinePage(const QString& area, const QString& price, const QString& hours)
{
    ui->stackedWidget->setCurrentIndex(2);
    ui->label_6->setText(area);
    ui->label_8->setText(price + QStringLiteral("云币"));
    ui->label_10->setText(hours);
}

void LoginUseDialog::showMessagePage(const QString& text)
{
    ui->stackedWidget->setCurrentIndex(3);
    ui->label_19->setText(text);
}

// The caption stays on the button afterwards: showMessagePage() alone does not set it back.
void LoginUseDialog::showMessagePageWithButton(const QString& text, const QString& caption)
{
    showMessagePage(text);
    ui->pushButton_6->setText(caption);
}

// Calling this again during a restart keeps the progress reached so far, because
// startRestartProgress() neither resets the counter nor makes a second timer.
void LoginUseDialog::showRestartPage()
{
    ui->stackedWidget->setCurrentIndex(4);
    startRestartProgress();
}

void LoginUseDialog::showQueuePage(const QString& position)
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

// The counterpart of setGameReminder() on another page, with the same wording rule; minutes is a
// bare number and gets its unit here.
void LoginUseDialog::setGameReminderMinutes(const QString& area, const QString& minutes)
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

// The arguments run from seconds to hours, the reverse of the text: (5, 30, 2) shows as 2小时30分钟5秒.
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
    ui->widget_52->setTexts(std::move(lines));
}

// ---- timers ----

// Timers belong to the dialog and are released with deleteLater, so a tick
// that ends its own sequence never deletes the timer under its own feet.
QTimer* LoginUseDialog::makeTimer(int intervalMs, void (LoginUseDialog::*slot)())
{
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, slot);
    timer->start();
    return timer;
}

// Taken by reference so that the caller's member itself becomes null, which the start methods read
// as "not running". A null timer is allowed and does nothing.
void LoginUseDialog::releaseTimer(QTimer*& timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

// The bar shows the current counter at once, without waiting half a second for the first tick.
void LoginUseDialog::startRestartProgress()
{
    ui->progressBar->setValue(restartCounter);
    if (!restartTimer)
        restartTimer = makeTimer(RestartTickMs, &LoginUseDialog::on_time_update);
}

// The counter goes back to 0 here, so the next restart page begins with an empty bar.
void LoginUseDialog::stopRestartProgress()
{
    restartCounter = 0;
    releaseTimer(restartTimer);
}

// Each tick adds one percent. While the machine is still restarting, 99 is shown and the counter
// drops to 98, so the next tick shows 99 again; the first tick at 99 after the restart has ended
// lets the following one reach 100.
void LoginUseDialog::on_time_update()
{
    ++restartCounter;
    ui->progressBar->setValue(restartCounter);
    ui->progressBar->show();
    ui->label_21->setText(QStringLiteral("重启中%1%").arg(restartCounter));
    // Hold the display at 99 % for as long as the machine restarts.
    if (restartCounter == 99 && qob::AsynMgr::instance()->isRestarting())
        restartCounter = 98;
    // The progress timer is released before the closing countdown begins, so the two do not tick
    // together.
    if (restartCounter >= 100) {
        ui->stackedWidget->setCurrentIndex(5);
        stopRestartProgress();
        startCloseCountdown();
    }
}

// Only the first call sets the five seconds; a repeated call shows what is left.
void LoginUseDialog::startCloseCountdown()
{
    if (!closeTimer) {
        closeSeconds = RestartDoneSeconds;
        closeTimer = makeTimer(CountdownTickMs, &LoginUseDialog::on_update_timer);
    }
    ui->label_24->setText(decimal(closeSeconds));
}

void LoginUseDialog::stopCloseCountdown()
{
    releaseTimer(closeTimer);
}

// Shows 5 at the start and 0 after five ticks; the sixth tick finishes, about six seconds in all.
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

// The bill is linked again only when a bill number is held; the dialog closes either way, without
// waiting for the reply.
void LoginUseDialog::finishRestart()
{
    const QString billNo = qob::AsynMgr::instance()->billNo();
    if (!billNo.isEmpty())
        qob::HttpMgr::instance()->postBillRelink(billNo);
    stopCloseCountdown();
    close();
}

// Unlike the closing countdown, a repeated call starts again from 120. A running timer is kept, so
// the first second after such a call may be shorter.
void LoginUseDialog::startWaitCountdown()
{
    waitSeconds = QueueReadySeconds;
    ui->label_29->setText(decimal(waitSeconds));
    if (!waitTimer)
        waitTimer = makeTimer(CountdownTickMs, &LoginUseDialog::on_update_timer_wait);
}

void LoginUseDialog::stopWaitTimer()
{
    releaseTimer(waitTimer);
}

// When the 120 seconds have run out, the next tick releases the timer and closes the dialog
// without accepting it.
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

// Shared by the confirm buttons of several pages: accept() tells the caller that the user agreed,
// but not on which page.
void LoginUseDialog::on_ok_clicked()
{
    accept();
}

// Only passes the wish on; the dialog stays open until something else closes it.
void LoginUseDialog::on_gua_qi()
{
    emit LoginUseDialogGuaQi();
}

// The queued machine is forgotten locally before the cancel request goes out, and the dialog is
// accepted without waiting for the answer.
void LoginUseDialog::on_cancle_que()
{
    qob::AsynMgr* store = qob::AsynMgr::instance();
    store->setQueueMachineId(QString());
    qob::HttpMgr::instance()->postMachineCancel(store->sessionToken(), decimal(store->productId()),
                                                decimal(store->nodeId()));
    accept();
}

// Hides without accepting, so accepted() is not emitted.
void LoginUseDialog::on_hide_mian()
{
    hide();
}

void LoginUseDialog::SetMyAppAutoRun() {}

// ---- requests ----

void LoginUseDialog::onClicked()
{
    qob::HttpMgr::instance()->getUserVerificationCode();
}

void LoginUseDialog::on_show_DuiHuan_error()
{
    ui->label_error_2->show();
}

// Both steps send the code as typed: the service judges a short or empty one.
void LoginUseDialog::on_Duihuan()
{
    // First step: asks what the code would give, without redeeming it.
    qob::HttpMgr::instance()->getIndexExchangeRewardInfo(qob::AsynMgr::instance()->sessionToken(),
                                                         ui->lineEdit_3->text());
}

// Second step: redeems. The code is read from the field again, not remembered from the first step.
void LoginUseDialog::on_Duihuan2()
{
    qob::HttpMgr::instance()->putIndexExchangeReward(qob::AsynMgr::instance()->sessionToken(),
                                                     ui->lineEdit_3->text());
}

// ---- feedback text ----

// Cut to 50 UTF-16 units, or 49 where the 50th begins a surrogate pair: a
// character outside the basic plane is kept whole or not at all.
void LoginUseDialog::on_textEdit_textChanged()
{
    // Runs on every change and ends by writing the counter, so the label shows the length after
    // any cut.
    QString text = ui->textEdit->toPlainText();
    if (text.size() > FeedbackLimit) {
        int keep = FeedbackLimit;
        // Index 49 holds the 50th unit. A pair lying on units 50 and 51 is dropped whole, and the
        // counter then reads 49/50.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
        // setPlainText() emits textChanged again, so this slot is entered a second time; the text
        // then fits and that call goes straight to the counter. It also moves the cursor to the
        // start, hence the move to the end below.
        ui->textEdit->setPlainText(text);
        QTextCursor cursor = ui->textEdit->textCursor();
        cursor.movePosition(QTextCursor::End);
        ui->textEdit->setTextCursor(cursor);
    }
    ui->sizeLabel->setText(QStringLiteral("%1/%2").arg(text.size()).arg(FeedbackLimit));
}

// ---- activity picture ----

QString LoginUseDialog::randomString(int length)
{
    // 26 small letters, 26 capitals and 10 digits make 62; bounded(62) gives 0 to 61 and so does
    // not reach the closing null character. A length of 0 or less gives an empty string.
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    out.reserve(qMax(length, 0));
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    return out;
}

// Starting a request makes all earlier ones stale in two ways: the reply pointer covers downloads
// still running, the request number covers pictures already being written to a file.
void LoginUseDialog::loadImage(const QString& url)
{
    // Whatever is still on its way belongs to an older activity.
    latestPictureReply = nullptr;
    // Counted even if the address is then refused, so that an older picture still being stored
    // does not appear afterwards.
    ++pictureRequests;
    const QUrl address(url);
    if (!qob::isWebAddress(address)) {
        qCDebug(lcPicture) << "activity picture refused: not an http or https address";
        return;
    }
    // Made at the first valid address and kept, so finished is connected once and each reply
    // arrives in replyFinished() once.
    if (!pictureManager) {
        pictureManager = new QNetworkAccessManager(this);
        connect(pictureManager, &QNetworkAccessManager::finished, this, &LoginUseDialog::replyFinished);
    }
    QNetworkReply* reply = qob::WidgetPictureDownload::get(pictureManager, address);
    latestPictureReply = reply;
    // The query and any user name or password are left out of the log.
    qCDebug(lcPicture) << "activity picture requested"
                       << address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

// Every finished reply comes here, superseded ones too, so it is scheduled for deletion before any
// early return.
void LoginUseDialog::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != latestPictureReply) {
        qCDebug(lcPicture) << "superseded activity picture dropped";
        return;
    }
    latestPictureReply = nullptr;
    const std::optional<QByteArray> bytes = qob::WidgetPictureDownload::takeBytes(reply);
    // Without usable bytes the picture already on the button stays.
    if (!bytes)
        return;
    // The number is captured because storing ends later. If request 1 is being stored when
    // loadImage() starts request 2, the callback compares 1 with 2 and removes its own file.
    const quint64 request = pictureRequests;
    qob::storeDownloadedPictureLater(*bytes, this, [this, request](const QString& path) {
        if (path.isEmpty())
            return;
        if (request != pictureRequests) {
            qCDebug(lcPicture) << "superseded activity picture dropped";
            QFile::remove(path);
            return;
        }
        ui->pushButton_30->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
        update();
        // The former file is deleted only after the button has been pointed at the new one, so at
        // most one shown picture stays on disk.
        if (!shownPicturePath.isEmpty())
            QFile::remove(shownPicturePath);
        shownPicturePath = path;
    });
}

// ---- events ----

bool LoginUseDialog::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

// Return and the keypad's Enter both become userKeyPress(), and the receiver decides what they
// mean. No key is passed to the base class, so Escape does not dismiss the dialog as it would in a
// plain QDialog.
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
