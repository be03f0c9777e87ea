// The push channel against the stand-in's WSS push endpoint and its web API,
// with the channel's clock compressed. Times are taken where the channel acts
// (its own trace lines), so a slow TLS handshake on a loaded machine shifts no
// gap; where a real link must come up within the 5 s connect time-out, the
// clock is compressed less.
#include "core/AsynMgr.h"
#include "net/HttpMgr.h"
#include "session/DataReceive.h"

#include "PushChannel.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QWebSocket>
#include <QtTest>

#include <algorithm>

using namespace testsupport;
using qob::DataReceive;
using standin::PushChannel;

namespace {

// One channel second = 40 ms where no link has to come up in time.
constexpr double kScale = 0.04;
// One channel second = 250 ms where a link must come up within 5 channel
// seconds (1.25 s of the test's clock, for a handshake under the sanitizers).
constexpr double kLinkScale = 0.25;
const char kLoginToken[] = "login-5d1e";
const char kSessionToken[] = "sess-88ab";
const char kReportPath[] = "/orvessa/machineNews/receiveNews";

// Channel seconds as milliseconds of the test's clock.
qint64 units(double seconds, double scale = kScale)
{
    return qint64(seconds * 1000 * scale);
}

// What the channel did and what the service side saw, with the time, in test
// milliseconds. `attempts` and `reports` are the channel's own acts (a link
// opened, a fallback report sent); `texts` and `reportMessages` are what the
// service received.
class Timeline : public QObject
{
public:
    explicit Timeline(standin::StandIn& service)
    {
        m_clock.start();
        s_current = this;
        m_previous = qInstallMessageHandler(&Timeline::onMessage);
        connect(&service.push(), &PushChannel::textReceived, this, [this](const QString& text) {
            texts << m_clock.elapsed();
            textBodies << text;
        });
        connect(&service, &standin::StandIn::requestReceived, this, [this](const standin::Request& r) {
            if (r.path == kReportPath)
                reportMessages << r.queryValue(QStringLiteral("message"));
        });
        connect(qob::HttpMgr::instance(), &qob::HttpMgr::requestSent, this,
                [this](qob::MessageCatetory category) {
                    if (category == qob::MsgMachineNewsReceiveNews)
                        reports << m_clock.elapsed();
                });
    }
    ~Timeline() override
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // sends: the channel sent its text (at a connection and on its timer).
    QList<qint64> attempts, reports, texts, sends;
    QStringList textBodies, reportMessages;

private:
    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (Timeline* self = s_current) {
            const QByteArray category(context.category ? context.category : "");
            if (category == "lumora.push"
                && (text == QStringLiteral("创建WebSocket连接") || text == QStringLiteral("周期重连")))
                self->attempts << self->m_clock.elapsed();
            else if (category == "lumora.push" && text == QStringLiteral("周期发送Token"))
                self->sends << self->m_clock.elapsed();
            if (self->m_previous)
                self->m_previous(type, context, text);
        }
    }
    static Timeline* s_current;
    ClientDebugOn m_debugOn;
    QtMessageHandler m_previous = nullptr;
    QElapsedTimer m_clock;
};
Timeline* Timeline::s_current = nullptr;

QString describe(const QList<qint64>& times)
{
    QStringList out;
    for (qint64 t : times)
        out << QString::number(t);
    return out.join(',');
}

} // namespace

class TestDataReceive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textAtOnceAndEvery15Seconds();
    void neverAnsweredTimeline();
    void refusedAtOnceReportsOnce();
    void reconnectAfterSilence();
    void textCarriesTheStoreValues_data();
    void textCarriesTheStoreValues();
    void secondStartChangesNothing();
    void untrustedCertificateGivesNoLink();
    void destroyingDropsTheLink_data();
    void destroyingDropsTheLink();
    void pipeLogAndDebugOutputHoldNoSecret();
    void pushedTextTracedByLengthOnly_data();
    void pushedTextTracedByLengthOnly();
    void oversizedPushRefused_data();
    void oversizedPushRefused();
    void pushedTextAtTheBound_data();
    void pushedTextAtTheBound();

private:
    DataReceive* newChannel(double scale = kScale);
    standin::StandIn& service() { return m_fixture.service(); }
    ServiceFixture m_fixture;
    QPointer<DataReceive> m_channel;
};

void TestDataReceive::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    DataReceive::setPushAddressForTesting(
        QUrl(QStringLiteral("wss://127.0.0.1:%1/websocket").arg(m_fixture.service().port())));
}

void TestDataReceive::init()
{
    qob::AsynMgr::releaseInstance();
    qob::AsynMgr::instance()->setSessionToken(kSessionToken);
    qob::AsynMgr::instance()->setBillNo(QStringLiteral("B-204"));
    service().push().setMode(PushChannel::Mode::Answer);
    service().push().setAnswer(QStringLiteral("ok"));
    service().push().clear();
    service().clearRequests();
    QFile::remove(QStringLiteral("PipeLog.log"));
}

void TestDataReceive::cleanup()
{
    delete m_channel;
    service().push().dropLinks();
    // A report sent just before is answered before the next test looks.
    service().script("/marker", standin::Reply::success("marker"));
    QSignalSpy replies(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    qob::HttpMgr::instance()->get(service().origin() + "/marker", qob::MsgIndexNotice);
    QTRY_VERIFY(std::any_of(replies.begin(), replies.end(), [](const QList<QVariant>& r) {
        return r.at(0).value<qob::MessageCatetory>() == qob::MsgIndexNotice;
    }));
}

DataReceive* TestDataReceive::newChannel(double scale)
{
    m_channel = new DataReceive;
    m_channel->setTimeScale(scale);
    return m_channel;
}

void TestDataReceive::textAtOnceAndEvery15Seconds()
{
    // The channel's own clock: here the interval itself is what is tested.
    Timeline seen(service());
    newChannel(1.0)->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY_WITH_TIMEOUT(seen.sends.size() >= 3, 60000);
    const QString all = "sends " + describe(seen.sends) + " texts " + describe(seen.texts);
    QCOMPARE(seen.attempts.size(), 1);
    // At once on the connection, which comes within the 5 s time-out or a
    // report would have gone.
    QVERIFY2(seen.sends.first() - seen.attempts.first() < 5000, qPrintable(all));
    // Then every 15 s. A timer never fires early (a coarse one by at most
    // 5 %) and a late tick does not push the later ones back, so each send
    // lies within its interval count from the first; 4 s of room for a
    // loaded machine still tells 15 s from 20 s.
    for (int k = 1; k < seen.sends.size(); ++k) {
        const qint64 since = seen.sends[k] - seen.sends.first();
        QVERIFY2(since >= k * 15000 * 95 / 100 && since < k * 15000 * 105 / 100 + 4000, qPrintable(all));
    }
    QTRY_VERIFY_WITH_TIMEOUT(seen.texts.size() >= seen.sends.size(), 30000);
    for (const QString& text : seen.textBodies)
        QCOMPARE(text, QStringLiteral("sess-88ab_B-204"));
    // 30 s of answered texts: no silence, no report.
    QCOMPARE(seen.reports.size(), 0);
    QCOMPARE(service().push().openLinks(), 1);
}

void TestDataReceive::neverAnsweredTimeline()
{
    service().push().setMode(PushChannel::Mode::Stall);
    Timeline seen(service());
    newChannel()->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY_WITH_TIMEOUT(seen.reports.size() >= 3, 30000);
    const QString all = "attempts " + describe(seen.attempts) + " reports " + describe(seen.reports);

    // The first open and five attempts, then never again.
    QCOMPARE(seen.attempts.size(), 6);
    const qint64 start = seen.attempts.first();
    // Report at 5 s, before the first attempt at 15 s.
    QVERIFY2(seen.reports[0] - start >= units(5) * 0.9 && seen.reports[0] < seen.attempts[1],
             qPrintable(all));
    // The attempts every 10 s from the time-out. A repeating timer keeps its
    // schedule when one tick is late, so on a loaded machine two attempts can
    // lie closer than 10 s; none comes before its time.
    for (int i = 1; i < 6; ++i)
        QVERIFY2(seen.attempts[i] - start >= units(5 + 10 * i) * 0.95, qPrintable(all));
    // Then a report 30 s after the last attempt, and every 30 s.
    QVERIFY2(seen.reports[1] - seen.attempts[5] >= units(30) * 0.95, qPrintable(all));
    QVERIFY2(seen.reports[2] - seen.attempts[5] >= units(60) * 0.95, qPrintable(all));
    QCOMPARE(seen.texts.size(), 0);
    QTRY_VERIFY(!seen.reportMessages.isEmpty());
    QCOMPARE(seen.reportMessages.first(), QStringLiteral("sess-88ab_B-204"));
}

void TestDataReceive::refusedAtOnceReportsOnce()
{
    service().push().setMode(PushChannel::Mode::Refuse);
    Timeline seen(service());
    newChannel()->start(kLoginToken, QStringLiteral("B-204"));
    // The refusal reports at once; the attempts follow every 10 s, and the
    // 5 s time-out finds nothing connecting and adds no report.
    QTRY_VERIFY_WITH_TIMEOUT(seen.attempts.size() >= 4, 60000);
    QCOMPARE(seen.reports.size(), 1);
    QVERIFY2(seen.reports[0] < seen.attempts[1], qPrintable(describe(seen.reports)));
    // Each on the 10 s schedule from the refusal, none before its time.
    for (int i = 1; i < seen.attempts.size(); ++i)
        QVERIFY2(seen.attempts[i] - seen.attempts.first() >= units(10 * i) * 0.95,
                 qPrintable(describe(seen.attempts)));
}

void TestDataReceive::reconnectAfterSilence()
{
    service().push().setMode(PushChannel::Mode::Silent);
    Timeline seen(service());
    newChannel(kLinkScale)->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY_WITH_TIMEOUT(seen.attempts.size() >= 2, 60000);
    QVERIFY2(seen.attempts[1] - seen.attempts[0] >= units(55, kLinkScale) * 0.9,
             qPrintable(describe(seen.attempts)));
    QCOMPARE(seen.reports.size(), 0);
    // The second link carries the texts on.
    const int textsBefore = seen.texts.size();
    QTRY_VERIFY_WITH_TIMEOUT(seen.texts.size() > textsBefore, 60000);
    QTRY_COMPARE(service().push().openLinks(), 1);

    // With the silence count past 3, silence is not noticed again, and the
    // fallback report goes on every 30 s beside the texts.
    QTRY_VERIFY_WITH_TIMEOUT(seen.reports.size() >= 2, 60000);
    QCOMPARE(seen.attempts.size(), 2);
    QVERIFY(seen.reports[0] - seen.attempts[1] >= units(30, kLinkScale) * 0.9);
    QVERIFY(seen.reports[1] - seen.reports[0] >= units(30, kLinkScale) * 0.9);
    QVERIFY(seen.texts.last() > seen.reports[0]);
}

void TestDataReceive::textCarriesTheStoreValues_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<QString>("expected");
    QTest::newRow("store values, not the start arguments") << "sess-new"
                                                           << "B-777"
                                                           << "sess-new_B-777";
    QTest::newRow("logged out") << ""
                                << "B-777"
                                << "0000_B-777";
}

void TestDataReceive::textCarriesTheStoreValues()
{
    QFETCH(QString, token);
    QFETCH(QString, billNo);
    QFETCH(QString, expected);
    Timeline seen(service());
    newChannel(kLinkScale)->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY(seen.texts.size() >= 1);
    QCOMPARE(seen.textBodies.first(), QStringLiteral("sess-88ab_B-204"));
    qob::AsynMgr::instance()->setSessionToken(token);
    qob::AsynMgr::instance()->setBillNo(billNo);
    QTRY_VERIFY_WITH_TIMEOUT(seen.texts.size() >= 2, 60000);
    QCOMPARE(seen.reports.size(), 0);
    QCOMPARE(seen.textBodies[1], expected);

    // A report goes with the same values once the link is gone for good.
    service().push().setMode(PushChannel::Mode::Refuse);
    service().push().dropLinks();
    QTRY_VERIFY_WITH_TIMEOUT(seen.reportMessages.size() >= 1, 60000);
    QCOMPARE(seen.reportMessages.first(), expected);
}

void TestDataReceive::secondStartChangesNothing()
{
    Timeline seen(service());
    DataReceive* channel = newChannel(kLinkScale);
    channel->start(kLoginToken, QStringLiteral("B-204"));
    const int timers = channel->findChildren<QTimer*>().size();
    channel->start(QStringLiteral("other"), QStringLiteral("B-999"));
    QCOMPARE(channel->findChildren<QTimer*>().size(), timers);
    QTRY_VERIFY_WITH_TIMEOUT(seen.texts.size() >= 2, 60000);
    QCOMPARE(seen.attempts.size(), 1);
    QCOMPARE(channel->findChildren<QWebSocket*>().size(), 1);
}

void TestDataReceive::untrustedCertificateGivesNoLink()
{
    MessageCapture capture;
    standin::StandIn untrusted;
    QVERIFY2(untrusted.start(), qPrintable(untrusted.errorString()));
    DataReceive::setPushAddressForTesting(
        QUrl(QStringLiteral("wss://127.0.0.1:%1/websocket").arg(untrusted.port())));
    Timeline seen(service());
    newChannel()->start(kLoginToken, QStringLiteral("B-204"));
    // The failed handshake counts as a drop: one report at once, then attempts.
    QTRY_VERIFY_WITH_TIMEOUT(seen.reports.size() >= 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(capture.messages().count(QStringLiteral("周期重连")) >= 2, 10000);
    QCOMPARE(untrusted.push().upgradeRequests(), 0);
    QCOMPARE(untrusted.push().texts(), QStringList());
    QVERIFY(!capture.contains(QStringLiteral("连接成功")));
    DataReceive::setPushAddressForTesting(
        QUrl(QStringLiteral("wss://127.0.0.1:%1/websocket").arg(m_fixture.service().port())));
}

void TestDataReceive::destroyingDropsTheLink_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("connected") << int(PushChannel::Mode::Answer);
    QTest::newRow("still connecting") << int(PushChannel::Mode::Stall);
}

void TestDataReceive::destroyingDropsTheLink()
{
    QFETCH(int, mode);
    service().push().setMode(PushChannel::Mode(mode));
    Timeline seen(service());
    newChannel()->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY(seen.attempts.size() == 1);
    if (PushChannel::Mode(mode) == PushChannel::Mode::Answer)
        QTRY_COMPARE(service().push().openLinks(), 1);
    delete m_channel;
    QTRY_COMPARE_WITH_TIMEOUT(service().push().openLinks(), 0, 30000);
    // The link's own connection: a spare web API link the access manager
    // opened beside it is not the channel's.
    QTRY_COMPARE_WITH_TIMEOUT(service().push().openConnections(), 0, 30000);
}

void TestDataReceive::pipeLogAndDebugOutputHoldNoSecret()
{
    MessageCapture capture;
    service().push().setMode(PushChannel::Mode::Silent);
    Timeline seen(service());
    // The link must come up within its time-out for "连接成功" to be written.
    newChannel(kLinkScale)->start(kLoginToken, QStringLiteral("B-204"));
    // Link, silence, an attempt and a report afterwards: every road writes.
    QTRY_VERIFY_WITH_TIMEOUT(seen.reports.size() >= 1, 60000);
    delete m_channel;
    service().push().setMode(PushChannel::Mode::Refuse);
    newChannel()->start(kLoginToken, QStringLiteral("B-204"));
    QTRY_VERIFY_WITH_TIMEOUT(seen.reports.size() >= 2, 60000);

    QFile log(QStringLiteral("PipeLog.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression line(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] - (send_start|send_ReceiveNews)$"));
    for (const QString& l : lines)
        QVERIFY2(line.match(l).hasMatch(), qPrintable(l));
    QCOMPARE(lines.filter(QStringLiteral("send_start")).size(), 2);
    QCOMPARE(lines.filter(QStringLiteral("send_ReceiveNews")).size(), seen.reports.size());

    for (const QString& m : capture.messages()) {
        QVERIFY2(!m.contains(kSessionToken) && !m.contains(kLoginToken), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("B-204")), qPrintable(m));
    }
    QVERIFY(capture.contains(QStringLiteral("创建WebSocket连接")));
    QVERIFY(capture.contains(QStringLiteral("连接成功")));
    QVERIFY(capture.contains(QStringLiteral("周期发送Token")));
    QVERIFY(capture.contains(QStringLiteral("周期重连")));
    QVERIFY(capture.contains(QStringLiteral("连接断开")));
}

void TestDataReceive::pushedTextTracedByLengthOnly_data()
{
    QTest::addColumn<QString>("pushed");
    QTest::newRow("the session's own text echoed") << "sess-88ab_B-204";
    QTest::newRow("the token inside other text") << "会话 sess-88ab 仍在 B-204";
}

void TestDataReceive::pushedTextTracedByLengthOnly()
{
    QFETCH(QString, pushed);
    MessageCapture capture;
    service().push().setAnswer(pushed);
    DataReceive* channel = newChannel(kLinkScale);
    channel->start(kLoginToken, QStringLiteral("B-204"));
    auto* socket = channel->findChild<QWebSocket*>();
    QVERIFY(socket);
    // Connected after the channel: a text counts once the channel has handled it.
    QSignalSpy arrived(socket, &QWebSocket::textMessageReceived);
    // The answer to the first text, then one the service sends unasked.
    QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 1, 30000);
    service().push().sendText(pushed);
    QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 2, 30000);
    QVERIFY(capture.contains(QStringLiteral("----------------data-----------------")));
    for (const QString& m : capture.messages()) {
        QVERIFY2(!m.contains(kSessionToken), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("B-204")), qPrintable(m));
    }
}

void TestDataReceive::oversizedPushRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("one 100 MB text frame") << int(PushChannel::Mode::HugeFrame);
    QTest::newRow("a text message of endless 64 KiB frames") << int(PushChannel::Mode::EndlessMessage);
}

void TestDataReceive::oversizedPushRefused()
{
    // What the stand-in may have handed over before the client closes: the
    // bound itself and what loopback's socket buffers hold on both ends.
    constexpr quint64 kRefusedWithin = 16 * 1024 * 1024;
    QFETCH(int, mode);
    service().push().setMode(PushChannel::Mode(mode));
    Timeline seen(service());
    DataReceive* channel = newChannel(kLinkScale);
    channel->start(kLoginToken, QStringLiteral("B-204"));
    auto* socket = channel->findChild<QWebSocket*>();
    QVERIFY(socket);
    QSignalSpy texts(socket, &QWebSocket::textMessageReceived);
    QSignalSpy closed(socket, &QWebSocket::disconnected);
    PushChannel& push = service().push();
    QTRY_VERIFY_WITH_TIMEOUT(push.hostileLinkClosed() || push.hostileBytesSent() > kRefusedWithin, 60000);
    QVERIFY2(push.hostileLinkClosed() && push.hostileBytesSent() <= kRefusedWithin,
             qPrintable(QStringLiteral("%1 bytes sent, link %2")
                            .arg(push.hostileBytesSent())
                            .arg(push.hostileLinkClosed() ? "closed" : "open")));
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(socket->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    QCOMPARE(texts.count(), 0);

    // The road of a lost link: the next attempt, once the service behaves,
    // links up again and carries the session's text; no report goes, as the
    // channel had linked up once.
    push.setMode(PushChannel::Mode::Answer);
    QTRY_VERIFY_WITH_TIMEOUT(seen.texts.size() >= 1, 60000);
    QCOMPARE(seen.textBodies.first(), QStringLiteral("sess-88ab_B-204"));
    QVERIFY(seen.attempts.size() >= 2);
    QCOMPARE(seen.reports.size(), 0);
}

void TestDataReceive::pushedTextAtTheBound_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("64 KiB") << int(DataReceive::maxPushedMessage) << true;
    QTest::newRow("one byte more") << int(DataReceive::maxPushedMessage) + 1 << false;
}

void TestDataReceive::pushedTextAtTheBound()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    service().push().setAnswer(QString(size, QLatin1Char('x')));
    DataReceive* channel = newChannel(kLinkScale);
    channel->start(kLoginToken, QStringLiteral("B-204"));
    auto* socket = channel->findChild<QWebSocket*>();
    QVERIFY(socket);
    QSignalSpy texts(socket, &QWebSocket::textMessageReceived);
    QSignalSpy closed(socket, &QWebSocket::disconnected);
    // The service answers the channel's first text with the long one.
    QTRY_VERIFY_WITH_TIMEOUT(texts.count() + closed.count() >= 1, 30000);
    if (taken) {
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.first().first().toString().size(), size);
        QCOMPARE(closed.count(), 0);
    } else {
        QCOMPARE(texts.count(), 0);
        QCOMPARE(socket->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    }
}

QTEST_GUILESS_MAIN(TestDataReceive)
#include "test_data_receive.moc"
