// The stand-in's story as the demo shows it adds up: the user's own
// invitation code is one the bind field takes; the month card gives the
// coins it promises, as the card's and not as a top-up; the VIP panel's
// discount is the level's in the VIP table; an exchange code gives its coins
// once; the zone whose nodes say they queue makes a machine wait; the game
// search keeps the games it names; the program on its own names a machine
// service that answers the heartbeat.
#include "AccountSession.h"
#include "session/TesselFrame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kToken = QStringLiteral("tok-story-1");
// What the account's records leave at the start.
const qint64 kStartBalance = 19920;
// The month card's rules promise 600 coins on purchase.
const qint64 kMonthCardCoins = 600;
// The queue of the premium zone: its places ahead at the first answer, one
// fewer at each poll.
const int kQueuePolls = 2;

} // namespace

class TestStandInStory : public QObject, private AccountSession
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void ownInviteCodeIsOneTheFieldTakes();
    void bindingAFriendsCode_data();
    void bindingAFriendsCode();
    void monthCardGivesItsCoinsAsTheCards_data();
    void monthCardGivesItsCoinsAsTheCards();
    void vipDiscountIsTheLevels_data();
    void vipDiscountIsTheLevels();
    void exchangeCodeGivesItsCoinsOnce();
    void exchangeCodesOfTheWrongForm_data();
    void exchangeCodesOfTheWrongForm();
    void queueingZoneMakesTheMachineWait_data();
    void queueingZoneMakesTheMachineWait();
    void cancelledQueueStartsAgain();
    void gameSearchKeepsWhatItNames_data();
    void gameSearchKeepsWhatItNames();
    void assignmentNamesTheMachineService();
    void programAloneAnswersTheHeartbeat();

private:
    QJsonObject ask(const QByteArray& verb, const QString& pathAndQuery, const QString& origin = QString())
    {
        return askAs(kToken, verb, pathAndQuery, origin);
    }
    QJsonValue data(const QByteArray& verb, const QString& pathAndQuery)
    {
        return ask(verb, pathAndQuery).value("data");
    }
    qint64 balance() { return qint64(data("GET", "user/user/balance").toDouble()); }
    QJsonArray movements()
    {
        return data("GET", "balance/list?pageNum=1&pageSize=50").toObject().value("list").toArray();
    }
};

void TestStandInStory::initTestCase()
{
    QNetworkProxyFactory::setUseSystemConfiguration(false);
}

void TestStandInStory::init()
{
    QVERIFY2(startService(), qPrintable(service->errorString()));
}

// ---- the invitation ----

void TestStandInStory::ownInviteCodeIsOneTheFieldTakes()
{
    // The client's bind field takes six digits and nothing else.
    static const QRegularExpression field(QStringLiteral("^[0-9]{6}$"));
    const QString own = data("GET", "user/inviteCode").toString();
    QVERIFY2(field.match(own).hasMatch(), qPrintable(own));
    for (const char* reader : {"user/user/info", "user/user/nowinfo"}) {
        const QJsonObject user = data("GET", reader).toObject();
        QCOMPARE(user.value("inviteCode").toString(), own);
        // Nothing bound yet: the field is offered and no inviter is named.
        QCOMPARE(user.value("bindCodeFlag").toBool(), false);
        QCOMPARE(user.value("beInviteUserPhone").toString(), QString());
    }
}

void TestStandInStory::bindingAFriendsCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("binds");
    QTest::newRow("a friend's six digits") << "139000" << true;
    QTest::newRow("the user's own") << "own" << false;
    QTest::newRow("five digits") << "13900" << false;
    QTest::newRow("letters") << "LUM800" << false;
    QTest::newRow("seven digits") << "1390001" << false;
}

void TestStandInStory::bindingAFriendsCode()
{
    QFETCH(QString, code);
    QFETCH(bool, binds);
    if (code == QLatin1String("own"))
        code = data("GET", "user/inviteCode").toString();
    const QJsonObject answer = ask("POST", "user/bind_invite_code?inviteCode=" + code);
    QCOMPARE(answer.value("status").toString(), binds ? QString("success") : QString("fail"));
    if (!binds)
        QVERIFY(!answer.value("message").toString().isEmpty());
    const QJsonObject user = data("GET", "user/user/info").toObject();
    QCOMPARE(user.value("bindCodeFlag").toBool(), binds);
    QCOMPARE(user.value("beInviteUserPhone").toString().isEmpty(), !binds);
    if (binds)
        // Bound once: a second code is refused.
        QCOMPARE(ask("POST", "user/bind_invite_code?inviteCode=139001").value("status").toString(),
                 QString("fail"));
}

// ---- the month card ----

void TestStandInStory::monthCardGivesItsCoinsAsTheCards_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("WeChat Pay") << "wxpay/signSeviceWxPay?money=30&cardCode=0";
    QTest::newRow("Alipay") << "alipay/signSeviceAliPay?money=30&cardCode=0";
}

void TestStandInStory::monthCardGivesItsCoinsAsTheCards()
{
    QFETCH(QString, order);
    const int topUps =
        data("GET", "recharge/recharge_record?page=1&pageSize=10").toObject().value("size").toInt();
    QCOMPARE(ask("POST", order).value("status").toString(), QString("success"));
    QVERIFY(!data("GET", "user/user/info").toObject().value("signCardConfirm").toBool());
    advance(4000);
    // The 600 coins its rules promise, no more.
    QCOMPARE(balance(), kStartBalance + kMonthCardCoins);
    // No coin top-up: the top-up records and the total paid stay as they were.
    QCOMPARE(data("GET", "recharge/recharge_record?page=1&pageSize=10").toObject().value("size").toInt(),
             topUps);
    QCOMPARE(data("GET", "user/information").toObject().value("totalRecharge").toDouble(), 200.0);
    // The coins come in as a grant, and the movements still add up to the balance.
    const QJsonObject newest = movements().first().toObject();
    QCOMPARE(newest.value("type").toInt(), 3);
    QCOMPARE(newest.value("amount").toDouble(), 600.0);
    qint64 moved = 0;
    for (const QJsonValue row : movements())
        moved += qint64(row.toObject().value("amount").toDouble());
    QCOMPARE(moved, balance());
    // The card's sign-in is open from now on.
    QVERIFY(data("GET", "user/user/info").toObject().value("signCardConfirm").toBool());
}

// ---- VIP ----

void TestStandInStory::vipDiscountIsTheLevels_data()
{
    QTest::addColumn<int>("topUp");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("discount");
    // The account has paid 200 yuan: level 2. Level v from v * v * 50.
    QTest::newRow("VIP 2") << 0 << 2 << 9.5;
    QTest::newRow("VIP 3") << 250 << 3 << 9.2;
    QTest::newRow("VIP 4") << 600 << 4 << 9.0;
    QTest::newRow("VIP 5") << 1050 << 5 << 8.8;
}

void TestStandInStory::vipDiscountIsTheLevels()
{
    QFETCH(int, topUp);
    QFETCH(int, level);
    QFETCH(double, discount);
    if (topUp > 0) {
        ask("POST", QStringLiteral("alipay/tradpay?money=%1&worth=0&activityType=&checkType=0").arg(topUp));
        advance(4000);
    }
    const QJsonObject upgrade = data("GET", "user/upgrade_info").toObject();
    QCOMPARE(upgrade.value("nowVipLevel").toString(), QString::number(level));
    QCOMPARE(upgrade.value("discount").toDouble(), discount);
    QCOMPARE(data("GET", "user/user/info").toObject().value("vipLevel").toInt(), level);
    // The same as the rules' table says for the level.
    for (const QJsonValue row : data("GET", "user/get_viprules").toArray())
        if (row.toObject().value("vip").toInt() == level)
            QCOMPARE(row.toObject().value("discount").toDouble(), discount);
}

// ---- exchange codes ----

void TestStandInStory::exchangeCodeGivesItsCoinsOnce()
{
    const QJsonObject info = ask("GET", "index/exchange_reward_info?exchangeCode=AB12CD34");
    QCOMPARE(info.value("status").toString(), QString("success"));
    QCOMPARE(info.value("message").toString(), QString("云币 x10"));
    QCOMPARE(balance(), kStartBalance);

    QCOMPARE(ask("PUT", "index/exchange_reward?exchangeCode=AB12CD34").value("status").toString(),
             QString("success"));
    QCOMPARE(balance(), kStartBalance + 10);
    const QJsonObject newest = movements().first().toObject();
    QCOMPARE(newest.value("type").toInt(), 3);
    QCOMPARE(newest.value("amount").toDouble(), 10.0);

    // Used: neither described nor redeemed again, whatever its case.
    for (const QString& code : {QStringLiteral("AB12CD34"), QStringLiteral("ab12cd34")}) {
        QCOMPARE(ask("GET", "index/exchange_reward_info?exchangeCode=" + code).value("status").toString(),
                 QString("fail"));
        QCOMPARE(ask("PUT", "index/exchange_reward?exchangeCode=" + code).value("status").toString(),
                 QString("fail"));
    }
    QCOMPARE(balance(), kStartBalance + 10);
    // Another code is worth its own coins.
    QCOMPARE(ask("PUT", "index/exchange_reward?exchangeCode=ZZ99YY88").value("status").toString(),
             QString("success"));
    QCOMPARE(balance(), kStartBalance + 20);
}

void TestStandInStory::exchangeCodesOfTheWrongForm_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("seven") << "AB12CD3";
    QTest::newRow("nine") << "AB12CD345";
    QTest::newRow("not a letter or digit") << "AB12CD3%21";
}

void TestStandInStory::exchangeCodesOfTheWrongForm()
{
    QFETCH(QString, code);
    QCOMPARE(ask("GET", "index/exchange_reward_info?exchangeCode=" + code).value("status").toString(),
             QString("fail"));
    QCOMPARE(ask("PUT", "index/exchange_reward?exchangeCode=" + code).value("status").toString(),
             QString("fail"));
    QCOMPARE(balance(), kStartBalance);
}

// ---- the queue ----

void TestStandInStory::queueingZoneMakesTheMachineWait_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<bool>("queues");
    QTest::newRow("the premium zone") << 33 << true;
    QTest::newRow("the standard zone") << 31 << false;
    QTest::newRow("the professional zone") << 32 << false;
}

void TestStandInStory::queueingZoneMakesTheMachineWait()
{
    QFETCH(int, zone);
    QFETCH(bool, queues);
    const QString zoneId = QString::number(zone);
    // What the node list says of the zone is what its machine request meets.
    for (const QJsonValue node : data("POST", "machine/getNetWorkServer?productId=" + zoneId).toArray()) {
        QCOMPARE(node.toObject().value("isQueue").toBool(), queues);
        QCOMPARE(node.toObject().value("queueNumber").toInt() > 0, queues);
    }
    const QString ask1 =
        "machine/distribution?productId=" + zoneId + "&gameId=&nodeId=2&useType=0&ip=127.0.0.2";
    const QString poll =
        "machine/get-istribution?productId=" + zoneId + "&gameId=&nodeId=2&useType=1&ip=127.0.0.2";
    QJsonObject answer = data("POST", ask1).toObject();
    if (!queues) {
        QCOMPARE(answer.value("needQueue").toInt(), 0);
        QVERIFY(!answer.value("ipAddress").toString().isEmpty());
        return;
    }
    // The places ahead shrink with each poll, until a machine is there.
    QCOMPARE(answer.value("needQueue").toInt(), 1);
    QCOMPARE(answer.value("queueNum").toInt(), kQueuePolls);
    for (int ahead = kQueuePolls - 1; ahead > 0; --ahead) {
        answer = data("POST", poll).toObject();
        QCOMPARE(answer.value("needQueue").toInt(), 1);
        QCOMPARE(answer.value("queueNum").toInt(), ahead);
        QVERIFY(!answer.contains("ipAddress"));
    }
    answer = data("POST", poll).toObject();
    QCOMPARE(answer.value("needQueue").toInt(), 0);
    QCOMPARE(answer.value("productId").toInt(), zone);
    QVERIFY(!answer.value("ipAddress").toString().isEmpty());
    QVERIFY(!answer.value("authToken").toString().isEmpty());
}

void TestStandInStory::cancelledQueueStartsAgain()
{
    // The game of the premium zone says so as well.
    for (const QJsonValue node : data("GET", "game_library/game_node_id_info?gameId=11").toArray())
        QVERIFY(node.toObject().value("isQueue").toBool());
    for (const QJsonValue node : data("GET", "game_library/game_node_id_info?gameId=10").toArray())
        QVERIFY(!node.toObject().value("isQueue").toBool());
    const QString ask1 = "machine/distribution?productId=33&gameId=11&nodeId=1&useType=0&ip=127.0.0.1";
    QCOMPARE(data("POST", ask1).toObject().value("needQueue").toInt(), 1);
    QCOMPARE(ask("POST", "machine/cancel?productId=33&nodeId=1").value("status").toString(),
             QString("success"));
    // Asked again, the wait begins again from the start.
    const QJsonObject again = data("POST", ask1).toObject();
    QCOMPARE(again.value("needQueue").toInt(), 1);
    QCOMPARE(again.value("queueNum").toInt(), kQueuePolls);
}

// ---- the game search ----

void TestStandInStory::gameSearchKeepsWhatItNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a whole name") << "原神" << QStringList{"原神"};
    QTest::newRow("part of a name") << "联盟" << QStringList{"英雄联盟"};
    QTest::newRow("an alias, in another case") << "naraka" << QStringList{"永劫无间"};
    QTest::newRow("no such game") << "无此游戏" << QStringList();
    QTest::newRow("no name: every game") << "" << QStringList{"原神", "英雄联盟", "永劫无间"};
}

void TestStandInStory::gameSearchKeepsWhatItNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, found);
    const QString query = "game_library/games?gameName=" + QString::fromLatin1(QUrl::toPercentEncoding(name))
                          + "&firstDirectoryId=&secondDirectoryId=&shelfArea=";
    QStringList names;
    for (const QJsonValue game : data("GET", query).toObject().value("list").toArray())
        names << game.toObject().value("gameName").toString();
    QCOMPARE(names, found);
}

// ---- the machine ----

void TestStandInStory::assignmentNamesTheMachineService()
{
    const QString ask1 = "machine/distribution?productId=31&gameId=&nodeId=1&useType=0&ip=127.0.0.1";
    // None set: the assignment names no service port.
    QVERIFY(!data("POST", ask1).toObject().contains("servicePort"));
    service->setMachineServicePort(47001);
    QCOMPARE(data("POST", ask1).toObject().value("servicePort").toInt(), 47001);
    // And at the end of a queue too, but not in the places ahead.
    const QString queued = "machine/distribution?productId=33&gameId=&nodeId=1&useType=0&ip=127.0.0.1";
    QVERIFY(!data("POST", queued).toObject().contains("servicePort"));
    const QString poll = "machine/get-istribution?productId=33&gameId=&nodeId=1&useType=1&ip=127.0.0.1";
    QJsonObject answer;
    for (int i = 0; i < kQueuePolls; ++i)
        answer = data("POST", poll).toObject();
    QCOMPARE(answer.value("needQueue").toInt(), 0);
    QCOMPARE(answer.value("servicePort").toInt(), 47001);
}

// The program the demo runs: its assignment's service port reaches a
// machine service that answers the heartbeat.
void TestStandInStory::programAloneAnswersTheHeartbeat()
{
    const QString program = qEnvironmentVariable("LUMORA_STANDIN_EXE");
    QVERIFY2(!program.isEmpty(), "LUMORA_STANDIN_EXE names no stand-in program");
    QTemporaryDir certs;
    QVERIFY(certs.isValid());
    QProcess standIn;
    standIn.setProgram(program);
    standIn.setArguments({"--port", "0", "--cert-dir", certs.path()});
    standIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    standIn.start();
    QVERIFY(standIn.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(standIn.canReadLine(), 60000);
    const QList<QByteArray> ready = standIn.readLine().trimmed().split(' ');
    QCOMPARE(ready.value(0), QByteArray("ready"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(ready.value(3))));
    QSslConfiguration::setDefaultConfiguration(tls);

    const QJsonObject machine =
        ask("POST", "machine/distribution?productId=31&gameId=&nodeId=1&useType=0&ip=127.0.0.1",
            QString::fromLatin1(ready.value(1)))
            .value("data")
            .toObject();
    const int port = machine.value("servicePort").toInt();
    QVERIFY2(port > 0 && port <= 65535, qPrintable(QString::number(port)));
    QTcpSocket link;
    link.connectToHost(QHostAddress(machine.value("ipAddress").toString()), quint16(port));
    QVERIFY(link.waitForConnected(30000));
    link.write(
        TesselFrame::encode(TesselFrameType::Heartbeat, R"({"data":{"isOutGame":"Running"},"status":true})"));
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += link.readAll(), QJsonDocument::fromJson(answer).isObject()), 30000);
    QVERIFY(QJsonDocument::fromJson(answer).object().contains("status"));
    link.abort();
    standIn.terminate();
    QVERIFY(standIn.waitForFinished(30000));
}

QTEST_MAIN(TestStandInStory)
#include "test_standin_story.moc"
