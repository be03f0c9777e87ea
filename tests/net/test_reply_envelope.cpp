// How every handler reads a reply's envelope: the status, the code as a whole
// number or 0, the message as text, and a body that is no JSON object as an
// empty envelope. The bytes and the parsed object read alike.
#include "net/ReplyEnvelope.h"

#include <QJsonDocument>
#include <QTest>

// Feeds a table of reply bodies to both overloads of qob::readEnvelope and expects the same
// envelope from each. read_data() gives one row per body with the wanted value of every field, and
// Qt Test then calls read() once for each row. read() hands the raw bytes to one overload and the
// object parsed from the same bytes to the other, then compares both results with the row. The
// rows share no state, so they can be added or moved freely.
class TestReplyEnvelope : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestReplyEnvelope::read_data()
{
    // read() finds these columns by name and type at run time, so a renamed or retyped column
    // still compiles and fails only when the test runs. Each row has to stream its values in this
    // order.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("statusIsText");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QJsonValue>("data");

    // A default QJsonValue is JSON's null, which differs from Undefined. With the two kept apart,
    // "data":null and a reply without the key "data" are told from each other.
    const QJsonValue null;
    const QJsonValue missing(QJsonValue::Undefined);
    // The status.
    QTest::newRow("fail") << QByteArray(R"({"status":"fail","code":50001,"message":"余额不足","data":null})")
                          << true << "fail" << true << false << 50001 << "余额不足" << null;
    QTest::newRow("success") << QByteArray(R"({"status":"success","code":200,"data":{"id":3}})") << true
                             << "success" << false << true << 200 << "" << QJsonValue(QJsonObject{{"id", 3}});
    // Without a status both flags are false, but the rest is still read: code 7 and data "x".
    QTest::newRow("status missing") << QByteArray(R"({"code":7,"data":"x"})") << false << "" << false << false
                                    << 7 << "" << QJsonValue("x");
    // The number 1 is not turned into the text "1"; the status stays empty.
    QTest::newRow("status a number") << QByteArray(R"({"status":1,"code":7})") << false << "" << false
                                     << false << 7 << "" << missing;
    QTest::newRow("status true") << QByteArray(R"({"status":true})") << false << "" << false << false << 0
                                 << "" << missing;
    // failed and succeeded can both be false, so a handler can't take "not failed" to mean
    // success.
    QTest::newRow("status another text")
        << QByteArray(R"({"status":"ok"})") << true << "ok" << false << false << 0 << "" << missing;
    // Only statusIsText tells this row from "status missing": the status is empty text in both.
    QTest::newRow("status empty text")
        << QByteArray(R"({"status":""})") << true << "" << false << false << 0 << "" << missing;
    // The match is exact in case: "FAIL" is passed on as text but does not set failed.
    QTest::newRow("status in capitals")
        << QByteArray(R"({"status":"FAIL"})") << true << "FAIL" << false << false << 0 << "" << missing;

    // The code: a whole number that fits an int, else 0.
    QTest::newRow("code missing") << QByteArray(R"({"status":"fail"})") << true << "fail" << true << false
                                  << 0 << "" << missing;
    // Digits in quotes are not converted. The code falls to 0 while failed stays true, so a code
    // of 0 says nothing about success.
    QTest::newRow("code as text") << QByteArray(R"({"status":"fail","code":"50001"})") << true << "fail"
                                  << true << false << 0 << "" << missing;
    QTest::newRow("code negative") << QByteArray(R"({"status":"fail","code":-1,"message":"m"})") << true
                                   << "fail" << true << false << -1 << "m" << missing;
    // The number 3 as message reads as empty text, just as 2.5 is not rounded to a code.
    QTest::newRow("code fractional") << QByteArray(R"({"status":"fail","code":2.5,"message":3})") << true
                                     << "fail" << true << false << 0 << "" << missing;
    // What counts is the value, not how it is written: 50008.0 is whole, so it is a code.
    QTest::newRow("code whole with a point") << QByteArray(R"({"status":"fail","code":50008.0})") << true
                                             << "fail" << true << false << 50008 << "" << missing;
    QTest::newRow("code at int's top") << QByteArray(R"({"status":"fail","code":2147483647})") << true
                                       << "fail" << true << false << 2147483647 << "" << missing;
    // Written as -2147483648, the literal would be a minus applied to 2147483648, which does not
    // fit an int and gives a wider type than the column's. Hence the detour over -2147483647 - 1.
    QTest::newRow("code at int's bottom") << QByteArray(R"({"status":"fail","code":-2147483648})") << true
                                          << "fail" << true << false << int(-2147483647 - 1) << "" << missing;
    // One above the top gives 0, not a value wrapped round to -2147483648.
    QTest::newRow("code beyond int") << QByteArray(R"({"status":"fail","code":2147483648})") << true << "fail"
                                     << true << false << 0 << "" << missing;
    QTest::newRow("code below int") << QByteArray(R"({"status":"fail","code":-2147483649})") << true << "fail"
                                    << true << false << 0 << "" << missing;
    // 1e300 is a valid JSON number, but C++ defines no result for casting such a double to int, so
    // the range has to be settled before any cast.
    QTest::newRow("code huge") << QByteArray(R"({"status":"fail","code":1e300})") << true << "fail" << true
                               << false << 0 << "" << missing;
    QTest::newRow("code true") << QByteArray(R"({"status":"fail","code":true})") << true << "fail" << true
                               << false << 0 << "" << missing;

    // Bodies that are no JSON object read as an empty one.
    QTest::newRow("array body") << QByteArray(R"(["fail"])") << false << "" << false << false << 0 << ""
                                << missing;
    QTest::newRow("text body") << QByteArray(R"("fail")") << false << "" << false << false << 0 << ""
                               << missing;
    // The closing brace is missing. The status and code in front of the gap are readable, yet
    // nothing of them is used.
    QTest::newRow("broken JSON") << QByteArray(R"({"status":"fail","code":50001)") << false << "" << false
                                 << false << 0 << "" << missing;
    QTest::newRow("not JSON") << QByteArray("<html>") << false << "" << false << false << 0 << "" << missing;
    QTest::newRow("empty body") << QByteArray() << false << "" << false << false << 0 << "" << missing;
}

void TestReplyEnvelope::read()
{
    QFETCH(QByteArray, body);
    // For a body that is broken or no object, object() gives an empty object, so in those rows the
    // second overload is given {} and has to agree with what the first makes of the bytes.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const qob::ReplyEnvelope fromBytes = qob::readEnvelope(body);
    const qob::ReplyEnvelope fromObject = qob::readEnvelope(document.object());
    // A QTEST that fails ends the row at once, so when fromBytes is wrong, fromObject is not
    // looked at.
    for (const qob::ReplyEnvelope& envelope : {fromBytes, fromObject}) {
        QTEST(envelope.statusIsText, "statusIsText");
        QTEST(envelope.status, "status");
        QTEST(envelope.failed, "failed");
        QTEST(envelope.succeeded, "succeeded");
        QTEST(envelope.code, "code");
        QTEST(envelope.message, "message");
        QTEST(envelope.data, "data");
    }
}

QTEST_GUILESS_MAIN(TestReplyEnvelope)
#include "test_reply_envelope.moc"
