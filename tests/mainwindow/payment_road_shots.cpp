// Screenshots of the payment road against the stand-in: the period-card page
// filled from its offers, and the QR dialogs of a period card and a top-up
// over the dimmed main window, taken from the whole screen.
// Usage: payment_road_shots <output folder>
#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "ui_Brevanta.h"

#include "ShotSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

using namespace testsupport;

namespace {

bool waitReply(qob::MessageCatetory category)
{
    bool arrived = false;
    QMetaObject::Connection connection = QObject::connect(
        qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage,
        [&](qob::MessageCatetory c, const QByteArray&) { arrived = arrived || c == category; });
    const bool ok = QTest::qWaitFor([&] { return arrived; }, 30000);
    QObject::disconnect(connection);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    ServiceFixture fixture;
    if (!fixture.start())
        return 1;
    Brevanta window;
    if (!showForShots(window))
        return 1;
    auto* state = qob::AsynMgr::instance();
    state->setLoggedIn(true);
    state->setSessionToken("shot-session");
    state->setBalance("128");
    window.userInfo["token"] = "shot-login";
    window.cardYearConfirm = true;

    window.on_jumpCycle_card();
    if (!waitReply(qob::MsgRechargeCycleCard))
        return 1;
    QTest::qWait(200);
    window.grab().save(shotPath("period_cards"));

    window.ui.radioButton_4->click();
    QTest::mouseClick(window.ui.radioButton_4, Qt::LeftButton);
    window.ui.checkbottn_4->ticked = true;
    window.ui.Confirmprepaid_2->click();
    if (!waitReply(qob::MsgWxpayLimitActivityPay))
        return 1;
    shootScreen("period_card_wechat_qr");
    window.stopPayments();

    window.ui.radioButton_zhifubao_2->setChecked(true);
    window.ui.Confirmprepaid_2->click();
    if (!waitReply(qob::MsgAlipayLimitActivityPay))
        return 1;
    shootScreen("period_card_alipay_qr");
    window.stopPayments();

    // A top-up of a 100-yuan tier by Alipay, whose link comes as bare text.
    g_payMoney = "100";
    g_payBaseAmount = "100";
    g_payWorth = 4;
    g_payActivityType = "0";
    state->setPayAmount("100");
    window.ui.stackedWidget_4->setCurrentIndex(1);
    window.ui.radioButton_zhifubao->setChecked(true);
    window.ui.checkbottn->ticked = true;
    window.ui.Confirmprepaid->click();
    if (!waitReply(qob::MsgAlipayTradpay))
        return 1;
    shootScreen("topup_alipay_qr");
    window.stopPayments();
    return 0;
}
