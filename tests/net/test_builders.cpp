// Every request builder of the sign-in, machine and billing families against
// the stand-in: verb, path, query, "token" header, category and refusals.
#include "BuilderTable.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace testsupport;
using qob::HttpMgr;
using Q = QueryPairs;

class TestBuilders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error())); }

    // QTest finds the table by name, the slot's name plus _data, so the two must be renamed
    // together; otherwise the slot runs once without a row.
    void signInAndUser_data();
    void signInAndUser() { checkBuilderRow(m_fixture.service()); }
    void machinesAndNodes_data();
    void machinesAndNodes() { checkBuilderRow(m_fixture.service()); }
    void billing_data();
    void billing() { checkBuilderRow(m_fixture.service()); }

    void valuesArriveWholeAndEncoded();

private:
    ServiceFixture m_fixture;
};

// The token handed to the builders. It has static storage, so the lambdas in the tables can use it
// without a capture.
static const QString T = QStringLiteral("tok-Ab9");
// The same characters as T, as the header is expected to carry them; the two must change together,
// and with them the "tok-Ab9_" texts written out in billing_data().
static const QByteArray TB = "tok-Ab9";

// The expected request lists verb, path, query pairs, "token" header value and category number.
// The header entry is TB when T is sent, {} for builders that send no such header, and "" when an
// empty token is let through.
void TestBuilders::signInAndUser_data()
{
    // The columns must exist before the first row, since QTest fills a row's values in column
    // order.
    addBuilderColumns();
    sent("bind invite code", [](HttpMgr* h) { return h->postUserBindInviteCode(T, "INV1"); },
         {"POST", "/orvessa/user/bind_invite_code", Q{{"inviteCode", "INV1"}}, TB, 4});
    // An empty code is a value, not a reason to refuse: the key goes out with nothing after it.
    // The token is what gets tested, as the next row shows.
    sent("bind invite code, empty code kept", [](HttpMgr* h) { return h->postUserBindInviteCode(T, ""); },
         {"POST", "/orvessa/user/bind_invite_code", Q{{"inviteCode", ""}}, TB, 4});
    refused("bind invite code without token",
            [](HttpMgr* h) { return h->postUserBindInviteCode("", "INV1"); });
    sent("invite code", [](HttpMgr* h) { return h->getUserInviteCode(T); },
         {"GET", "/orvessa/user/inviteCode", Q{}, TB, 5});
    refused("invite code without token", [](HttpMgr* h) { return h->getUserInviteCode(""); });
    // This builder takes no token, so the header entry is {}. The password and its confirmation
    // differ and still go out: the builder doesn't compare them, and the difference would show a
    // swap of the two.
    sent("find password", [](HttpMgr* h) { return h->postUserFindPassword("13800", "111", "pw", "pw2"); },
         {"POST",
          "/orvessa/user/find/password",
          Q{{"phone", "13800"}, {"code", "111"}, {"password", "pw"}, {"confirmPassword", "pw2"}},
          {},
          6});
    refused("find password without confirmation",
            [](HttpMgr* h) { return h->postUserFindPassword("13800", "111", "pw", ""); });
    refused("find password without phone",
            [](HttpMgr* h) { return h->postUserFindPassword("", "1", "p", "p"); });
    sent("password log-in", [](HttpMgr* h) { return h->postUserLogin("alice", "pw", "1"); },
         {"POST",
          "/orvessa/user/login",
          Q{{"userNameOrPhone", "alice"}, {"password", "pw"}, {"loginport", "1"}},
          {},
          7});
    refused("password log-in without port", [](HttpMgr* h) { return h->postUserLogin("alice", "pw", ""); });
    sent("phone log-in",
         [](HttpMgr* h) { return h->postUserLoginPhone("13800", "5566", "1", "P7", "ZE6vize", "C3"); },
         {"POST",
          "/orvessa/user/login/phone",
          Q{{"phone", "13800"},
            {"code", "5566"},
            {"loginport", "1"},
            {"proxyCode", "P7"},
            {"source", "ZE6vize"},
            {"customizeId", "C3"}},
          {},
          8});
    // The last three values may be empty but keep their keys. Phone and code are what the next two
    // rows refuse when empty.
    sent("phone log-in with empty agent values",
         [](HttpMgr* h) { return h->postUserLoginPhone("13800", "5566", "1", "", "", ""); },
         {"POST",
          "/orvessa/user/login/phone",
          Q{{"phone", "13800"},
            {"code", "5566"},
            {"loginport", "1"},
            {"proxyCode", ""},
            {"source", ""},
            {"customizeId", ""}},
          {},
          8});
    refused("phone log-in without code",
            [](HttpMgr* h) { return h->postUserLoginPhone("13800", "", "1", "", "", ""); });
    refused("phone log-in without phone",
            [](HttpMgr* h) { return h->postUserLoginPhone("", "1", "1", "", "", ""); });
    sent("phone binding",
         [](HttpMgr* h) { return h->postUserLoginAuthBind("13800", "5566", "acc", "P", "S", "C"); },
         {"POST",
          "/orvessa/user/login/auth/bind",
          Q{{"phone", "13800"},
            {"code", "5566"},
            {"loginAccess", "acc"},
            {"proxyCode", "P"},
            {"source", "S"},
            {"customizeId", "C"}},
          {},
          9});
    refused("phone binding without access",
            [](HttpMgr* h) { return h->postUserLoginAuthBind("1", "2", "", "", "", ""); });
    sent("log-in phone code", [](HttpMgr* h) { return h->postUserLoginPhoneCode("13800", "ab12"); },
         {"POST", "/orvessa/user/login/phone/code", Q{{"phone", "13800"}, {"verifyCode", "ab12"}}, {}, 10});
    refused("log-in phone code without captcha",
            [](HttpMgr* h) { return h->postUserLoginPhoneCode("13800", ""); });
    sent("log-out", [](HttpMgr* h) { return h->getUserLogout(T); },
         {"GET", "/orvessa/user/logout", Q{}, TB, 11});
    refused("log-out without token", [](HttpMgr* h) { return h->getUserLogout(""); });
    sent("qq auth", [](HttpMgr* h) { return h->getUserLoginQqAuth(); },
         {"GET", "/orvessa/user/login/qq/auth", Q{}, {}, 12});
    sent("wechat auth", [](HttpMgr* h) { return h->getUserLoginWechatAuth(); },
         {"GET", "/orvessa/user/login/wechat/auth", Q{}, {}, 13});
    // The WeChat and QQ polls send to the same path with the same key; the category, 14 or 15,
    // tells the receiver whose answer came back. The QQ row also shows that an empty loginAccess
    // isn't refused.
    sent("wechat auth poll", [](HttpMgr* h) { return h->getUserLoginAuthInfoWechat("acc"); },
         {"GET", "/orvessa/user/login/auth/info", Q{{"loginAccess", "acc"}}, {}, 14});
    sent("qq auth poll with empty access", [](HttpMgr* h) { return h->getUserLoginAuthInfoQq(""); },
         {"GET", "/orvessa/user/login/auth/info", Q{{"loginAccess", ""}}, {}, 15});
    sent("sms code", [](HttpMgr* h) { return h->postUserPhoneCode("13800", "ab12"); },
         {"POST", "/orvessa/user/phone/code", Q{{"phone", "13800"}, {"verifyCode", "ab12"}}, {}, 16});
    refused("sms code without phone", [](HttpMgr* h) { return h->postUserPhoneCode("", "ab12"); });
    // Four builders send this one request and differ only in category, 17 to 20, so the reply
    // comes back marked with the log-in route that asked. Merging them would lose that mark.
    sent("user info", [](HttpMgr* h) { return h->getUserInfo(T); },
         {"GET", "/orvessa/user/user/info", Q{}, TB, 17});
    sent("user info, auto log-in", [](HttpMgr* h) { return h->getUserInfoAutoLogin(T); },
         {"GET", "/orvessa/user/user/info", Q{}, TB, 18});
    sent("user info, wechat", [](HttpMgr* h) { return h->getUserInfoWechat(T); },
         {"GET", "/orvessa/user/user/info", Q{}, TB, 19});
    sent("user info, qq", [](HttpMgr* h) { return h->getUserInfoQq(T); },
         {"GET", "/orvessa/user/user/info", Q{}, TB, 20});
    // "0000" isn't empty, so it passes the token test here and travels as the header. Some billing
    // builders refuse the same text.
    sent("user info with the no-user token", [](HttpMgr* h) { return h->getUserInfo("0000"); },
         {"GET", "/orvessa/user/user/info", Q{}, "0000", 17});
    refused("user info without token", [](HttpMgr* h) { return h->getUserInfo(""); });
    refused("user info qq without token", [](HttpMgr* h) { return h->getUserInfoQq(""); });
    sent("captcha", [](HttpMgr* h) { return h->getUserVerificationCode(); },
         {"GET", "/orvessa/user/user/verification-code", Q{}, {}, 21});
    sent("balance", [](HttpMgr* h) { return h->getUserBalance(T); },
         {"GET", "/orvessa/user/user/balance", Q{}, TB, 22});
    // Unlike user info above, balance and now info don't refuse an empty token: the request still
    // goes, hence "" rather than {}.
    sent("balance with empty token still goes", [](HttpMgr* h) { return h->getUserBalance(""); },
         {"GET", "/orvessa/user/user/balance", Q{}, "", 22});
    sent("now info with empty token still goes", [](HttpMgr* h) { return h->getUserNowinfo(""); },
         {"GET", "/orvessa/user/user/nowinfo", Q{}, "", 23});
}

void TestBuilders::machinesAndNodes_data()
{
    addBuilderColumns();
    // Product, node and token are all required. The three rows after this empty one argument each
    // and keep the others filled, so each refusal has one possible cause.
    sent("cancel", [](HttpMgr* h) { return h->postMachineCancel(T, "31", "2"); },
         {"POST", "/orvessa/machine/cancel", Q{{"productId", "31"}, {"nodeId", "2"}}, TB, 26});
    refused("cancel without product", [](HttpMgr* h) { return h->postMachineCancel(T, "", "2"); });
    refused("cancel without node", [](HttpMgr* h) { return h->postMachineCancel(T, "31", ""); });
    refused("cancel without token", [](HttpMgr* h) { return h->postMachineCancel("", "31", "2"); });
    sent("change status", [](HttpMgr* h) { return h->postMachineChangeStatus("m1"); },
         {"POST", "/orvessa/machine/change-status", Q{{"machineId", "m1"}}, {}, 27});
    refused("change status without machine", [](HttpMgr* h) { return h->postMachineChangeStatus(""); });
    // Strings in a row are easy to swap, so each has its own value here; the query keeps the
    // argument order: product, game, node, use type, address.
    sent("distribution",
         [](HttpMgr* h) { return h->postMachineDistribution(T, "31", "g9", "2", "1", "10.0.0.9"); },
         {"POST", "/orvessa/machine/distribution",
          Q{{"productId", "31"}, {"gameId", "g9"}, {"nodeId", "2"}, {"useType", "1"}, {"ip", "10.0.0.9"}}, TB,
          28});
    // Game and address may be empty and keep their keys. Node and use type may not, as the two
    // refused rows below show.
    sent("distribution without game and ip",
         [](HttpMgr* h) { return h->postMachineDistribution(T, "31", "", "2", "1", ""); },
         {"POST", "/orvessa/machine/distribution",
          Q{{"productId", "31"}, {"gameId", ""}, {"nodeId", "2"}, {"useType", "1"}, {"ip", ""}}, TB, 28});
    refused("distribution without node",
            [](HttpMgr* h) { return h->postMachineDistribution(T, "31", "g", "", "1", "i"); });
    refused("distribution without use type",
            [](HttpMgr* h) { return h->postMachineDistribution(T, "31", "g", "2", "", "i"); });
    // Takes the same arguments and sends the same keys as distribution, but goes to its own path
    // under category 29. Here useType "2" comes with an empty gameId and is still sent, so the
    // builder doesn't tie the two together.
    sent("queue poll", [](HttpMgr* h) { return h->postMachineGetIstribution(T, "31", "", "2", "2", "ip"); },
         {"POST", "/orvessa/machine/get-istribution",
          Q{{"productId", "31"}, {"gameId", ""}, {"nodeId", "2"}, {"useType", "2"}, {"ip", "ip"}}, TB, 29});
    refused("queue poll without product",
            [](HttpMgr* h) { return h->postMachineGetIstribution(T, "", "", "2", "2", ""); });
    // Two tokens travel here: the third argument becomes the header, the fourth a query value
    // named token. T and "qt" differ so that a mix-up shows.
    sent("remove jump tip",
         [](HttpMgr* h) { return h->postMachineRemoveJumpTip("J1", "u7", T, "qt", "31", "2"); },
         {"POST", "/orvessa/machine/remove-jump-tip",
          Q{{"jumpQueue", "J1"}, {"userId", "u7"}, {"token", "qt"}, {"productId", "31"}, {"nodeId", "2"}}, TB,
          30});
    sent("remove jump tip tests only the header token",
         [](HttpMgr* h) { return h->postMachineRemoveJumpTip("", "", T, "", "", ""); },
         {"POST", "/orvessa/machine/remove-jump-tip",
          Q{{"jumpQueue", ""}, {"userId", ""}, {"token", ""}, {"productId", ""}, {"nodeId", ""}}, TB, 30});
    refused("remove jump tip without header token",
            [](HttpMgr* h) { return h->postMachineRemoveJumpTip("J1", "u7", "", "qt", "31", "2"); });
    sent("machine info", [](HttpMgr* h) { return h->postMachineInfo("10.1.1.1"); },
         {"POST", "/orvessa/machine/info", Q{{"ip", "10.1.1.1"}}, {}, 31});
    refused("machine info without ip", [](HttpMgr* h) { return h->postMachineInfo(""); });
    sent("reset status", [](HttpMgr* h) { return h->getMachineResetStatus(T); },
         {"GET", "/orvessa/machine/reset-status", Q{}, TB, 32});
    refused("reset status without token", [](HttpMgr* h) { return h->getMachineResetStatus(""); });
    // The third argument is sent as type, not as a node; an empty one is let through, an empty
    // product isn't.
    sent("price", [](HttpMgr* h) { return h->postMachinePrice(T, "31", "2"); },
         {"POST", "/orvessa/machine/price", Q{{"productId", "31"}, {"type", "2"}}, TB, 33});
    sent("price with empty type", [](HttpMgr* h) { return h->postMachinePrice(T, "31", ""); },
         {"POST", "/orvessa/machine/price", Q{{"productId", "31"}, {"type", ""}}, TB, 33});
    refused("price without product", [](HttpMgr* h) { return h->postMachinePrice(T, "", "2"); });
    // Nodes and node names are the same request under categories 34 and 35; the game variants
    // below do likewise with 36 and 37.
    sent("nodes", [](HttpMgr* h) { return h->postMachineGetNetWorkServer("31"); },
         {"POST", "/orvessa/machine/getNetWorkServer", Q{{"productId", "31"}}, {}, 34});
    sent("node names", [](HttpMgr* h) { return h->postMachineGetNetWorkServerNames("31"); },
         {"POST", "/orvessa/machine/getNetWorkServer", Q{{"productId", "31"}}, {}, 35});
    refused("nodes without product", [](HttpMgr* h) { return h->postMachineGetNetWorkServer(""); });
    refused("node names without product", [](HttpMgr* h) { return h->postMachineGetNetWorkServerNames(""); });
    sent("game nodes", [](HttpMgr* h) { return h->getGameLibraryGameNodeIdInfo(T, "g9"); },
         {"GET", "/orvessa/game_library/game_node_id_info", Q{{"gameId", "g9"}}, TB, 36});
    sent("game nodes with empty token", [](HttpMgr* h) { return h->getGameLibraryGameNodeIdInfo("", "g9"); },
         {"GET", "/orvessa/game_library/game_node_id_info", Q{{"gameId", "g9"}}, "", 36});
    sent("game node names", [](HttpMgr* h) { return h->getGameLibraryGameNodeIdInfoNames(T, "g9"); },
         {"GET", "/orvessa/game_library/game_node_id_info", Q{{"gameId", "g9"}}, TB, 37});
    refused("game nodes without game", [](HttpMgr* h) { return h->getGameLibraryGameNodeIdInfo(T, ""); });
    refused("game node names without game",
            [](HttpMgr* h) { return h->getGameLibraryGameNodeIdInfoNames(T, ""); });
    sent("running status", [](HttpMgr* h) { return h->getMachineRunningStatus(T); },
         {"GET", "/orvessa/machine/running_status", Q{}, TB, 38});
    refused("running status without token", [](HttpMgr* h) { return h->getMachineRunningStatus(""); });
}

void TestBuilders::billing_data()
{
    addBuilderColumns();
    // Token and bill number are joined by an underscore into the one value message: "tok-Ab9" and
    // "B1" give "tok-Ab9_B1". The token goes into the header as well.
    sent("receive news", [](HttpMgr* h) { return h->postMachineNewsReceiveNews(T, "B1"); },
         {"POST", "/orvessa/machineNews/receiveNews", Q{{"message", "tok-Ab9_B1"}}, TB, 39});
    // With an empty bill the underscore stays, giving "tok-Ab9_"; the bill isn't tested.
    sent("receive news without bill", [](HttpMgr* h) { return h->postMachineNewsReceiveNews(T, ""); },
         {"POST", "/orvessa/machineNews/receiveNews", Q{{"message", "tok-Ab9_"}}, TB, 39});
    refused("receive news without token", [](HttpMgr* h) { return h->postMachineNewsReceiveNews("", "B1"); });
    // With false and use type "1" the game "g9" is replaced by an empty gameId and beginMethod is
    // "1". The next row, with true and "2", keeps "g9" and has beginMethod "2". ipAddress has no
    // argument behind it and goes out empty.
    sent("bill begin, desktop drops the game",
         [](HttpMgr* h) { return h->postBillBegin(T, "u7", "m1", "31", "1", false, "g9"); },
         {"POST", "/orvessa/bill/begin",
          Q{{"userId", "u7"},
            {"machineId", "m1"},
            {"productId", "31"},
            {"useType", "1"},
            {"gameId", ""},
            {"beginMethod", "1"},
            {"ipAddress", ""}},
          TB, 58});
    sent("bill begin, game",
         [](HttpMgr* h) { return h->postBillBegin(T, "u7", "m1", "31", "2", true, "g9"); },
         {"POST", "/orvessa/bill/begin",
          Q{{"userId", "u7"},
            {"machineId", "m1"},
            {"productId", "31"},
            {"useType", "2"},
            {"gameId", "g9"},
            {"beginMethod", "2"},
            {"ipAddress", ""}},
          TB, 58});
    // The no-user token is accepted for beginning a bill, whereas discount operating and operating
    // refuse it.
    sent("bill begin with the no-user token",
         [](HttpMgr* h) { return h->postBillBegin("0000", "u", "m", "p", "1", false, ""); },
         {"POST", "/orvessa/bill/begin",
          Q{{"userId", "u"},
            {"machineId", "m"},
            {"productId", "p"},
            {"useType", "1"},
            {"gameId", ""},
            {"beginMethod", "1"},
            {"ipAddress", ""}},
          "0000", 58});
    refused("bill begin without machine",
            [](HttpMgr* h) { return h->postBillBegin(T, "u", "", "p", "1", true, "g"); });
    refused("bill begin without use type",
            [](HttpMgr* h) { return h->postBillBegin(T, "u", "m", "p", "", true, "g"); });
    // This builder takes the address from its caller and refuses an empty one; the plain begin
    // sends an empty ipAddress.
    sent("discount begin",
         [](HttpMgr* h) { return h->postBillDiscountBegin(T, "u7", "m1", "31", "1.2.3.4"); },
         {"POST", "/orvessa/bill/discount_begin",
          Q{{"userId", "u7"}, {"machineId", "m1"}, {"productId", "31"}, {"ipAddress", "1.2.3.4"}}, TB, 59});
    refused("discount begin without address",
            [](HttpMgr* h) { return h->postBillDiscountBegin(T, "u", "m", "p", ""); });
    sent("discount operating", [](HttpMgr* h) { return h->postBillDiscountOperating(T, "B1"); },
         {"POST", "/orvessa/bill/discount_operating", Q{{"billNo", "B1"}}, TB, 60});
    // "0000" is refused in either place, as the token and, in the next row, as the bill number, so
    // a test for empty text alone wouldn't do.
    refused("discount operating, no-user token",
            [](HttpMgr* h) { return h->postBillDiscountOperating("0000", "B1"); });
    refused("discount operating, no bill",
            [](HttpMgr* h) { return h->postBillDiscountOperating(T, "0000"); });
    // The flag is sent as text, "1" for true and "0" for false; false is written out rather than
    // leaving the key away.
    sent("discount cut begin, advance",
         [](HttpMgr* h) { return h->postBillDiscountCutBegin(T, "B1", "31", true); },
         {"POST", "/orvessa/bill/discount_cut_begin",
          Q{{"billNo", "B1"}, {"productId", "31"}, {"isAdvance", "1"}}, TB, 61});
    sent("discount cut begin, not advance",
         [](HttpMgr* h) { return h->postBillDiscountCutBegin(T, "B1", "31", false); },
         {"POST", "/orvessa/bill/discount_cut_begin",
          Q{{"billNo", "B1"}, {"productId", "31"}, {"isAdvance", "0"}}, TB, 61});
    refused("discount cut begin without product",
            [](HttpMgr* h) { return h->postBillDiscountCutBegin(T, "B1", "", true); });
    refused("discount cut begin, no bill",
            [](HttpMgr* h) { return h->postBillDiscountCutBegin(T, "0000", "31", true); });
    sent("operating", [](HttpMgr* h) { return h->postBillOperating(T, "B1", "3"); },
         {"POST", "/orvessa/bill/operating", Q{{"billNo", "B1"}, {"status", "3"}}, TB, 62});
    refused("operating, no-user token", [](HttpMgr* h) { return h->postBillOperating("0000", "B1", "3"); });
    refused("operating, no bill", [](HttpMgr* h) { return h->postBillOperating(T, "0000", "3"); });
    refused("operating without status", [](HttpMgr* h) { return h->postBillOperating(T, "B1", ""); });
    sent("sufficient", [](HttpMgr* h) { return h->postBillSufficient(T, "u7", "31", "1"); },
         {"POST", "/orvessa/bill/sufficient", Q{{"userId", "u7"}, {"productId", "31"}, {"useType", "1"}}, TB,
          63});
    refused("sufficient without user", [](HttpMgr* h) { return h->postBillSufficient(T, "", "31", "1"); });
    // Relink, restart, down return and restart status name the bill by its number and carry no
    // token, so the header entry is {}.
    sent("relink", [](HttpMgr* h) { return h->postBillRelink("B1"); },
         {"POST", "/orvessa/bill/relink", Q{{"billNo", "B1"}}, {}, 64});
    refused("relink, no bill", [](HttpMgr* h) { return h->postBillRelink("0000"); });
    refused("relink, empty bill", [](HttpMgr* h) { return h->postBillRelink(""); });
    sent("restart", [](HttpMgr* h) { return h->postBillRestart("B1"); },
         {"POST", "/orvessa/bill/restart", Q{{"billNo", "B1"}}, {}, 65});
    refused("restart, no bill", [](HttpMgr* h) { return h->postBillRestart("0000"); });
    sent("limit date time", [](HttpMgr* h) { return h->postBillGetlimitDateTime(T); },
         {"POST", "/orvessa/bill/getlimitDateTime", Q{}, TB, 66});
    refused("limit date time without token", [](HttpMgr* h) { return h->postBillGetlimitDateTime(""); });
    sent("limit date adopt", [](HttpMgr* h) { return h->postBillLimitDateAdopt(T); },
         {"POST", "/orvessa/bill/limitDateAdopt", Q{}, TB, 67});
    refused("limit date adopt without token", [](HttpMgr* h) { return h->postBillLimitDateAdopt(""); });
    sent("down return", [](HttpMgr* h) { return h->postBillDownReturn("B1"); },
         {"POST", "/orvessa/bill/down_return", Q{{"billNo", "B1"}}, {}, 68});
    refused("down return, no bill", [](HttpMgr* h) { return h->postBillDownReturn("0000"); });
    sent("restart status", [](HttpMgr* h) { return h->postBillRestartStatus("B1"); },
         {"POST", "/orvessa/bill/restart-status", Q{{"billNo", "B1"}}, {}, 69});
    refused("restart status, empty bill", [](HttpMgr* h) { return h->postBillRestartStatus(""); });
    // Here the token comes last, after the paging values. All three are strings, so a call in
    // token-first order would compile and send the wrong values.
    sent("use bill", [](HttpMgr* h) { return h->getBillUseBill("2", "10", T); },
         {"GET", "/orvessa/bill/use_bill", Q{{"page", "2"}, {"pageSize", "10"}}, TB, 70});
    sent("use bill with empty page", [](HttpMgr* h) { return h->getBillUseBill("", "10", T); },
         {"GET", "/orvessa/bill/use_bill", Q{{"page", ""}, {"pageSize", "10"}}, TB, 70});
    refused("use bill without token", [](HttpMgr* h) { return h->getBillUseBill("1", "10", ""); });
    sent("bill flows", [](HttpMgr* h) { return h->getBillFlows("1", "10", T); },
         {"GET", "/orvessa/bill/bill_flows", Q{{"page", "1"}, {"pageSize", "10"}}, TB, 71});
    refused("bill flows without token", [](HttpMgr* h) { return h->getBillFlows("1", "10", ""); });
}

// A value with query delimiters, a space, a plus and non-ASCII text fills its
// own key only and arrives unchanged.
void TestBuilders::valuesArriveWholeAndEncoded()
{
    auto& service = m_fixture.service();
    HttpMgr* http = HttpMgr::instance();
    // The spy must be connected before the call, or a reply signal could be missed.
    QSignalSpy replies(http, &HttpMgr::handleMessage);
    // Drops requests left by earlier tests, so that first() below is the one sent here.
    service.clearRequests();
    // Unencoded, & would end the value, = and + could be read as syntax, and # would start a
    // fragment and cut off the rest of the query.
    const QString tricky = QStringLiteral("a&b=c+d #中");
    // "%2" looks like the start of an escape and tests the percent sign itself. A builder that
    // sends its request returns 0.
    QCOMPARE(http->postBillSufficient(T, tricky, "%2", "1"), 0);
    QTRY_COMPARE(replies.count(), 1);
    const standin::Request r = service.requests().first();
    // An unescaped & in the first value would show here as an extra key.
    QCOMPARE(r.queryKeys(), (QStringList{"userId", "productId", "useType"}));
    QCOMPARE(r.queryValue("userId"), tricky);
    // The percent sign has to be escaped as %25, which makes "%2" travel as %252 and come back as
    // two characters.
    QCOMPARE(r.queryValue("productId"), QStringLiteral("%2"));
    // Only unreserved characters travel bare.
    QCOMPARE(r.rawQuery, QByteArray("userId=a%26b%3Dc%2Bd%20%23%E4%B8%AD&productId=%252&useType=1"));
}

QTEST_MAIN(TestBuilders)
#include "test_builders.moc"
