// The shared reply codes by the state of the phone log-in and profile
// dialogs, and the zone-detail, discount-bill, discount cut-begin and
// game-detail replies, which hand their failures to them; replies delivered
// as the dispatcher delivers them, pictures fetched from the stand-in.
#include "StandIn.h"
#include "core/AsynMgr.h"
#include "core/StatusMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/vip/viprulesInfo.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "ui_vip_rules_info.h"

#include "RecordingWindow.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

namespace {

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds the envelope of a good reply around any JSON value. Its message is "ok", so a success
// that strays into the reply codes shows up as "ok" in window->messages.
QByteArray success(const QJsonValue& data)
{
    return json(QJsonObject{{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}});
}

// Builds a refusal without a data key, so a handler has nothing but the code and the message to go
// by.
QByteArray fail(int code, const QString& message)
{
    return json(QJsonObject{{"status", "fail"}, {"code", code}, {"message", message}});
}

// Where a code's words ended up: "page" (the message page), "phone" or
// "profile" (that dialog's error labels), "-" (nowhere); "+out" when the
// user was logged out and the phone log-in asked for.
struct Outcome
{
    // Several places are joined with "+", so words told twice read as "phone+page" and match no
    // expected row. The "+out" suffix exists in the expected rows alone; outcome() keeps the
    // log-out apart in loggedOut.
    QString where;
    // Holds the words of the last place looked at: the page overrides the profile dialog, which
    // overrides the phone dialog.
    QString text;
    bool loggedOut = false;
};

} // namespace

// One window serves all cases. init() runs before each data row and puts the shared state back,
// and the cases then feed bytes through reply() or call handleReplyCode() directly and compare
// what the window, its dialogs and the AsynMgr singleton hold afterwards.
class TestBrevantaReplyCodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void codesByDialogState_data();
    void codesByDialogState();

    void failedRepliesReachTheReplyCodesOnce_data();
    void failedRepliesReachTheReplyCodesOnce();
    void zoneDetailFillsItsHolder();
    void discountBill_data();
    void discountBill();
    void discountCutBeginStoresTheBill();

private:
    // Calls the receiving slot directly, so whatever the window does in that call is done when
    // this returns. Requests it sets off, such as pictures, are answered later and have to be
    // waited for.
    void reply(qob::MessageCatetory category, const QByteArray& bytes)
    {
        window->on_receiveUrlData(category, bytes);
    }
    // Needs an existing phone dialog, since the pointer is followed unchecked. setDialogs() and
    // outcome() test it first.
    QList<QLabel*> phoneLabels() const
    {
        return {window->phoneLoginDialog->findChild<QLabel*>("label_error"),
                window->phoneLoginDialog->findChild<QLabel*>("label_error_2")};
    }
    // The same precondition holds here for the profile dialog.
    QList<QLabel*> profileLabels() const
    {
        return {window->profileDialog->ui->label_error, window->profileDialog->ui->label_error_2};
    }
    void setDialogs(const QString& state);
    Outcome outcome() const;

    testsupport::ServiceFixture fixture;
    std::unique_ptr<testsupport::RecordingWindow> window;
};

void TestBrevantaReplyCodes::initTestCase()
{
    platform::installFontSubstitutions();
    // A failure here makes Qt Test skip the test functions, so none of them meets a window that
    // was not built.
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    window = std::make_unique<testsupport::RecordingWindow>();
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(fixture.settle());
}

// Runs before every row, not just every function. A row for code -1 ends logged out, and the next
// row must start logged in again.
void TestBrevantaReplyCodes::init()
{
    auto* state = qob::AsynMgr::instance();
    state->setNetworkOnline(true);
    state->setLoggedIn(true);
    // failedRepliesReachTheReplyCodesOnce and discountBill switch this on, and it lives in a
    // singleton that outlasts them.
    state->setDiscountConnect(false);
    window->messages.clear();
    // A count rather than a flag, because outcome() accepts a log-out only when the phone log-in
    // was asked for exactly once.
    window->phoneLoginShown = 0;
    fixture.service().clearScripts();
    QVERIFY(fixture.settle());
}

// "none", "phone shown", "phone hidden", "profile shown", "profile hidden",
// "phone hidden, profile shown": the dialogs as they stand when the code comes.
void TestBrevantaReplyCodes::setDialogs(const QString& state)
{
    delete window->phoneLoginDialog;
    window->phoneLoginDialog = nullptr;
    delete window->profileDialog;
    // The two conditions are independent, so one state can build both dialogs. "phone hidden,
    // profile shown" starts with "phone", is not equal to "phone shown" and ends with "profile
    // shown": the phone dialog is made and hidden, the profile dialog made and shown.
    if (state.startsWith(QLatin1String("phone"))) {
        // The qualified call goes past the recording override to the window's own code. A real
        // dialog is made, and phoneLoginShown stays 0 for the code under test to count.
        window->Brevanta::showPhoneLoginDialog();
        window->phoneLoginDialog->setVisible(state == QLatin1String("phone shown"));
    }
    if (state.contains(QLatin1String("profile"))) {
        window->show_on_viprulesbt2();
        window->profileDialog->setVisible(state.endsWith(QLatin1String("profile shown")));
    }
    // Texts the dialogs start with would be taken for the code's words, since outcome() reads any
    // non-empty label as touched. Hiding the labels as well shows whether the code makes them
    // visible again.
    const QList<QLabel*> labels = (window->phoneLoginDialog ? phoneLabels() : QList<QLabel*>())
                                  + (window->profileDialog ? profileLabels() : QList<QLabel*>());
    for (QLabel* label : labels) {
        label->clear();
        label->hide();
    }
}

Outcome TestBrevantaReplyCodes::outcome() const
{
    Outcome seen;
    QStringList places;
    // Leaves early only when both labels are empty. With words in one label alone the place
    // becomes "phone+(labels differ)", which no row expects.
    auto labelsSay = [&](const QList<QLabel*>& labels, const char* place) {
        // Both labels of a dialog carry the words and are shown, or neither is touched.
        if (labels.at(0)->text().isEmpty() && labels.at(1)->text().isEmpty())
            return;
        places << QLatin1String(place);
        seen.text = labels.at(0)->text();
        // isHidden() asks about the label itself, while isVisible() would also be false for a
        // shown label inside a hidden dialog. Code 40031 writes into a hidden phone dialog, so the
        // difference matters.
        if (labels.at(1)->text() != seen.text || labels.at(0)->isHidden() || labels.at(1)->isHidden())
            places << QStringLiteral("(labels differ)");
    };
    if (window->phoneLoginDialog)
        labelsSay(phoneLabels(), "phone");
    if (window->profileDialog)
        labelsSay(profileLabels(), "profile");
    if (!window->messages.isEmpty()) {
        // The page is looked at last and takes over the text. Two messages would join to "a|b" and
        // fail the comparison with the single expected one.
        places << QStringLiteral("page");
        seen.text = window->messages.join('|');
    }
    seen.where = places.isEmpty() ? QStringLiteral("-") : places.join('+');
    // Both halves must hold. A user logged out without the log-in being asked for counts as not
    // logged out here, and the closing checks of codesByDialogState then catch the half-done case.
    seen.loggedOut = !qob::AsynMgr::instance()->isLoggedIn() && window->phoneLoginShown == 1;
    return seen;
}

// Crosses nine codes with six dialog states into 54 rows, each named after its code and state.
void TestBrevantaReplyCodes::codesByDialogState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loggedOut");

    // The order here is the order of each outcomes list below. Codes -1 and -2 log the user out
    // unless the phone log-in is on screen. For 40001, 40010 and 40030 an existing phone dialog
    // decides before the profile dialog does, so a hidden phone dialog swallows the words even
    // with the profile shown. 40031 speaks through the phone dialog, shown or hidden, and is
    // silent without one.
    const QStringList states{"none",          "phone shown",    "phone hidden",
                             "profile shown", "profile hidden", "phone hidden, profile shown"};
    // Per code, what each state above gives: where the words go, "+out" when
    // the user is logged out too.
    const struct
    {
        int code;
        // Needs one entry per state, since the loop below indexes it by the state's position.
        QStringList outcomes;
        const char* fixedText; // the code's own words; none: the service's message
    } rows[] = {
        {-1, {"page+out", "-", "page+out", "page+out", "page+out", "page+out"}, nullptr},
        {-2, {"page+out", "-", "page+out", "page+out", "page+out", "page+out"}, nullptr},
        {-3, {"page", "page", "page", "page", "page", "page"}, nullptr},
        {0, {"page", "page", "page", "page", "page", "page"}, nullptr},
        {40000, {"page", "page", "page", "page", "page", "page"}, nullptr},
        {40001, {"page", "phone", "-", "profile", "-", "-"}, nullptr},
        {40010, {"page", "phone", "-", "profile", "-", "-"}, nullptr},
        {40030, {"page", "phone", "-", "profile", "-", "-"}, nullptr},
        {40031, {"-", "phone", "phone", "-", "-", "phone"}, "此账号正在登录, 如不是本人连接请联系客服处理!"},
    };
    for (const auto& row : rows) {
        for (int i = 0; i < states.size(); ++i) {
            QString where = row.outcomes.at(i);
            // Read before the suffix is cut off, or the log-out would be lost: "page+out" gives
            // out = true and where = "page".
            const bool out = where.endsWith(QLatin1String("+out"));
            where.remove(QStringLiteral("+out"));
            // Nowhere means no words either. Otherwise the code's fixed words are expected, or the
            // same message that codesByDialogState passes in, such as "服务说40001" for 40001.
            const QString text = where == QLatin1String("-") ? QString()
                                 : row.fixedText             ? QString::fromUtf8(row.fixedText)
                                                             : QStringLiteral("服务说%1").arg(row.code);
            QTest::addRow("%d, %s", row.code, qPrintable(states.at(i)))
                << states.at(i) << row.code << where << text << out;
        }
    }
}

void TestBrevantaReplyCodes::codesByDialogState()
{
    QFETCH(QString, state);
    QFETCH(int, code);
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(bool, loggedOut);

    setDialogs(state);
    window->handleReplyCode(code, QStringLiteral("服务说%1").arg(code));
    const Outcome seen = outcome();
    QCOMPARE(seen.where, where);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.loggedOut, loggedOut);
    // A false loggedOut may also mean half a log-out, so both halves are checked separately here.
    if (!loggedOut) {
        QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
        QCOMPARE(window->phoneLoginShown, 0);
    }
}

// Gives eight rows: a failure and a success for each of the four reply categories that pass their
// failures on.
void TestBrevantaReplyCodes::failedRepliesReachTheReplyCodesOnce_data()
{
    QTest::addColumn<qob::MessageCatetory>("category");
    QTest::addColumn<bool>("failed");
    for (qob::MessageCatetory category : {qob::MsgProductDetail, qob::MsgProductDiscountBill,
                                          qob::MsgBillDiscountCutBegin, qob::MsgGameDetail}) {
        QTest::addRow("%d fail", int(category)) << category << true;
        QTest::addRow("%d success", int(category)) << category << false;
    }
}

void TestBrevantaReplyCodes::failedRepliesReachTheReplyCodesOnce()
{
    QFETCH(qob::MessageCatetory, category);
    QFETCH(bool, failed);
    // With no dialog in the way the words can only land on the message page, which the window
    // records.
    setDialogs(QStringLiteral("none"));
    // A discount-period connection must not turn a failure into the period's end.
    qob::AsynMgr::instance()->setDiscountConnect(true);
    // The code and the message differ per category, so a message left over from another category
    // cannot satisfy the comparison. A category numbered 12 would give 45012.
    const int code = 45000 + category;
    const QString message = QStringLiteral("第%1类出错").arg(category);
    // The success carries a price and a time because the discount connection is on: a discount
    // bill without data would bring up the message that the period is over, as discountBill shows.
    reply(category, failed
                        ? fail(code, message)
                        : success(QJsonObject{{"id", 9000 + category}, {"price", 1}, {"availableTime", 2}}));
    // The reply codes tell an unknown code's message, once.
    QCOMPARE(window->messages, failed ? QStringList{message} : QStringList{});
    QVERIFY(qob::AsynMgr::instance()->isLoggedIn());
}

// Sends several details of zones one after the other. Each step relies on what the one before left
// in the holders, so their order matters.
void TestBrevantaReplyCodes::zoneDetailFillsItsHolder()
{
    auto* state = qob::AsynMgr::instance();
    const QString origin = fixture.service().origin();
    // The service has three picture files for six uses. The zone parameter tells the requests
    // apart: picture(1, "index") asks for /banners/1.png?zone=index.
    auto picture = [&origin](int n, const char* zone) {
        return QStringLiteral("%1/banners/%2.png?zone=%3").arg(origin).arg(n).arg(QLatin1String(zone));
    };
    auto banners = [](const QStringList& urls) {
        QJsonArray list;
        for (const QString& url : urls)
            list.append(QJsonObject{{"bannerUrl", url}});
        return list;
    };
    // The holder's labels are bound by nothing in the client; bound here, they
    // show what the reply gave it.
    qob::StatusMgr* holder = state->statusMgr(QStringLiteral("7041"));
    QLabel title;
    QLabel pageAndDescription; // one label takes texts 2 and 3: the last given shows
    holder->bindLabel1(&title);
    holder->bindLabels2And3(&pageAndDescription);

    reply(qob::MsgProductDetail,
          success(QJsonObject{{"id", 7041},
                              {"type", 1},
                              {"title", "尊享配置区"},
                              {"description", "RTX 4090 旗舰体验"},
                              {"pageUrl", "https://www.lumora.example/zone/7041"},
                              {"indexUrl", picture(1, "index")},
                              {"indexChargingUrl", picture(2, "charging")},
                              {"banner1List", banners({picture(3, "b1")})},
                              {"banner2List", banners({picture(1, "b2")})},
                              {"banner3List", banners({picture(2, "b3a"), picture(3, "b3b")})}}));
    QCOMPARE(title.text(), QStringLiteral("尊享配置区"));
    // The description is given to the same label first and the page address after it, so the
    // address is what remains.
    QCOMPARE(pageAndDescription.text(), QStringLiteral("https://www.lumora.example/zone/7041"));
    QVERIFY(window->messages.isEmpty());

    // Collects the tags over all three paths and sorts them, because the pictures may arrive in
    // any order. A picture fetched twice appears twice and fails the comparison.
    auto zonesFetched = [this] {
        QStringList zones;
        for (const QByteArray path : {"/banners/1.png", "/banners/2.png", "/banners/3.png"})
            for (const standin::Request& request : fixture.service().requestsFor(path))
                zones << request.queryValue("zone");
        zones.sort();
        return zones;
    };
    // The expected tags must be written in sorted order to match. The parentheses keep the commas
    // of the braced list from splitting the macro's arguments.
    QTRY_COMPARE_WITH_TIMEOUT(zonesFetched(), (QStringList{"b1", "b2", "b3a", "b3b", "charging", "index"}),
                              30000);
    // Arrived through the window's picture road, the pictures stay with the
    // holder: the next detail of the zone fetches none of its pictures again.
    // They reach the holder once stored.
    QTRY_VERIFY_WITH_TIMEOUT(qob::HttpMgr::instance()->hasNoPending(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(qob::picturesBeingStored(), 0, 30000);
    // Forgets the six fetches above, so that the list read after the second detail holds new
    // requests only.
    fixture.service().clearRequests();
    // Every address carries a new tag, so a repeated fetch would be seen under its "-again" name.
    // The new title shows that the reply was nonetheless taken in.
    reply(qob::MsgProductDetail, success(QJsonObject{{"id", 7041},
                                                     {"title", "尊享配置区 新"},
                                                     {"indexUrl", picture(1, "index-again")},
                                                     {"indexChargingUrl", picture(2, "charging-again")},
                                                     {"banner1List", banners({picture(3, "b1-again")})},
                                                     {"banner2List", banners({picture(3, "b2-again")})},
                                                     {"banner3List", banners({picture(3, "b3-again")})}}));
    QCOMPARE(title.text(), QStringLiteral("尊享配置区 新"));
    // Must come before the list is read: an empty list straight after the reply might only mean
    // that a request had not arrived yet.
    QVERIFY(fixture.marker());
    QCOMPARE(zonesFetched(), QStringList{});

    // A detail that names no product fills no holder and fetches nothing.
    const int holders = state->findChildren<qob::StatusMgr*>().size();
    reply(qob::MsgProductDetail,
          success(QJsonObject{{"title", "无名"}, {"indexUrl", picture(1, "nameless")}}));
    // An id sent as text counts as no id: "7042" makes no holder, while the number 7043 further
    // down does.
    reply(qob::MsgProductDetail,
          success(QJsonObject{{"id", "7042"}, {"indexUrl", picture(1, "id-as-text")}}));
    QCOMPARE(state->findChildren<qob::StatusMgr*>().size(), holders);
    QVERIFY(fixture.marker());
    QCOMPARE(zonesFetched(), QStringList{});

    // A zone seen for the first time gets a holder of its own.
    reply(qob::MsgProductDetail, success(QJsonObject{{"id", 7043}}));
    QCOMPARE(state->findChildren<qob::StatusMgr*>().size(), holders + 1);
    bool named = false;
    // The count alone would also accept a holder made under another name.
    for (qob::StatusMgr* each : state->findChildren<qob::StatusMgr*>())
        named = named || each->name() == QLatin1String("7043");
    QVERIFY(named);
}

// The period is over when a discount connection gets a success whose data is missing, null, an
// empty object or an empty text. In those rows the stored figures stay; in the others they are
// overwritten, with an empty text where the reply has no usable value.
void TestBrevantaReplyCodes::discountBill_data()
{
    QTest::addColumn<bool>("discountConnect");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("periodOver");
    QTest::addColumn<QString>("availableTime");
    QTest::addColumn<QString>("price");

    // Written out by hand because success() puts a data key into every reply and this row needs
    // one without.
    const QByteArray noData = R"({"status":"success","code":200,"message":"ok"})";
    const QByteArray nullData = R"({"status":"success","code":200,"message":"ok","data":null})";
    const QByteArray emptyData = R"({"status":"success","code":200,"message":"ok","data":{}})";
    const QByteArray emptyText = R"({"status":"success","code":200,"message":"ok","data":""})";
    const QByteArray figures = success(QJsonObject{{"availableTime", 480}, {"price", 4}});
    QTest::newRow("period connect, no data") << true << noData << true << "kept"
                                             << "kept";
    QTest::newRow("period connect, null data") << true << nullData << true << "kept"
                                               << "kept";
    QTest::newRow("period connect, empty data") << true << emptyData << true << "kept"
                                                << "kept";
    QTest::newRow("period connect, empty text") << true << emptyText << true << "kept"
                                                << "kept";
    QTest::newRow("period connect, figures") << true << figures << false << "480"
                                             << "4";
    QTest::newRow("other connect, figures") << false << figures << false << "480"
                                            << "4";
    // Without the discount connection, missing data is no sign of the period's end: no message is
    // told, and both figures become empty instead of staying "kept".
    QTest::newRow("other connect, no data") << false << noData << false << ""
                                            << "";
    // Text is taken as it is and a number is turned into text, so "120" stays "120" and 3.5
    // becomes "3.5".
    QTest::newRow("figures with cents and as text")
        << true << success(QJsonObject{{"availableTime", "120"}, {"price", 3.5}}) << false << "120"
        << "3.5";
    // A boolean is neither text nor number and leaves the time empty, while the price beside it is
    // still read.
    QTest::newRow("figures of other types")
        << true << success(QJsonObject{{"availableTime", true}, {"price", 1}}) << false << ""
        << "1";
}

void TestBrevantaReplyCodes::discountBill()
{
    QFETCH(bool, discountConnect);
    QFETCH(QByteArray, body);
    QFETCH(bool, periodOver);
    QFETCH(QString, availableTime);
    QFETCH(QString, price);
    qob::AsynMgr::instance()->setDiscountConnect(discountConnect);
    // A marker no reply contains, which tells a figure left alone from one overwritten with an
    // empty text.
    window->userInfo["availableTime"] = QStringLiteral("kept");
    window->userInfo["price"] = QStringLiteral("kept");
    reply(qob::MsgProductDiscountBill, body);
    // Nothing else: the reply codes would tell the reply's "ok".
    QCOMPARE(window->messages, periodOver ? QStringList{"很抱歉，优惠时段已过!"} : QStringList{});
    QCOMPARE(window->userInfo.value("availableTime"), availableTime);
    QCOMPARE(window->userInfo.value("price"), price);
}

// A success replaces all four figures of the bill, which the singleton keeps as text.
void TestBrevantaReplyCodes::discountCutBeginStoresTheBill()
{
    auto* state = qob::AsynMgr::instance();
    // None of these starting values equals an expected one, so a figure the reply failed to set is
    // noticed.
    state->setBillNo(QStringLiteral("B-before"));
    state->setBillingDuration(QStringLiteral("1"));
    state->setCost(QStringLiteral("1"));
    state->setBalance(QStringLiteral("1"));
    reply(qob::MsgBillDiscountCutBegin,
          success(QJsonObject{
              {"billNo", "B-cut-61"}, {"billingDuration", 36}, {"cost", 4.5}, {"balance", 95.5}}));
    QCOMPARE(state->billNo(), QStringLiteral("B-cut-61"));
    QCOMPARE(state->billingDuration(), QStringLiteral("36"));
    QCOMPARE(state->cost(), QStringLiteral("4.5"));
    QCOMPARE(state->balance(), QStringLiteral("95.5"));

    // Neither a failure nor a reply that says neither leaves a trace in the bill.
    reply(qob::MsgBillDiscountCutBegin, fail(50003, QStringLiteral("计费失败")));
    reply(qob::MsgBillDiscountCutBegin, R"({"data":{"billNo":"B-no-status","cost":9}})");
    QCOMPARE(state->billNo(), QStringLiteral("B-cut-61"));
    QCOMPARE(state->cost(), QStringLiteral("4.5"));
    // One message for two replies: the failure is told, and the reply without a status passes in
    // silence.
    QCOMPARE(window->messages, QStringList{"计费失败"});
}

// The Q_OBJECT class lives in this .cpp, so the generated .moc has to be included below for its
// slots to be found.
QTEST_MAIN(TestBrevantaReplyCodes)
#include "test_brevanta_replycodes.moc"
