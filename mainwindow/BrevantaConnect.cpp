// The connect buttons, their checks, the price, the time limit and the
// billing check that ends in the request for a machine.

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"
#include "session/DetailsDialog.h"
#include "session/Floatingwindow.h"
#include "session/LoginDialog.h"
#include "ui_Brevanta.h"
#include "ui_LoginUseDialog.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// The comparison is inclusive: a gap of exactly 1000 counts as a double click, 1001 does not.
constexpr quint32 kDoubleClickMs = 1000;

quint32 monotonicTicks()
{
    // Milliseconds since the system's start, as a tick count: a clock that
    // started at the first click would take that click for a second one.
    QElapsedTimer clock;
    // The timer has to be started before it is read, because msecsSinceReference has no meaning on
    // a timer that never ran.
    clock.start();
    // Wraps like a 32-bit tick count; the guard compares unsigned differences.
    return quint32(clock.msecsSinceReference());
}

} // namespace

// A click within 1000 ms of the last one is dropped, and moves the stamp.
static bool doubleClick(quint32& stamp, const std::function<quint32()>& clock)
{
    // Calling an empty std::function would throw, so an unset clock falls back to the system tick
    // count.
    const quint32 now = clock ? clock() : monotonicTicks();
    // The unsigned difference survives the wrap: with a stamp of 4294967000 and a now of 200 it is
    // 496, so the click is still too soon.
    const bool tooSoon = quint32(now - stamp) <= kDoubleClickMs;
    // Because a dropped click also moves the stamp, clicks at 5000, 5800 and 6600 give one
    // accepted click; the third is 1600 after the first but only 800 after the second.
    stamp = now;
    return tooSoon;
}

// First step of a chain that runs through replies: the price is asked, handleMachinePriceReply
// stores it and calls on_pushConnectWI, that asks for the billing check, and
// handleBillSufficientReply confirms and requests the machine.
void Brevanta::on_pushConnectWI_1(bool)
{
    auto* state = qob::AsynMgr::instance();
    state->setCloudGameConnect(false);
    state->setDiscountConnect(false);
    askPriceOrTimeLimit();
}

// Both mode flags live in the shared state and outlast a click, so each is written here to replace
// what an earlier button left.
void Brevanta::on_pushConnectWI_YunGame(bool)
{
    auto* state = qob::AsynMgr::instance();
    state->setDiscountConnect(false);
    state->setCloudGameConnect(true);
    askPriceOrTimeLimit();
}

// Connects with the product used last instead of one chosen on a page, so it makes its own checks
// before it joins the common price path.
void Brevanta::on_pushConnectWI_ComOn(bool)
{
    auto* state = qob::AsynMgr::instance();
    state->setCloudGameConnect(false);
    if (state->isBusy())
        return;
    // Started before the remaining checks, so a click that ends in a dialog or a log-in form also
    // makes the next ones wait.
    state->startBusyTimer();
    moduleCode = QStringLiteral("8");
    if (state->isRestarting()) {
        onUserRestartView();
        return;
    }
    // This stamp is separate from connectClickStamp. The price reply calls on_pushConnectWI, often
    // well within 1000 ms, and with a shared stamp that call would be dropped as a second click.
    if (doubleClick(homeConnectClickStamp, tickCount))
        return;
    if (!state->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    const QString balance = state->balance();
    // Free minutes or a running connection let the user through with no balance; the offer to top
    // up needs all three to be missing.
    if ((balance == QLatin1String("0") || balance.isEmpty()) && !state->isConnected()
        && state->freeMinutes() <= 0) {
        if (showYesNoDialog(QString(), QStringLiteral("很抱歉,您的余额不足,"),
                            QStringLiteral("请充值后使用该服务"), QStringLiteral("充值"))
            == 1)
            on_pushTopup(false);
        return;
    }
    // A machine id in the queue means a request is already under way, so no second one is begun.
    if (!state->queueMachineId().isEmpty())
        return;
    if (lastProductId == 0) {
        showMessageDialog(QString(), QStringLiteral("您未使用过任何配置，请选择配置区使用!"), QString());
        return;
    }
    // Opens the details page of the zone the product belongs to. A product that matches none of
    // the three opens no page but is still priced below.
    if (lastProductId == zoneProductIds[0])
        on_jumpdetailspage();
    if (lastProductId == zoneProductIds[1])
        on_jumpdetailspage2();
    if (lastProductId == zoneProductIds[2])
        on_jumpdetailspage3();
    // Must be set before the price is asked, since askPriceOrTimeLimit reads the product from the
    // shared state.
    state->setProductId(lastProductId);
    askPriceOrTimeLimit();
}

// Adults go to the price at once; others pass the real-name check and the
// minors' time limit first.
void Brevanta::askPriceOrTimeLimit()
{
    auto* state = qob::AsynMgr::instance();
    if (cardYearConfirm) {
        qob::HttpMgr::instance()->postMachinePrice(state->sessionToken(), QString::number(state->productId()),
                                                   QString::number(state->useType()));
        return;
    }
    if (!state->isRealNameVerified()) {
        show_Shiming();
        return;
    }
    // The answer goes to handleLimitDateAdoptReply, which asks for the price on success and shows
    // the minors' page on failure.
    qob::HttpMgr::instance()->postBillLimitDateAdopt(state->sessionToken());
}

// The buttons only hide the dialog, so one instance can be shown again and again; the window owns
// it as its parent.
void Brevanta::makeNoticeDialog()
{
    noticeDialog = new LoginUseDialog(this);
    connect(noticeDialog->ui->pushButton_36, &QPushButton::clicked, noticeDialog, &QWidget::hide);
    connect(noticeDialog->ui->pushButton_39, &QPushButton::clicked, noticeDialog, &QWidget::hide);
}

void Brevanta::on_pushConnectWI(bool)
{
    auto* state = qob::AsynMgr::instance();
    // One zone at status 3 is enough. The use type has to change before the billing request below,
    // which sends it.
    if (zoneStatus[0] == 3 || zoneStatus[1] == 3 || zoneStatus[2] == 3)
        state->setUseType(2);
    closeHangUpDialog(true);
    if (state->isRestarting()) {
        onUserRestartView();
        return;
    }
    // The call from the price reply is counted like a click, so two price replies within 1000 ms
    // lead to one billing check.
    if (doubleClick(connectClickStamp, tickCount))
        return;
    if (!state->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    qob::HttpMgr::instance()->postBillSufficient(state->sessionToken(), state->userId(),
                                                 QString::number(state->productId()),
                                                 QString::number(state->useType()));
}

void Brevanta::handleMachinePriceReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "machine price reply" << bytes.size() << "bytes";
    const qob::ReplyEnvelope envelope = qob::readEnvelope(bytes);
    if (envelope.failed)
        return;
    const QJsonObject data = envelope.data.toObject();
    // Stored before the next step because the confirmation for use type 2 shows this price later.
    qob::AsynMgr::instance()->setPrice(QString::number(records::number(data, QStringLiteral("price"))));
    on_pushConnectWI(false);
}

void Brevanta::handleLimitDateAdoptReply(const QByteArray& bytes)
{
    // Any failed envelope counts as a refusal by the time limit; its code and message are not
    // passed on.
    if (qob::readEnvelope(bytes).failed) {
        show_limitDate_box();
        return;
    }
    auto* state = qob::AsynMgr::instance();
    qob::HttpMgr::instance()->postMachinePrice(state->sessionToken(), QString::number(state->productId()),
                                               QString::number(state->useType()));
}

void Brevanta::handleLimitDateTimeReply(const QByteArray& bytes)
{
    // The failure flag is not consulted: only a count above zero changes the display, and any
    // other leaves the old value standing.
    const int minutes = records::number(qob::readEnvelope(bytes).data);
    if (minutes > 0 && floatingWindow && floatingWindow->details())
        floatingWindow->details()->setRemainingMinutes(minutes);
}

void Brevanta::show_limitDate_box()
{
    // The minors' page lives on the sign-in box, whose button closes it.
    ensureSignBox();
    // The index depends on the page order in the form, so inserting or moving pages there must be
    // matched here.
    signBox->ui->stackedWidget->setCurrentIndex(27);
    showMask();
    signBox->show();
}

// Ends in one of three ways: an offer to top up, a return to the running session, or a
// confirmation that leads to a new machine request.
void Brevanta::handleBillSufficientReply(const QByteArray& bytes)
{
    qCDebug(lcSession) << "bill sufficient reply" << bytes.size() << "bytes";
    auto* state = qob::AsynMgr::instance();
    // A user who is already connected can go back to the session even when the billing check
    // fails.
    const bool shortfall = qob::readEnvelope(bytes).failed && !state->isConnected();
    // With 30 free minutes a failed check still passes for use type 1, but use type 2 gets the
    // offer to top up.
    if (shortfall && ((state->useType() == 1 && state->freeMinutes() <= 0) || state->useType() == 2)) {
        if (showYesNoDialog(QString(), QStringLiteral("很抱歉,您的余额不足,"),
                            QStringLiteral("请充值后使用该服务"), QStringLiteral("充值"))
            == 1) {
            if (state->isGameMode())
                state->setReturnToGamePage(true);
            on_pushTopup(false);
        }
        return;
    }

    if (state->isConnected()) {
        if (state->isClientClosing()) {
            if (floatingWindow && floatingWindow->details())
                floatingWindow->details()->hide();
            closeHangUpDialog(true);
            if (state->isGameMode()) {
                if (floatingWindow && floatingWindow->isHidden())
                    floatingWindow->show();
                state->setClientClosing(false);
            } else {
                // Answer 1 returns to the desktop and 0 opens the hang-up dialog, leaving the
                // closing flag set. Any other result falls through and brings up the client with
                // the flag unchanged.
                const int result =
                    showMessageDialog(QString(), QStringLiteral("回到云电脑桌面？"), QString());
                if (result == 1) {
                    if (floatingWindow && floatingWindow->isHidden())
                        floatingWindow->show();
                    state->setClientClosing(false);
                } else if (result == 0) {
                    showHangUpDialog(false);
                    return;
                }
            }
        }
        // The connection can outlive its client window, in which case the client is started again
        // without a new machine request.
        if (hasClientWindow())
            raiseClientWindow();
        else
            launchStreamClient();
        return;
    }

    if (!state->queueMachineId().isEmpty())
        return;
    const int productId = state->productId();
    if (productId == zoneProductIds[0])
        confirmZoneText = QStringLiteral("标准配置区");
    if (productId == zoneProductIds[1])
        confirmZoneText = QStringLiteral("专业配置区");
    if (productId == zoneProductIds[2])
        confirmZoneText = QStringLiteral("尊享配置区");
    // The flag stands while a machine request is out, so no second confirmation opens.
    // startMachineRequest tests it again because it may change while a dialog waits.
    if (flagMap.value(QStringLiteral("onMachineDistribution")))
        return;

    if (state->useType() == 1) {
        const int result =
            state->productTier() == 1
                ? showCoinBillingConfirm(confirmZoneText, userInfo.value(QStringLiteral("experienceTime")))
                : showCycleCardConfirm(confirmZoneText, QStringLiteral("云币"));
        // The use type is passed as a literal, so the request carries what was confirmed even if
        // the shared state changed while the dialog was open.
        if (result == 1)
            startMachineRequest(QStringLiteral("1"));
    } else if (state->useType() == 2) {
        confirmPriceText = state->price();
        if (showGoOnlineConfirm(confirmZoneText, confirmPriceText, ui.label_59->text()) == 1)
            startMachineRequest(QStringLiteral("2"));
    }
}

// Returns true only if the request was sent; false means another is pending or this one was
// refused at once.
bool Brevanta::startMachineRequest(const QString& useType)
{
    auto* state = qob::AsynMgr::instance();
    // A confirmation that waited in its own event loop may find another one
    // already sent.
    if (flagMap.value(QStringLiteral("onMachineDistribution")))
        return false;
    startConnectionServer();
    // The connection is made on every attempt, and UniqueConnection keeps repeated attempts from
    // stacking up calls to the error slot.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::errorMessage, this, &Brevanta::onMachineRequestError,
            Qt::UniqueConnection);
    // Raised before the call, so that an error reported during it can clear the flag without being
    // overwritten afterwards.
    flagMap[QStringLiteral("onMachineDistribution")] = true;
    const int refused = qob::HttpMgr::instance()->postMachineDistribution(
        state->sessionToken(), QString::number(state->productId()), g_selectedGameId,
        QString::number(state->nodeId()), useType, state->nodeIp());
    // A request that never left has no reply to clear the flag.
    if (refused)
        flagMap[QStringLiteral("onMachineDistribution")] = false;
    return !refused;
}

void Brevanta::onMachineRequestError(qob::MessageCatetory category, const QString&)
{
    // A machine request lost in transport gets no reply to release the next
    // one; an ended attempt's has no flag left to release.
    if (category == qob::MsgMachineDistribution && replyOfThisSession())
        flagMap[QStringLiteral("onMachineDistribution")] = false;
}
