// The cloud-desktop gateway chain against a stand-in gateway (HTTPS JSON):
// log-in, VM list, one VM log-in per listed VM, and one start of a recording
// stand-in for the cloud-desktop client per VM log-in reply.
#include "TestSupport.h"

#include "net/HttpMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <functional>

using namespace testsupport;
using qob::HttpMgr;

namespace {

const QByteArray kLogin = "/services/api/auth/login";
const QByteArray kVmList = "/services/api/desktop/getVmList";
const QByteArray kLoginVm = "/services/api/desktop/loginVm";
const QString kAccount = QStringLiteral("vm-operator");
const QString kPassword = QStringLiteral("Pw#9xQ!2zk"); // 10 characters, as the gateway's

// A body that is not a JSON object gives an empty object, so later value() lookups return empty
// strings and the comparisons fail instead of crashing.
QJsonObject bodyOf(const standin::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// dgId and dgName are derived from the sid, so a kept value shows which VM it came from: "s-3"
// gives "组-s-3".
QJsonObject vm(const QString& sid, const QString& name, const QString& domain, const QString& farm)
{
    return {{"sid", sid},   {"dgId", "dg-" + sid}, {"dgName", "组-" + sid},
            {"name", name}, {"vmDomain", domain},  {"farmId", farm}};
}

// The address the chain builds, taken apart: the part after "hwcloud://localhost/"
// reads as a query of its own.
QUrlQuery addressQuery(const QString& address)
{
    const QString prefix = QStringLiteral("hwcloud://localhost/");
    // An address with another prefix gives an empty query, so the callers' check of the item count
    // fails.
    return QUrlQuery(address.startsWith(prefix) ? address.mid(prefix.size()) : QString());
}

} // namespace

class TestGateway : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void chainLogsIntoEveryVm();
    void vmList_data();
    void vmList();
    void loginWithoutTokenStops();
    void transportErrorStopsChain();
    void builders_data();
    void builders();
    void addressEncodesValues_data();
    void addressEncodesValues();

private:
    // Refers into m_fixture; origin() and port() are read only after initTestCase() has started
    // the fixture.
    standin::StandIn& gateway() { return m_fixture.service(); }
    QStringList recordedStarts() const;
    // Until every request of the chain has been answered and handled.
    bool chainSettled();

    ServiceFixture m_fixture;
    QTemporaryDir m_dir;
    QString m_recordFile;
};

void TestGateway::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    QVERIFY(m_dir.isValid());
    HttpMgr::setGatewayOriginForTesting(gateway().origin());
    HttpMgr::setCloudClientProgramForTesting(QStringLiteral(CLOUDCLIENT_STANDIN));
    m_recordFile = m_dir.filePath("starts.txt");
    // A started client inherits this environment, so it learns where to record without an extra
    // argument, which would upset the check for exactly one argument.
    qputenv("LUMORA_CLOUDCLIENT_RECORD", QFile::encodeName(m_recordFile));

    // The gateway answers each VM log-in with tickets of that VM.
    connect(&gateway(), &standin::StandIn::requestReceived, this, [this](const standin::Request& request) {
        // Connected once for the whole run, so the tests script replies for log-in and list only;
        // clearScripts() in init() leaves this connection alone.
        if (request.path != kLoginVm)
            return;
        const QString sid = bodyOf(request).value("sId").toString();
        // The reply is built from the sId of this very request, so a ticket identifies its VM
        // later: "s-1" gets "LT+s-1" and "AT/s-1". The "+" and "/" also test the encoding of the
        // address.
        gateway().scriptOnce(kLoginVm, standin::Reply::raw(json({{"loginTicket", "LT+" + sid},
                                                                 {"addressTicket", "AT/" + sid}}),
                                                           "application/json"));
    });
}

void TestGateway::init()
{
    gateway().clearScripts();
    gateway().clearRequests();
    QFile::remove(m_recordFile);
    // HttpMgr is a single instance, so values kept by an earlier test would survive.
    // loginWithoutTokenStops() needs an empty map to prove that its own log-in stored the tokenId
    // entry.
    HttpMgr::instance()->gatewayValues.clear();
    // Restores the account that rows of vmList() replace or leave empty.
    HttpMgr::instance()->setGatewayAccount(kAccount, kPassword);
}

// Each start is one line in the record file. A missing file counts as no start, which is the
// normal state after init() and lets the tests poll before the first client has written.
QStringList TestGateway::recordedStarts() const
{
    QFile file(m_recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Covers HTTP requests only. The clients run as processes of their own and may write their line
// later, so recordedStarts() is polled separately.
bool TestGateway::chainSettled()
{
    return HttpMgr::instance()->hasNoPending();
}

void TestGateway::chainLogsIntoEveryVm()
{
    // The names and farms hold a space, "&", "=" and Chinese characters, so a value copied into
    // the address without encoding would split a key or change on the way back.
    const QJsonArray vms{vm("s-1", "桌面一", "corp.example", "farm 1"),
                         vm("s-2", "desk&two", "corp.example", "farm=2"),
                         vm("s-3", "desk-3", "lab.example", "f3")};
    gateway().script(kLogin, standin::Reply::raw(json({{"tokenId", "TOKEN-xyz"}}), "application/json"));
    gateway().script(kVmList, standin::Reply::raw(json({{"vms", vms}}), "application/json"));
    // Has to exist before the first post, so that the check at the end of the test sees the
    // messages of the whole chain.
    MessageCapture capture;

    QCOMPARE(HttpMgr::instance()->postGatewayAuthLogin("gw-user", "gw-secret"), 0);
    // Three waits, one for each stage: the VM log-ins arrive, their replies are handled, and the
    // started processes write their lines. The last gets 15 seconds because process start-up is
    // slower than a local request.
    QTRY_COMPARE(gateway().requestsFor(kLoginVm).size(), 3);
    QTRY_VERIFY(chainSettled());
    QTRY_COMPARE_WITH_TIMEOUT(recordedStarts().size(), 3, 15000);

    // Requests: JSON bodies, no token header.
    const standin::Request login = gateway().requestsFor(kLogin).value(0);
    QCOMPARE(login.verb, QByteArray("POST"));
    QCOMPARE(login.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(!login.hasHeader("token"));
    // Compares the whole object, so an additional member fails as well as a missing one.
    QCOMPARE(bodyOf(login), (QJsonObject{{"username", "gw-user"}, {"password", "gw-secret"}}));
    QCOMPARE(gateway().requestsFor(kVmList).size(), 1);
    QCOMPARE(bodyOf(gateway().requestsFor(kVmList).value(0)), (QJsonObject{{"tokenId", "TOKEN-xyz"}}));

    const QList<standin::Request> vmLogins = gateway().requestsFor(kLoginVm);
    QStringList sids;
    for (const standin::Request& r : vmLogins) {
        QVERIFY(!r.hasHeader("token"));
        const QJsonObject body = bodyOf(r);
        QCOMPARE(body.value("tokenId").toString(), QString("TOKEN-xyz"));
        sids << body.value("sId").toString();
        const QJsonObject user = body.value("userInfo").toObject();
        QCOMPARE(user.value("userName").toString(), kAccount);
        // The password travels as the Base64 form of its local 8-bit bytes; the next check makes
        // sure the plain text appears nowhere in the body.
        QCOMPARE(user.value("passWord").toString(), QString::fromLatin1(kPassword.toLocal8Bit().toBase64()));
        QVERIFY(!r.body.contains(kPassword.toUtf8()));
    }
    sids.sort();
    QCOMPARE(sids, (QStringList{"s-1", "s-2", "s-3"}));

    // After the loop the kept values are the last VM's.
    auto& kept = HttpMgr::instance()->gatewayValues;
    QCOMPARE(kept["tokenId"], QString("TOKEN-xyz"));
    // A start that took its name or farm from these shared values would carry the data of s-3 for
    // s-1 and s-2 too. The comparisons with each VM's own entry below would catch that.
    QCOMPARE(kept["sid"], QString("s-3"));
    QCOMPARE(kept["dgName"], QString("组-s-3"));
    QCOMPARE(kept["farmId"], QString("f3"));

    // One start per VM log-in reply, in the program's own folder, each with
    // the tickets of its reply and the name, domain and farm of its own VM.
    const QString folder = QFileInfo(QStringLiteral(CLOUDCLIENT_STANDIN)).absolutePath();
    QMap<QString, QJsonObject> bySid;
    for (const QJsonValue& v : vms)
        bySid.insert(v.toObject().value("sid").toString(), v.toObject());
    QSet<QString> started;
    for (const QString& line : recordedStarts()) {
        const QStringList fields = line.split('\t');
        QCOMPARE(fields.size(), 2); // the folder and exactly one argument
        QCOMPARE(fields[0], folder);
        const QString& address = fields[1];
        QVERIFY2(address.startsWith("hwcloud://localhost/useGw=1&loginTicket="), qPrintable(address));
        const QUrlQuery q = addressQuery(address);
        // An unencoded "&" in "desk&two" would cut the name short and add a tenth item.
        QCOMPARE(q.queryItems().size(), 9);
        // Lines can be written in any order, so the ticket tells which VM a start belongs to.
        // Dropping the three characters "LT+" turns "LT+s-2" into "s-2".
        const QString sid = q.queryItemValue("loginTicket", QUrl::FullyDecoded).mid(3);
        QVERIFY2(bySid.contains(sid), qPrintable(address));
        const QJsonObject expected = bySid.value(sid);
        QCOMPARE(q.queryItemValue("useGw"), QString("1"));
        QCOMPARE(q.queryItemValue("loginTicket", QUrl::FullyDecoded), "LT+" + sid);
        QCOMPARE(q.queryItemValue("addressTicket", QUrl::FullyDecoded), "AT/" + sid);
        QCOMPARE(q.queryItemValue("gwIp"), QString("127.0.0.1"));
        QCOMPARE(q.queryItemValue("gwPort"), QString::number(gateway().port()));
        QCOMPARE(q.queryItemValue("vmName", QUrl::FullyDecoded), expected.value("name").toString());
        QCOMPARE(q.queryItemValue("domain", QUrl::FullyDecoded), expected.value("vmDomain").toString());
        QCOMPARE(q.queryItemValue("farmId", QUrl::FullyDecoded), expected.value("farmId").toString());
        // gwIps is expected to repeat the farm id: for s-1 both farmId and gwIps hold "farm 1".
        QCOMPARE(q.queryItemValue("gwIps", QUrl::FullyDecoded), expected.value("farmId").toString());
        started.insert(sid);
    }
    // With three lines recorded, three different sids prove that each VM was started exactly once;
    // a repeated s-1 would leave the set at two.
    QCOMPARE(started.size(), 3);

    // Neither the password, nor its Base64 form, nor a ticket reaches the debug stream.
    const QString all = capture.messages().join('\n');
    for (const QString& secret : {kPassword, QString::fromLatin1(kPassword.toLocal8Bit().toBase64()),
                                  QString("gw-secret"), QString("TOKEN-xyz"), QString("LT+s-1")})
        QVERIFY2(!all.contains(secret), qPrintable(secret));
}

void TestGateway::vmList_data()
{
    QTest::addColumn<QByteArray>("listBody");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("sentSids"); // the VM log-ins, in order of sending

    const QByteArray three =
        json({{"vms", QJsonArray{vm("a", "A", "d", "1"), vm("b", "B", "d", "2"), vm("c", "C", "d", "3")}}});
    // This row and the next three yield no list elements, so the chain has to end after the list
    // request without a VM log-in.
    QTest::newRow("empty list") << json({{"vms", QJsonArray{}}}) << kAccount << kPassword << QStringList{};
    QTest::newRow("no vms member") << json({{"vm", QJsonArray{vm("a", "A", "d", "1")}}}) << kAccount
                                   << kPassword << QStringList{};
    QTest::newRow("vms not an array")
        << json({{"vms", vm("a", "A", "d", "1")}}) << kAccount << kPassword << QStringList{};
    QTest::newRow("not JSON") << QByteArray("<html/>") << kAccount << kPassword << QStringList{};
    // The refused element must not end the loop: "a" is sent, the object without a sid is skipped,
    // and "c" is still sent.
    QTest::newRow("element without sid refused") << json(
        {{"vms", QJsonArray{vm("a", "A", "d", "1"), QJsonObject{{"name", "B"}}, vm("c", "C", "d", "3")}}})
                                                 << kAccount << kPassword << QStringList{"a", "c"};
    // Unlike an object without a sid, the number 7 does lead to a log-in, with the sid still kept
    // from the element before it. The expected sids are therefore a, a, c.
    QTest::newRow("non-object element repeats the previous sid")
        << json({{"vms", QJsonArray{vm("a", "A", "d", "1"), 7, vm("c", "C", "d", "3")}}}) << kAccount
        << kPassword << QStringList{"a", "a", "c"};
    // The list holds three usable VMs, so the absence of log-ins can come only from the missing
    // account or password.
    QTest::newRow("no account: VM log-in refused") << three << QString() << QString() << QStringList{};
    QTest::newRow("no password: VM log-in refused") << three << kAccount << QString() << QStringList{};
}

void TestGateway::vmList()
{
    QFETCH(QByteArray, listBody);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QStringList, sentSids);
    HttpMgr::instance()->setGatewayAccount(account, password);
    gateway().script(kLogin, standin::Reply::raw(json({{"tokenId", "T1"}}), "application/json"));
    gateway().script(kVmList, standin::Reply::raw(listBody, "application/json"));

    // Starts the chain through the builder that sends no password; the steps after the log-in
    // reply are the same as in chainLogsIntoEveryVm().
    QCOMPARE(HttpMgr::instance()->postGatewayAuthLoginByName("gw-user"), 0);
    QTRY_COMPARE(gateway().requestsFor(kVmList).size(), 1);
    // The list's reply is released only after its step has sent its VM log-ins.
    QTRY_VERIFY(chainSettled());

    QStringList sids;
    for (const standin::Request& r : gateway().requestsFor(kLoginVm))
        sids << bodyOf(r).value("sId").toString();
    // Requests may overtake each other on parallel connections.
    QStringList sortedSent = sentSids;
    sortedSent.sort();
    sids.sort();
    QCOMPARE(sids, sortedSent);
    // Starts follow log-ins, not distinct VMs: the row with a, a, c expects three.
    QTRY_COMPARE_WITH_TIMEOUT(recordedStarts().size(), sentSids.size(), 15000);
}

void TestGateway::loginWithoutTokenStops()
{
    // The token is a number, and QJsonValue::toString() gives an empty string for it, so a reply
    // of the wrong type counts as having no token.
    gateway().script(kLogin, standin::Reply::raw(json({{"tokenId", 42}}), "application/json"));
    QCOMPARE(HttpMgr::instance()->postGatewayAuthLogin("u", "p"), 0);
    QTRY_COMPARE(gateway().requestsFor(kLogin).size(), 1);
    QTRY_VERIFY(chainSettled());
    // Checked before the lookup below, because operator[] inserts a missing key with an empty
    // value and would make that comparison pass either way.
    QVERIFY(HttpMgr::instance()->gatewayValues.count("tokenId"));
    QCOMPARE(HttpMgr::instance()->gatewayValues["tokenId"], QString());
    // Counts requests to every path, so neither a list request nor a VM log-in followed.
    QCOMPARE(gateway().requests().size(), 1);
}

void TestGateway::transportErrorStopsChain()
{
    gateway().script(kLogin, standin::Reply::raw(json({{"tokenId", "T1"}}), "application/json"));
    gateway().script(kVmList, standin::Reply::httpError(500));
    // Both spies have to be connected before the post, or an early signal would be missed.
    QSignalSpy errors(HttpMgr::instance(), &HttpMgr::errorMessage);
    QSignalSpy handled(HttpMgr::instance(), &HttpMgr::handleMessage);
    QCOMPARE(HttpMgr::instance()->postGatewayAuthLogin("u", "p"), 0);
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<qob::MessageCatetory>(), qob::MsgGatewayDesktopGetVmList);
    QTRY_VERIFY(chainSettled());
    // The log-in step succeeded here, so this also shows that a successful step inside the chain
    // emits no handleMessage.
    QCOMPARE(handled.count(), 0);
    QVERIFY(m_fixture.nothingSentTo(kLoginVm));
}

using Builder = std::function<int(HttpMgr*)>;
// Needed for Builder to be a test data column, and it must stand before the first use in
// addColumn<Builder>().
Q_DECLARE_METATYPE(Builder)

void TestGateway::builders_data()
{
    QTest::addColumn<Builder>("builder");
    QTest::addColumn<QByteArray>("path"); // empty: refused
    QTest::addColumn<QJsonObject>("body");

    // Taking a Builder parameter converts each lambda first. Streamed directly, a lambda would
    // have its own type, which does not match the column.
    auto row = [](const char* name, const Builder& b, const QByteArray& path, const QJsonObject& body) {
        QTest::newRow(name) << b << path << body;
    };
    row("log-in", [](HttpMgr* h) { return h->postGatewayAuthLogin("u", "p"); }, kLogin,
        {{"username", "u"}, {"password", "p"}});
    row("log-in without password", [](HttpMgr* h) { return h->postGatewayAuthLogin("u", ""); }, {}, {});
    row("log-in without name", [](HttpMgr* h) { return h->postGatewayAuthLogin("", "p"); }, {}, {});
    // A log-in without a password is accepted only through this builder; postGatewayAuthLogin()
    // with an empty password is refused in the row above.
    row("log-in by name", [](HttpMgr* h) { return h->postGatewayAuthLoginByName("u"); }, kLogin,
        {{"username", "u"}});
    row("log-in by empty name", [](HttpMgr* h) { return h->postGatewayAuthLoginByName(""); }, {}, {});
    row("list by query type", [](HttpMgr* h) { return h->postGatewayDesktopGetVmListByQueryType("T", "2"); },
        kVmList, {{"tokenId", "T"}, {"QueryType", "2"}});
    row("list without query type",
        [](HttpMgr* h) { return h->postGatewayDesktopGetVmListByQueryType("T", ""); }, {}, {});
    row("list without token", [](HttpMgr* h) { return h->postGatewayDesktopGetVmListByQueryType("", "2"); },
        {}, {});
    row("list", [](HttpMgr* h) { return h->postGatewayDesktopGetVmList("T"); }, kVmList, {{"tokenId", "T"}});
    row("list without token id", [](HttpMgr* h) { return h->postGatewayDesktopGetVmList(""); }, {}, {});
    // The password with Chinese characters makes the byte encoding matter. The expected value goes
    // through the same toLocal8Bit() call, so the row does not depend on the machine's locale.
    row("VM log-in", [](HttpMgr* h) { return h->postGatewayDesktopLoginVm("T", "S", "acc", "口令pw"); },
        kLoginVm,
        {{"tokenId", "T"},
         {"sId", "S"},
         {"userInfo",
          QJsonObject{{"userName", "acc"},
                      {"passWord", QString::fromLatin1(QString("口令pw").toLocal8Bit().toBase64())}}}});
    row("VM log-in without sid", [](HttpMgr* h) { return h->postGatewayDesktopLoginVm("T", "", "a", "p"); },
        {}, {});
    row("VM log-in without token", [](HttpMgr* h) { return h->postGatewayDesktopLoginVm("", "S", "a", "p"); },
        {}, {});
    row("VM log-in without user", [](HttpMgr* h) { return h->postGatewayDesktopLoginVm("T", "S", "", "p"); },
        {}, {});
    row("VM log-in without password",
        [](HttpMgr* h) { return h->postGatewayDesktopLoginVm("T", "S", "a", ""); }, {}, {});
}

void TestGateway::builders()
{
    QFETCH(Builder, builder);
    QFETCH(QByteArray, path);
    QFETCH(QJsonObject, body);
    // Replies that end the chain at once: no token, no list, tickets ignored.
    gateway().script(kLogin, standin::Reply::raw("{}", "application/json"));
    gateway().script(kVmList, standin::Reply::raw("{}", "application/json"));

    // A builder returns 0 when it has sent its request and 1 when it refuses its arguments.
    QCOMPARE(builder(HttpMgr::instance()), path.isEmpty() ? 1 : 0);
    // A marker sent afterwards proves a refusal silent.
    QCOMPARE(HttpMgr::instance()->postGatewayDesktopGetVmList("marker"), 0);
    QTRY_VERIFY(chainSettled());
    QList<standin::Request> requests = gateway().requests();
    // The VM log-in row is the one case with a start, since the handler connected in
    // initTestCase() answers it with tickets.
    QTRY_COMPARE(recordedStarts().size(), path == kLoginVm ? 1 : 0);
    // The marker accounts for one request. A refused builder adds none, an accepted one adds
    // exactly one.
    QCOMPARE(requests.size(), path.isEmpty() ? 1 : 2);
    if (path.isEmpty())
        return;
    // Searches by token, not position, because the marker may arrive first. Log-in bodies have no
    // tokenId, which reads as an empty string and so also differs from "marker".
    const auto sent = std::find_if(requests.begin(), requests.end(), [](const standin::Request& r) {
        return bodyOf(r).value("tokenId").toString() != "marker";
    });
    QVERIFY(sent != requests.end());
    QCOMPARE(sent->verb, QByteArray("POST"));
    QCOMPARE(sent->path, path);
    QVERIFY(!sent->hasQuery);
    QCOMPARE(bodyOf(*sent), body);
}

void TestGateway::addressEncodesValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "abc123";
    QTest::newRow("separators") << "a&b=c?d#e/f";
    // These look like the place markers of QString::arg(). A value holding them must come through
    // unchanged, not be filled with another value.
    QTest::newRow("marker look-alike") << "%7%1";
    QTest::newRow("spaces and quotes") << "a b\"c' d";
    QTest::newRow("chinese") << "云桌面";
    // The key still has to appear, with an empty value, or the count of nine items fails.
    QTest::newRow("empty") << "";
}

void TestGateway::addressEncodesValues()
{
    QFETCH(QString, value);
    // Seven fields fill the eight keys after useGw, as farmId and gwIps share a value. With one
    // value everywhere this test cannot tell fields apart; chainLogsIntoEveryVm() checks which
    // field feeds which key.
    HttpMgr::CloudDesktopAddress v{value, value, value, value, value, value, value};
    const QString address = HttpMgr::cloudDesktopAddress(v);
    // Nothing a value holds adds or breaks a key.
    const QUrlQuery q = addressQuery(address);
    const QStringList keys{"useGw",  "loginTicket", "addressTicket", "gwIp", "gwPort",
                           "vmName", "domain",      "farmId",        "gwIps"};
    // For "a&b=c?d#e/f" a raw "&" would start a new item at each use and push the count above
    // nine.
    QCOMPARE(q.queryItems().size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(q.queryItems().at(i).first, keys[i]);
        QCOMPARE(q.queryItemValue(keys[i], QUrl::FullyDecoded), i == 0 ? QString("1") : value);
    }
    // Allows the visible ASCII characters 33 to 126 except both quotes, so the address stays one
    // argument without quoting. "云", for example, has to appear as %E4%BA%91.
    for (const QChar c : address)
        QVERIFY2(c.unicode() > 32 && c.unicode() < 127 && c != '"' && c != '\'', qPrintable(address));
}

// Provides a QCoreApplication without a GUI; the network replies and the QTRY_ waits need its
// event loop.
QTEST_GUILESS_MAIN(TestGateway)
#include "test_gateway.moc"
