/*
 * Runs the log-in window's own behaviour: input rules, two countdowns, captcha refreshes and the
 * start of a QQ or WeChat log-in. Each countdown has a start, a tick, a stop and a finish step,
 * and a null timer pointer means that it is not running. The two share countdownRunning, so
 * isCountingDown() does not tell which of them is active. Requests go out through HttpMgr, while
 * the session-wide pending mark for third-party log-ins lives in AsynMgr.
 */
#include "dialogs/login/LoginPhoneDialog.h"

#include "core/AsynMgr.h"
#include "dialogs/login/LoginResources.h"
#include "net/HttpMgr.h"
#include "ui_LoginPhoneDialog.h"

#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>

LoginPhoneDialog::LoginPhoneDialog(QWidget* parent)
    : CFramelessDialog(parent)
{
    ensureLoginResources();
    ui = new Ui_LoginPhoneDialog;
    ui->setupUi(this);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &LoginPhoneDialog::on_btnMenu_Close_clicked);
    setResizeableAreaWidth(8);
    setWindowOpacity(1.0);
    // The base drags only where no child lies: the strip beside the close button.
    setTitleBar(ui->widget);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // These two widgets are watched through eventFilter(), which turns a mouse release on them
    // into a captcha request.
    ui->verification->installEventFilter(this);
    ui->verification_2->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->btnCode), static_cast<QWidget*>(ui->btnPhoneLogin),
                       static_cast<QWidget*>(ui->pushButton_weixin), static_cast<QWidget*>(ui->pushButton_qq),
                       static_cast<QWidget*>(ui->btnMenu_Close), static_cast<QWidget*>(ui->verification),
                       static_cast<QWidget*>(ui->verification_2), static_cast<QWidget*>(ui->btnCode_5),
                       static_cast<QWidget*>(ui->pushButton_18), static_cast<QWidget*>(ui->agreementbtn),
                       static_cast<QWidget*>(ui->btnPhoneLogin_2)})
        w->setCursor(Qt::PointingHandCursor);
    // A button holds one key sequence; the standard key has two (Enter, Return).
    const QList<QKeySequence> enterKeys = QKeySequence::keyBindings(QKeySequence::InsertParagraphSeparator);
    // value(0) gives an empty sequence when the platform lists no binding, where at(0) would
    // assert. Setting the button's text later would clear this shortcut.
    ui->btnPhoneLogin->setShortcut(enterKeys.value(0));
    for (int i = 1; i < enterKeys.size(); ++i)
        connect(new QShortcut(enterKeys.at(i), ui->btnPhoneLogin), &QShortcut::activated, ui->btnPhoneLogin,
                &QPushButton::click);
    installEventFilter(this);
    initFields();
    connect(this, &LoginPhoneDialog::clicked, this, &LoginPhoneDialog::onClicked);
    connect(ui->pushButton_qq, &QPushButton::clicked, this, &LoginPhoneDialog::on_jump_qq);
    connect(ui->pushButton_weixin, &QPushButton::clicked, this, &LoginPhoneDialog::on_jump_weixin);
}

// The timers have no parent, so they are deleted here. One already handed to deleteLater() has had
// its pointer nulled and is not deleted twice.
LoginPhoneDialog::~LoginPhoneDialog()
{
    delete smsTimer;
    delete closeTimer;
    delete ui;
}

// Runs once, from the constructor: it nulls the timer pointers, so a call during a countdown would
// lose the running timer.
void LoginPhoneDialog::initFields()
{
    countdownRunning = false;
    smsSecondsLeft = 60;
    closeSecondsLeft = 5;
    smsTimer = nullptr;
    closeTimer = nullptr;

    struct Field
    {
        QLineEdit* edit;
        const char* pattern;
        const char* placeholder;
    };
    // The fields come in pairs, one for the log-in page and one for the binding page, under the
    // same rule. A phone number is 11 digits, starting with 1 and then 1 to 9: typing "10" is
    // refused at the second digit.
    const Field fields[] = {
        {ui->lineEdit_3, "1[1-9][0-9]{9}", "请输入手机号"},
        {ui->lineEdit_9, "1[1-9][0-9]{9}", "请输入手机号"},
        {ui->lineEdit_5, "[a-zA-Z0-9]{4}", "请输入校检码"},
        {ui->lineEdit_10, "[a-zA-Z0-9]{4}", "请输入校检码"},
        {ui->lineEdit_11, "[0-9]{6}", "请输入验证码"},
        {ui->lineEdit_12, "[0-9]{6}", "请输入验证码"},
    };
    for (const Field& field : fields) {
        // setValidator() does not take ownership, so the edit is made the validator's parent. The
        // validator matches the whole text but lets an unfinished entry stand.
        field.edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(field.pattern)), field.edit));
        field.edit->setFont(QFont(QStringLiteral("Microsoft YaHei"), 11));
        field.edit->setStyleSheet(
            QStringLiteral("background:transparent;border-width:0;border-style:outset;color:#f7f3ea;"));
        field.edit->setPlaceholderText(QString::fromUtf8(field.placeholder));
    }
}

// Returned as typed: the validator limits the characters, but the text may still be empty or too
// short. The same holds for the other text getters.
QString LoginPhoneDialog::phoneText() const
{
    return ui->lineEdit_3->text();
}

QString LoginPhoneDialog::captchaText() const
{
    return ui->lineEdit_5->text();
}

QString LoginPhoneDialog::smsCodeText() const
{
    return ui->lineEdit_11->text();
}

QString LoginPhoneDialog::bindPhoneText() const
{
    return ui->lineEdit_9->text();
}

QString LoginPhoneDialog::bindCaptchaText() const
{
    return ui->lineEdit_10->text();
}

QString LoginPhoneDialog::bindSmsCodeText() const
{
    return ui->lineEdit_12->text();
}

// A call while the countdown runs does not restart it; it only writes the seconds left on both
// buttons again.
void LoginPhoneDialog::startSmsCountdown()
{
    if (!smsTimer) {
        countdownRunning = true;
        ui->btnCode->setEnabled(false);
        ui->btnCode_5->setEnabled(false);
        smsSecondsLeft = 60;
        smsTimer = new QTimer;
        smsTimer->setInterval(1000);
        connect(smsTimer, &QTimer::timeout, this, &LoginPhoneDialog::on_update_timer);
        smsTimer->start();
    }
    const QString text = QStringLiteral("%1S").arg(smsSecondsLeft);
    ui->btnCode->setText(text);
    ui->btnCode_5->setText(text);
}

// The start shows 60S, the 60th tick shows 0S and the 61st ends the countdown, so the buttons stay
// disabled for about 61 seconds.
void LoginPhoneDialog::on_update_timer()
{
    if (smsSecondsLeft <= 0) {
        finishSmsCountdown();
        return;
    }
    --smsSecondsLeft;
    const QString text = QStringLiteral("%1S").arg(smsSecondsLeft);
    ui->btnCode->setText(text);
    ui->btnCode_5->setText(text);
}

// Nulling the pointer is what lets startSmsCountdown() make a new timer next time.
void LoginPhoneDialog::stopSmsTimer()
{
    if (smsTimer) {
        smsTimer->stop();
        // Deleted later: this runs inside the timer's own signal.
        smsTimer->deleteLater();
        smsTimer = nullptr;
    }
    countdownRunning = false;
}

// Gives both code buttons back their caption and use, then fetches a new captcha for the next
// attempt.
void LoginPhoneDialog::finishSmsCountdown()
{
    stopSmsTimer();
    for (QPushButton* button : {ui->btnCode, ui->btnCode_5}) {
        button->setText(QStringLiteral("获取验证码"));
        button->setEnabled(true);
    }
    qob::HttpMgr::instance()->getUserVerificationCode();
    update();
}

// Works like startSmsCountdown(): only the first call creates the timer, later ones just repeat
// the number.
void LoginPhoneDialog::startCloseCountdown()
{
    if (!closeTimer) {
        countdownRunning = true;
        closeSecondsLeft = 5;
        closeTimer = new QTimer;
        closeTimer->setInterval(1000);
        connect(closeTimer, &QTimer::timeout, this, &LoginPhoneDialog::on_update_timer2);
        closeTimer->start();
    }
    ui->pushButton_10->setText(QString::number(closeSecondsLeft));
}

// Counts 5 down to 0 in five ticks and closes on the sixth.
void LoginPhoneDialog::on_update_timer2()
{
    if (closeSecondsLeft <= 0) {
        finishCloseCountdown();
        return;
    }
    --closeSecondsLeft;
    ui->pushButton_10->setText(QString::number(closeSecondsLeft));
}

void LoginPhoneDialog::stopCloseTimer()
{
    if (closeTimer) {
        closeTimer->stop();
        closeTimer->deleteLater();
        closeTimer = nullptr;
    }
    countdownRunning = false;
}

// The timer goes first, because close() by itself does not stop it.
void LoginPhoneDialog::finishCloseCountdown()
{
    stopCloseTimer();
    close();
}

void LoginPhoneDialog::on_btnMenu_Close_clicked()
{
    close();
}

// The agreement must be ticked before anything is sent. While a third-party log-in is pending,
// further presses on either button do nothing; this class only sets that mark and does not clear
// it.
void LoginPhoneDialog::startThirdPartyLogin(bool wechat)
{
    if (!ui->checkbottn_4->ticked) {
        show_loginphone_messagebox_for_yes(QStringLiteral("请阅读并勾选《Lumora服务协议》"));
        return;
    }
    auto* state = qob::AsynMgr::instance();
    if (state->isThirdPartyLoginPending())
        return;
    if (wechat)
        qob::HttpMgr::instance()->getUserLoginWechatAuth();
    else
        qob::HttpMgr::instance()->getUserLoginQqAuth();
    state->setThirdPartyLoginPending(true);
}

void LoginPhoneDialog::on_jump_weixin()
{
    startThirdPartyLogin(true);
}

void LoginPhoneDialog::on_jump_qq()
{
    startThirdPartyLogin(false);
}

// Page changes are the main window's; these stay as the window's slot table has them.
void LoginPhoneDialog::on_jump_mian() {}

void LoginPhoneDialog::on_jump_bind_phone() {}

void LoginPhoneDialog::on_jump_bind_success() {}

void LoginPhoneDialog::on_jump_weixin_success() {}

void LoginPhoneDialog::on_jump_qq_success() {}

// The text goes to both error labels, so it can be seen whichever page is up.
void LoginPhoneDialog::show_loginphone_messagebox_for_yes(const QString& content)
{
    for (QLabel* label : {ui->label_error, ui->label_error_2}) {
        label->setText(content);
        label->show();
    }
}

void LoginPhoneDialog::onClicked()
{
    if (countdownRunning)
        qob::HttpMgr::instance()->getUserVerificationCode();
}

// Left empty to keep the base class from painting; with a translucent window only what the child
// widgets draw is seen.
void LoginPhoneDialog::paintEvent(QPaintEvent*) {}

// Returning true consumes the release, so the captcha widget does not handle it as well.
// Everything else, including the window's own events, goes on to the base class.
bool LoginPhoneDialog::eventFilter(QObject* object, QEvent* event)
{
    if ((object == ui->verification || object == ui->verification_2)
        && event->type() == QEvent::MouseButtonRelease) {
        qob::HttpMgr::instance()->getUserVerificationCode();
        return true;
    }
    return CFramelessDialog::eventFilter(object, event);
}

void LoginPhoneDialog::changeEvent(QEvent* event)
{
    CFramelessDialog::changeEvent(event);
}

// Escape must not close the window and Enter reaches only the log-in button's shortcut.
void LoginPhoneDialog::keyPressEvent(QKeyEvent*) {}
