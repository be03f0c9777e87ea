// How reply keys become the fields of the main window's records.
#include "mainwindow/BrevantaRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// A text that fails to parse, or whose top level is no object, comes back as an empty object
// rather than an error. A typo in a test's JSON therefore shows up as missing fields, and a row
// that expects only defaults would still pass.
QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// The table-driven case pins the four field readers on one key; the record cases then check which
// of those rules each field follows and what a record holds when its key is absent or of another
// type. The cases share no state, so they can run in any order.
class TestBrevantaRecords : public QObject
{
    Q_OBJECT

private slots:
    void fieldRules_data();
    void fieldRules();
    void gameRecord();
    void nodeRecord();
    void deployListAndProduct();
};

// Each row streams its values in the order the columns are added, so a new column needs a value at
// the same place in every row. One JSON value goes through all four readers, which shows that at
// most its own kind of reader takes it and the others give their defaults.
void TestBrevantaRecords::fieldRules_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("flag");
    QTest::newRow("missing") << QByteArray("{}") << ""
                             << "0" << 0 << false;
    QTest::newRow("string") << QByteArray(R"({"v":"abc"})") << "abc"
                            << "0" << 0 << false;
    // Digits are not converted: "12" stays text, and both number readers give zero.
    QTest::newRow("digits in a string") << QByteArray(R"({"v":"12"})") << "12"
                                        << "0" << 0 << false;
    QTest::newRow("whole number") << QByteArray(R"({"v":12})") << ""
                                  << "12" << 12 << false;
    QTest::newRow("negative") << QByteArray(R"({"v":-7})") << ""
                              << "-7" << -7 << false;
    // A fraction is refused whole, not truncated: 1.5 gives 0, not 1.
    QTest::newRow("fraction") << QByteArray(R"({"v":1.5})") << ""
                              << "0" << 0 << false;
    // 5000000000 is above the int maximum of 2147483647, so number() falls back to 0 instead of
    // wrapping, while numberText() still keeps every digit.
    QTest::newRow("beyond int") << QByteArray(R"({"v":5000000000})") << ""
                                << "5000000000" << 0 << false;
    // Whole, but far outside 64 bits as well, so here even numberText() gives "0".
    QTest::newRow("huge") << QByteArray(R"({"v":1e300})") << ""
                          << "0" << 0 << false;
    QTest::newRow("true") << QByteArray(R"({"v":true})") << ""
                          << "0" << 0 << true;
    // An explicit null reads the same as a missing key.
    QTest::newRow("null") << QByteArray(R"({"v":null})") << ""
                          << "0" << 0 << false;
    QTest::newRow("array") << QByteArray(R"({"v":[1]})") << ""
                           << "0" << 0 << false;
}

void TestBrevantaRecords::fieldRules()
{
    QFETCH(QByteArray, json);
    const QJsonObject object = objectOf(json);
    // QTEST compares with the current row's column of that name and leaves the function at the
    // first mismatch, so later readers go unchecked for that row.
    QTEST(records::text(object, "v"), "text");
    QTEST(records::numberText(object, "v"), "numberText");
    QTEST(records::number(object, "v"), "number");
    QTEST(records::flag(object, "v"), "flag");
}

void TestBrevantaRecords::gameRecord()
{
    const QList<GameButtonInfo> games = records::gamesFrom(objectOf(R"({"list":[
        {"id":"12","iconImg":"https://a/i.png","imageUrl":"https://a/p.png","videoUrl":"https://a/v.mp4","gameName":"原神"},
        {"id":7,"productId":3}]})"));
    // Checked first because a failure returns here, before at() could go out of range.
    QCOMPARE(games.size(), 2);
    const GameButtonInfo& first = games.at(0);
    // The reply has no key for this or for marker below: gamesFrom() sets both itself.
    QCOMPARE(first.kind, 1);
    QCOMPARE(first.gameId, QStringLiteral("0"));    // an id sent as text is no number
    QCOMPARE(first.productId, QStringLiteral("0")); // missing
    QVERIFY(first.spare.isEmpty());
    QCOMPARE(first.iconUrl, QStringLiteral("https://a/i.png"));
    // The single iconImg fills all four icon fields.
    QCOMPARE(first.iconUrl2, first.iconUrl);
    QCOMPARE(first.iconUrl3, first.iconUrl);
    QCOMPARE(first.iconUrl4, first.iconUrl);
    QCOMPARE(first.imageUrl, QStringLiteral("https://a/p.png"));
    QCOMPARE(first.videoUrl, QStringLiteral("https://a/v.mp4"));
    QCOMPARE(first.gameName, QStringLiteral("原神"));
    QCOMPARE(first.marker, QStringLiteral("2"));
    QCOMPARE(games.at(1).gameId, QStringLiteral("7"));
    QCOMPARE(games.at(1).productId, QStringLiteral("3"));
}

void TestBrevantaRecords::nodeRecord()
{
    // nodesFrom() takes the array itself, so the object helper does not fit here.
    const QList<NodeInfo> nodes = records::nodesFrom(QJsonDocument::fromJson(R"([
        {"nodeId":4,"publicIp":"1.2.3.4","ydPublicIp":"5.6.7.8","ltPublicIp":"9.9.9.9","queueNumber":3,
         "name":"华南一区","province":"广东","isQueue":true},
        {"nodeId":"5"}, 7])")
                                                         .array());
    // The bare 7 is no object, yet it still yields a node with default fields, so the list keeps
    // the reply's length.
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(nodes.at(0).nodeId, 4);
    QCOMPARE(nodes.at(0).publicIp, QStringLiteral("1.2.3.4"));
    QCOMPARE(nodes.at(0).ydPublicIp, QStringLiteral("5.6.7.8"));
    QCOMPARE(nodes.at(0).ltPublicIp, QStringLiteral("9.9.9.9"));
    QCOMPARE(nodes.at(0).queueNumber, 3);
    QCOMPARE(nodes.at(0).name, QStringLiteral("华南一区"));
    QCOMPARE(nodes.at(0).province, QStringLiteral("广东"));
    QVERIFY(nodes.at(0).isQueue);
    // nodeId is an int under the same strict rule: "5" sent as text gives 0.
    QCOMPARE(nodes.at(1).nodeId, 0);
    QVERIFY(!nodes.at(1).isQueue); // missing
    QVERIFY(nodes.at(2).name.isEmpty());
}

void TestBrevantaRecords::deployListAndProduct()
{
    // Without a deployList key the result is an empty list, not one deploy made from the outer
    // object.
    QVERIFY(records::deploysFrom(objectOf(R"({"id":3})")).isEmpty());
    const QList<DeployInfo> deploys = records::deploysFrom(objectOf(R"({"deployList":[
        {"id":1,"productId":9,"cpu":"i7","graphics":"3060","ram":"16G","status":2},{"cpu":8}]})"));
    QCOMPARE(deploys.size(), 2);
    QCOMPARE(deploys.at(0).id, QStringLiteral("1"));
    QCOMPARE(deploys.at(0).productId, QStringLiteral("9"));
    QCOMPARE(deploys.at(0).cpu, QStringLiteral("i7"));
    QCOMPARE(deploys.at(0).graphics, QStringLiteral("3060"));
    QCOMPARE(deploys.at(0).ram, QStringLiteral("16G"));
    QCOMPARE(deploys.at(0).status, QStringLiteral("2"));
    // The reverse of an id sent as text: cpu is a text field, so the number 8 leaves it empty.
    QVERIFY(deploys.at(1).cpu.isEmpty());
    QCOMPARE(deploys.at(1).status, QStringLiteral("0"));

    ProductInfo product;
    // A leftover value, so that the checks can tell overwriting from filling a fresh record.
    product.productName = "old";
    records::fillProduct(product, objectOf(R"({"id":3,"productName":"高配专区","price":6,"discountPrice":3,
        "discountBeginTime":"22:00","discountEndTime":"08:00","discountDuration":"10","balance":100,
        "originalPrice":5,"cardType":3,"cycleDuration":42,"useEndTime":"2026-12-31"})"));
    QCOMPARE(product.id, QStringLiteral("3"));
    QCOMPARE(product.productName, QStringLiteral("高配专区"));
    QCOMPARE(product.price, QStringLiteral("6"));
    QCOMPARE(product.discountPrice, QStringLiteral("3"));
    QCOMPARE(product.discountBeginTime, QStringLiteral("22:00"));
    QCOMPARE(product.discountEndTime, QStringLiteral("08:00"));
    // Read as text, unlike cycleDuration, which arrives as the number 42 and is turned into "42".
    QCOMPARE(product.discountDuration, QStringLiteral("10"));
    QCOMPARE(product.balance, QStringLiteral("100"));
    QCOMPARE(product.originalPrice, QStringLiteral("5"));
    QCOMPARE(product.cardType, 3);
    QCOMPARE(product.cycleDuration, QStringLiteral("42"));
    QCOMPARE(product.useEndTime, QStringLiteral("2026-12-31"));
    // Every field is overwritten, absent ones included.
    records::fillProduct(product, QJsonObject());
    // The first fill left "高配专区", "6" and 3 here, so these defaults can only come from the second
    // one.
    QVERIFY(product.productName.isEmpty());
    QCOMPARE(product.price, QStringLiteral("0"));
    QCOMPARE(product.cardType, 0);
}

QTEST_MAIN(TestBrevantaRecords)
#include "test_brevanta_records.moc"
