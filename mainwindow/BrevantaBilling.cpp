// The billed session from the bill-begin reply on: the push channel, the
// user token to the machine, the floating button with its panel and clock,
// the discount cut-begin's bill figures, the periodic charge, the low-balance prompt, the panel's choices and
// the push channel's failure.

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DataReceive.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"
#include "ui_DetailsDialog.h"
#include "ui_LoginUseDialog.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <utility>

namespace {

// Cost and balance may carry cents; a value that is no number reads as 0.
QString amountText(const QJsonObject& data, const char* key)
{
    // Only a JSON number counts: 12.5 is formatted as an amount, while the quoted text "12.5" is
    // not a double and gives the text for 0.
    const QJsonValue value = data.value(QLatin1String(key));
    return formatAmount(value.isDouble() ? value.toDouble() : 0);
}

QString minutesText(const QJsonObject& data, const char* key)
{
    return records::numberText(data, QLatin1String(key));
}

struct BillFigures
{
    // billFigures fills these by position, so a change in their order has to be made there too;
    // all four are QString and the compiler would not notice a swap.
    QString billNo;
    QString billingDuration;
    QString cost;
    QString balance;
};

BillFigures billFigures(const QJsonObject& data)
{
    return {records::text(data, QStringLiteral("billNo")), minutesText(data, "billingDuration"),
            amountText(data, "cost"), amountText(data, "balance")};
}

// Makes the figures current for the whole program. The session clocks, the balance labels and the
// push channel read them back from AsynMgr, so this comes before any of those is started or
// redrawn.
void storeBillFigures(const BillFigures& figures)
{
    auto* state = qob::AsynMgr::instance();
    state->setBillNo(figures.billNo);
    state->setBillingDuration(figures.billingDuration);
    state->setCost(figures.cost);
    state->setBalance(figures.balance);
}

} // namespace

// Opens the billed session in a fixed order: sort out late and failed replies, store the figures,
// start the push channel, send the token to the machine, then show the floating window. The later
// steps read what the earlier ones stored.
void Brevanta::handleBillBeginReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "bill begin reply" << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    // Checked before anything is shown or stored, so that a reply to an earlier session can't
    // overwrite the bill of the present one.
    if (!replyOfThisSession()) {
        closeLateBill(envelope);
        return;
    }
    // Here the reply can't be judged as success or failure, so the user gets a message and no
    // session opens; unlike the failure below, this path doesn't call on_pushLogoutWI.
    if (!envelope.statusIsText) {
        showMessageDialog(QString(), QStringLiteral("上机失败,请稍后再试"), QString());
        return;
    }
    if (passOnFailure(envelope)) {
        on_pushLogoutWI();
        return;
    }
    if (envelope.succeeded) {
        const BillFigures figures = billFigures(envelope.data.toObject());
        storeBillFigures(figures);
        // With use type 2 the length is also kept in userInfo, where startSessionClock looks for
        // it when it starts the package clock.
        if (state->useType() == 2)
            userInfo[QStringLiteral("billingDuration")] = figures.billingDuration;
    }
    state->setConnected(true);
    if (attempt)
        attempt->moveTo(SessionAttempt::Phase::Billed);

    if (pushChannel) {
        // Released later: the channel may be inside one of its own slots.
        pushChannel->disconnect(this);
        pushChannel->deleteLater();
    }
    pushChannel = new qob::DataReceive();
    // The channel is bound to the bill number, so storeBillFigures must have run by now.
    pushChannel->start(getToken(), state->billNo());
    connect(pushChannel, &qob::DataReceive::heartbeat_conn_fail, this, &Brevanta::heartbeat_conn_fail);

    // The machine receives one compact object: "data" with portType "1" and the session token, and
    // "status" set to true.
    QJsonObject data;
    data.insert(QStringLiteral("portType"), QStringLiteral("1"));
    data.insert(QStringLiteral("userToken"), state->sessionToken());
    QJsonObject message;
    message.insert(QStringLiteral("data"), data);
    message.insert(QStringLiteral("status"), true);
    sendUserTokenToMachine(QJsonDocument(message).toJson(QJsonDocument::Compact));

    showFloatingWindow();
    closeHangUpDialog(true);
    // "注销下机" came before the bill: it is left now, as that press leaves it.
    if (attempt && std::exchange(attempt->leaveWhenBilled, false) && !state->billNo().isEmpty())
        on_beforLogoutWI();
}

void Brevanta::closeLateBill(const qob::ReplyEnvelope& envelope)
{
    // Its session was torn down before the bill began: nothing opens, and
    // the bill the service began is closed at once.
    if (!envelope.statusIsText || envelope.failed)
        return;
    const QString billNo = records::text(envelope.data.toObject(), QStringLiteral("billNo"));
    qCDebug(lcSession) << "bill begin reply of an ended session; its bill is closed";
    // Operation "2" closes a bill, where the periodic charge sends "1". The request is remembered
    // only if the call returned 0, and lastRequest is read right after it, before another request
    // can take its place. handleBillOperatingReply uses the entry to recognise the answer.
    auto* http = qob::HttpMgr::instance();
    if (!billNo.isEmpty() && http->postBillOperating(getToken(), billNo, QStringLiteral("2")) == 0)
        lateBillClosings.insert(http->lastRequest());
}

// Replaces the stored bill figures and nothing more: the running clock is not restarted, and a
// failure is passed on without a logout.
void Brevanta::handleDiscountCutBeginReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "discount cut-begin reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (passOnFailure(envelope))
        return;
    if (envelope.succeeded)
        storeBillFigures(billFigures(envelope.data.toObject()));
}

// Can be called again for a later session: the window is built and wired the first time only,
// while the clock, the showing and the limit-time request run on every call.
void Brevanta::showFloatingWindow()
{
    auto* state = qob::AsynMgr::instance();
    nowInfoFlag = true;
    if (!floatingWindow) {
        floatingWindow = new Floatingwindow();
        qob::HttpMgr::instance()->getUserBalance(getToken());
        DetailsDialog* panel = floatingWindow->details();
        if (state->isCloudGameConnect())
            panel->ui->pushTopupx->setText(QStringLiteral("存档"));
        else
            panel->ui->pushTopupx->hide();
        // Kept inside the creation branch because a second round of connects would make each press
        // run its slot twice.
        wireSessionPanel();
    }
    // Reads use type, cost and minutes from the shared state, so the bill figures have to be
    // stored before the window is shown.
    startSessionClock();
    floatingWindow->ensureDetails();
    floatingWindow->show();
    if (floatingActivity)
        floatingActivity->hide();
    if (!cardYearConfirm)
        qob::HttpMgr::instance()->postBillGetlimitDateTime(state->sessionToken());
}

// Joins the panel's buttons and signals to this window's slots. It expects a floating window whose
// panel already exists, and is meant to run once for it.
void Brevanta::wireSessionPanel()
{
    DetailsDialog* panel = floatingWindow->details();
    connect(panel->ui->cancellation, &QPushButton::clicked, this, &Brevanta::on_beforLogoutWI);
    connect(panel->ui->myrestart, &QPushButton::clicked, this, &Brevanta::on_pushRestartWI);
    connect(panel->ui->leavewindow, &QPushButton::clicked, this, &Brevanta::on_pushleaveWI);
    connect(panel->ui->pushTopupx, &QPushButton::clicked, this, &Brevanta::on_pushTopup_Lack_balance);
    connect(panel->ui->pushTopupx_2, &QPushButton::clicked, this, &Brevanta::on_pushChongZhi);
    // Despite its name this signal leads to the periodic charge; leaving the session goes through
    // the cancellation button above.
    connect(panel, &DetailsDialog::m_cancellation, this, &Brevanta::on_BillOperatingClicked);
    connect(panel, &DetailsDialog::m_pLackBalanceTimer, this, &Brevanta::on_BillLackBalance);
    connect(panel, &DetailsDialog::m_restat_tessel, this, &Brevanta::on_Restat_tessel);
    connect(panel, &DetailsDialog::m_restat_tessel2, this, &Brevanta::on_Restat_tessel2);
    connect(panel, &DetailsDialog::m_restat_tessel3, this, &Brevanta::on_Restat_tessel3);
    connect(panel, &DetailsDialog::m_send_heart, this, &Brevanta::send_heart_slot);
    connect(panel, &DetailsDialog::m_DateAdopt, this, &Brevanta::limitDate);
    connect(panel, &DetailsDialog::m_connect_type, this, &Brevanta::on_Connect_Type);
    connect(floatingWindow, &Floatingwindow::restart, this, &Brevanta::onUserRestartView);
}

// Picks one clock by use type. For type 1 the order is free minutes on product tier 1, then
// period-card minutes, then pay per use: 20 free minutes on tier 1 win even if card minutes are
// waiting. Any other type than 1 or 2 starts no clock.
void Brevanta::startSessionClock()
{
    auto* state = qob::AsynMgr::instance();
    DetailsDialog* panel = floatingWindow->details();
    if (!panel)
        return;
    const QString cost = state->cost();
    switch (state->useType()) {
    case 1:
        if (state->freeMinutes() > 0 && state->productTier() == 1) {
            panel->startFreeTimeClock(cost, state->freeMinutes());
        } else if (cycleCardDuration != QLatin1String("0")) {
            panel->startPeriodCardClock(cost, cycleCardDuration.toInt());
            // The card minutes are used up by starting the clock. The next start falls through to
            // pay per use unless the member has been filled again.
            cycleCardDuration = QStringLiteral("0");
        } else {
            panel->startPayPerUseClock(cost);
        }
        break;
    case 2:
        // Takes the length that handleBillBeginReply left in userInfo; a missing entry gives 0
        // minutes.
        panel->startPackageClock(cost, userInfo.value(QStringLiteral("billingDuration")).toInt());
        break;
    default:
        break;
    }
}

// Sends one charge for the current bill and asks for fresh account figures. Without a bill number
// nothing is sent or counted.
void Brevanta::on_BillOperatingClicked()
{
    auto* state = qob::AsynMgr::instance();
    if (state->billNo().isEmpty())
        return;
    // Counts 6 minutes for each charge when it is requested, not when it is confirmed: after five
    // requests it has grown by 30, whatever the replies say. handleBillOperatingReply logs it
    // beside the service's own figure.
    chargedMinutes += 6;
    qCDebug(lcSession).noquote() << QStringLiteral("已经发送扣费请求");
    qob::HttpMgr::instance()->postBillOperating(state->sessionToken(), state->billNo(), QStringLiteral("1"));
    qob::HttpMgr::instance()->getUserNowinfo(state->sessionToken());
}

// Answers both charges and closings. The account, last-product and deployment requests go out
// first, whatever the result; only a reply for the running session may then change the bill, the
// clock or the labels.
void Brevanta::handleBillOperatingReply(const QByteArray& bytes)
{
    auto* state = qob::AsynMgr::instance();
    if (state->isQuitting())
        close();
    qCDebug(lcSession) << "bill operating reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    auto* http = qob::HttpMgr::instance();
    http->getUserNowinfo(getToken());
    http->getProductLastProduct(getToken());
    http->getProductDeployDetail(QString::number(state->productId()), state->sessionToken());

    // The closing of a bill whose session has ended, or a charge its
    // tear-down overtook: no bill of it becomes current again.
    if (lateBillClosings.remove(http->deliveringRequest()) || !replyOfThisSession()) {
        // A failure is still reported, but there is no logout here: it would hit the session that
        // is running now, not the one this bill belonged to.
        passOnFailure(envelope);
        return;
    }
    if (passOnFailure(envelope)) {
        on_pushLogoutWI();
        return;
    }
    if (envelope.succeeded) {
        const QJsonObject data = envelope.data.toObject();
        // A machine or product number of 0, which includes one that reads as 0, ends the session.
        // The bill number is cleared before the logout, so a charge requested from then on finds
        // no bill and stops.
        if (records::number(data, QStringLiteral("machineId")) == 0
            || records::number(data, QStringLiteral("productId")) == 0) {
            state->setBillNo(QString());
            on_pushLogoutWI();
            return;
        }
        const BillFigures figures = billFigures(data);
        http->writeLog(QStringLiteral("累计用时和实际用时时差："));
        // Writes the two figures side by side and doesn't subtract them: 31 minutes from the
        // service against 30 counted here is logged as "31-30".
        http->writeLog(QStringLiteral("%1-%2").arg(figures.billingDuration).arg(chargedMinutes));
        storeBillFigures(figures);
    }
    // Restarts the clock from the stored cost, with card minutes ahead of pay per use. It is also
    // reached when the reply was neither a success nor a failure, and then works with the earlier
    // cost.
    if (floatingWindow && floatingWindow->details()) {
        DetailsDialog* panel = floatingWindow->details();
        if (cycleCardDuration != QLatin1String("0")) {
            panel->startPeriodCardClock(state->cost(), cycleCardDuration.toInt());
            cycleCardDuration = QStringLiteral("0");
        } else {
            panel->startPayPerUseClock(state->cost());
        }
    }
    // Comes last because the labels take their balance from the figures stored above.
    changeBalanceUpdate();
}

// The dialog and its two connections are made once and then reused. The floating window and its
// panel are hidden first, so they don't stay on screen beside the prompt.
void Brevanta::on_BillLackBalance()
{
    if (!lowBalanceDialog) {
        lowBalanceDialog = new LoginUseDialog(nullptr);
        connect(lowBalanceDialog->ui->pushButton_6, &QPushButton::clicked, this,
                &Brevanta::on_pushTopup_Lack_balance);
        connect(lowBalanceDialog->ui->pushButton_7, &QPushButton::clicked, this,
                &Brevanta::on_pushTopup_Lack_balance2);
    }
    if (floatingWindow) {
        floatingWindow->hide();
        if (floatingWindow->details())
            floatingWindow->details()->hide();
    }
    lowBalanceDialog->showMessagePageWithButton(QStringLiteral("是否充值？"), QStringLiteral("充值"));
    // Centres the dialog on this window: at x = 100 and a width of 1280, a dialog 400 wide goes to
    // 100 + 880 / 2 = 540.
    const QRect window = geometry();
    lowBalanceDialog->move(window.x() + (window.width() - lowBalanceDialog->width()) / 2,
                           window.y() + (window.height() - lowBalanceDialog->height()) / 2);
    // Changing the window flags hides a Qt widget, so show() has to follow it.
    lowBalanceDialog->setWindowFlags(lowBalanceDialog->windowFlags() | Qt::WindowStaysOnTopHint);
    lowBalanceDialog->show();
}

// Passes the panel's quality choice, 1 to 3, to the local server. Without a server, or with
// another number, the choice is dropped and not kept for later.
void Brevanta::on_Restat_tessel(int type)
{
    if (!localServer)
        return;
    switch (type) {
    case 1:
        localServer->sendQuality1();
        break;
    case 2:
        localServer->sendQuality2();
        break;
    case 3:
        localServer->sendQuality3();
        break;
    default:
        break;
    }
}

// 0 selects the standard mouse and 1 the compatible one; other values leave the server's mode
// alone.
void Brevanta::on_Restat_tessel2(int type)
{
    if (!localServer)
        return;
    if (type == 0)
        localServer->setStandardMouse();
    else if (type == 1)
        localServer->setCompatibleMouse();
}

void Brevanta::on_Restat_tessel3(char* type)
{
    if (localServer)
        localServer->setSensity(type);
}

// The session is logged out before the box appears, so it doesn't go on while the user reads.
void Brevanta::limitDate()
{
    on_pushLogoutWI();
    show_limitDate_box();
}

// Reached from the push channel's signal and from the failure count in handleReceiveNewsReply;
// both end the session first and then say why.
void Brevanta::heartbeat_conn_fail()
{
    on_pushLogoutWI();
    showMessageDialog(QString(), QStringLiteral("抱歉，连接失败，网络异常。"), QString());
}

void Brevanta::handleReceiveNewsReply(const QByteArray& bytes)
{
    // One success clears the count, so only failures in a row add up: four failures, a success and
    // four more never reach five.
    if (qob::readEnvelope(bytes).succeeded)
        receiveNewsFailures = 0;
    else
        ++receiveNewsFailures;
    // Tests for exactly 5, so a sixth or seventh failure in the same run doesn't log out and show
    // the message again.
    if (receiveNewsFailures == 5)
        heartbeat_conn_fail();
}
