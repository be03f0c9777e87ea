// The latency probe: request bytes, the reply rules, and live echoes over
// whichever ICMP socket this machine lets the process open.
#include "platform/IcmpSocket.h"
#include "session/IcmpPing.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QtTest>

#include <arpa/inet.h>

#include <memory>

using Kind = platform::IcmpSocket::Kind;
// addColumn<Kind> and QFETCH pass values through Qt's meta-type system, which needs this
// declaration. The macro specialises a Qt template and so has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Kind)

namespace {

// Takes ints so that values above 0x7f can be listed without a narrowing error; the cast keeps the
// low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// An echo message: type, code, checksum 0, identifier, sequence, send time, data.
QByteArray echo(int type, quint16 id, quint16 seq, quint32 time, int dataBytes = 32)
{
    // The default makes 12 + 32 = 44 bytes, the size of a real request. The checksum at offset 2
    // stays zero, and the matcher is expected to accept such replies, so these rows do not depend
    // on it being verified.
    QByteArray m(12 + dataBytes, '\0');
    m[0] = char(type);
    qToLittleEndian<quint16>(id, m.data() + 4);
    qToLittleEndian<quint16>(seq, m.data() + 6);
    qToLittleEndian<quint32>(time, m.data() + 8);
    return m;
}

// An IPv4 header of ihl words (options zero) with the given ttl.
QByteArray ipHeader(int ihl, int ttl)
{
    QByteArray h(ihl * 4, '\0');
    // The high half is the IP version and the low half the length in 4-byte words: 5 gives 0x45
    // and 20 bytes, 6 gives 0x46 and 24 bytes.
    h[0] = char(0x40 | ihl);
    h[8] = char(ttl);
    // Protocol number 1 is ICMP.
    h[9] = 1;
    return h;
}

// Datagrams as they arrive: the sender's address and the bytes.
using Arrivals = QList<QPair<QByteArray, QByteArray>>;

QString kindName(Kind kind)
{
    // Only Datagram and Raw are told apart here; noSocketFor() deals with None before calling.
    return kind == Kind::Datagram ? QStringLiteral("datagram") : QStringLiteral("raw");
}

// Why a row cannot run here: this process may open no ICMP socket of its
// kind (None: of either kind). Empty when it can.
QString noSocketFor(Kind kind)
{
    // The sockets are temporaries, opened only to ask and gone again before the test makes its
    // own. For None the default constructor is used, which picks a kind itself.
    const bool opens =
        kind == Kind::None ? platform::IcmpSocket().isOpen() : platform::IcmpSocket(kind).isOpen();
    if (opens)
        return QString();
    return QStringLiteral("this process may open no %1 ICMP socket")
        .arg(kind == Kind::None ? QStringLiteral("") : kindName(kind));
}

// What a round of the event loop told, and how often.
struct RoundSeen
{
    explicit RoundSeen(IcmpEchoRound* round)
    {
        // The lambda writes through this, so a RoundSeen must stay where it was constructed and
        // outlive any event loop run that can finish the round. With the round as context, the
        // connection ends when the round does.
        QObject::connect(round, &IcmpEchoRound::finished, round, [this](const PingAnswers& told) {
            ++count;
            answers = told;
        });
    }
    int count = 0;
    PingAnswers answers;
};

} // namespace

class TestIcmpPing : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing else in this process has drawn a sequence yet.
    void sequenceStartsAtOneAndWraps();
    void requestBytes();
    void checksum_data();
    void checksum();
    void replyMatcher_data();
    void replyMatcher();
    void liveEchoOfLoopback_data();
    void liveEchoOfLoopback();
    void rejectedAddressesFailAtOnce_data();
    void rejectedAddressesFailAtOnce();
    void unansweredAddressFailsAfterTheTimeout();
    void echoRound_data();
    void echoRound();
    void liveRoundOfLoopback_data();
    void liveRoundOfLoopback();
    void unansweredRoundEndsAfterOneBound();
    void eventLoopRoundOfLoopback_data();
    void eventLoopRoundOfLoopback();
    void eventLoopRoundWithNothingToWaitFor();
    void unansweredEventLoopRoundHoldsNothing();
};

void TestIcmpPing::sequenceStartsAtOneAndWraps()
{
    QCOMPARE(icmp::nextSequence(), quint16(1));
    quint16 last = 1;
    // Draws the 65534 values from 2 to 65535, which brings the 16-bit counter to its last value
    // before the wrap.
    for (int i = 2; i <= 65535; ++i)
        last = icmp::nextSequence();
    QCOMPARE(last, quint16(65535));
    QCOMPARE(icmp::nextSequence(), quint16(0)); // the 65536th echo
    QCOMPARE(icmp::nextSequence(), quint16(1));
}

void TestIcmpPing::requestBytes()
{
    // The cast keeps the low 16 bits, 0x2345, which lie in the packet as 45 23. The time 1000 is
    // 0x3e8 and lies as e8 03 00 00.
    const QByteArray request = icmp::echoRequest(quint16(0x12345), 1, 1000);
    QCOMPARE(request.size(), 44);
    // The checksum by hand, in little-endian words: 0x0008 + 0x2345 + 0x0001 + 0x03e8 = 0x2736,
    // whose complement 0xd8c9 is stored as c9 d8. The 32 zero data bytes add nothing.
    QCOMPARE(request.left(12),
             bytes({0x08, 0x00, 0xc9, 0xd8, 0x45, 0x23, 0x01, 0x00, 0xe8, 0x03, 0x00, 0x00}));
    QCOMPARE(request.mid(12), QByteArray(32, '\0'));
}

void TestIcmpPing::checksum_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("stored"); // the checksum as it lies in the packet
    // RFC 1071's example words; the sum of words read either way round
    // lies in memory the same way.
    QTest::newRow("RFC 1071 example")
        << bytes({0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}) << bytes({0x22, 0x0d});
    // The lone last byte counts as the word 10 00, padded with a zero behind it. That raises the
    // sum of the row above from ddf2 to edf2, and the complement is 120d.
    QTest::newRow("odd length") << bytes({0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7, 0x10})
                                << bytes({0x12, 0x0d});
    QTest::newRow("all zero") << QByteArray(44, '\0') << bytes({0xff, 0xff});
    // Twenty words of 0xffff add up to 0x13ffec; folding the carry back gives 0xffec + 0x13 =
    // 0xffff, and its complement is 0. A sum that dropped the carries would fail here.
    QTest::newRow("all ones") << QByteArray(40, '\xff') << bytes({0x00, 0x00});
}

void TestIcmpPing::checksum()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, stored);
    QByteArray field(2, '\0');
    // The function's value is written low byte first before comparing, so the rows can state the
    // bytes in packet order on a host of either byte order.
    qToLittleEndian<quint16>(
        icmp::checksum(reinterpret_cast<const unsigned char*>(data.constData()), data.size()), field.data());
    QCOMPARE(field, stored);

    // Any request with its checksum in place sums to zero.
    const QByteArray request = icmp::echoRequest(0xbeef, 0x1234, 0xdeadbeef);
    // If the other words sum to S, the field holds the complement of S; together they make 0xffff,
    // which complements to 0.
    QCOMPARE(icmp::checksum(reinterpret_cast<const unsigned char*>(request.constData()), request.size()),
             quint16(0));
}

void TestIcmpPing::replyMatcher_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("withIpHeader");
    QTest::addColumn<bool>("accepted");
    // dataBytes and ttl are compared only for accepted rows, so the refused ones just carry zeros.
    // dataBytes is what follows the 12 bytes of echo header and send time.
    QTest::addColumn<int>("dataBytes");
    QTest::addColumn<int>("ttl");

    const quint16 id = 0x2345, seq = 7;
    const quint32 sent = 5000;
    QTest::newRow("raw: full reply") << ipHeader(5, 64) + echo(0, id, seq, sent) << true << true << 32 << 64;
    // With six header words the echo starts at byte 24, so a matcher that assumed 20 would read
    // the wrong fields.
    QTest::newRow("raw: IP options") << ipHeader(6, 57) + echo(0, id, seq, sent) << true << true << 32 << 57;
    QTest::newRow("raw: header and send time only")
        << ipHeader(5, 64) + echo(0, id, seq, sent, 0) << true << true << 0 << 64;
    // Type 8 is an echo request. A raw socket also receives the requests sent to loopback, with
    // the right identifier and sequence, so the type alone tells them from replies.
    QTest::newRow("raw: our own request looped back")
        << ipHeader(5, 64) + echo(8, id, seq, sent) << true << false << 0 << 0;
    QTest::newRow("raw: unreachable") << ipHeader(5, 64) + echo(3, id, seq, sent) << true << false << 0 << 0;
    QTest::newRow("raw: another probe's sequence")
        << ipHeader(5, 64) + echo(0, id, seq + 1, sent) << true << false << 0 << 0;
    QTest::newRow("raw: another process")
        << ipHeader(5, 64) + echo(0, id + 1, seq, sent) << true << false << 0 << 0;
    // 20 bytes of IP header and 12 of echo make 32 the shortest acceptable length; 31 cuts off the
    // last byte of the send time.
    QTest::newRow("raw: send time cut short")
        << (ipHeader(5, 64) + echo(0, id, seq, sent)).left(31) << true << false << 0 << 0;
    // 28 bytes hold the IP header and the 8-byte echo header but no send time, so no round trip
    // could be computed.
    QTest::newRow("raw: echo header only")
        << (ipHeader(5, 64) + echo(0, id, seq, sent)).left(28) << true << false << 0 << 0;
    // 0x44 claims four words, or 16 bytes, which is less than the smallest valid IPv4 header.
    QTest::newRow("raw: header length below 20")
        << QByteArray(ipHeader(5, 64) + echo(0, id, seq, sent)).replace(0, 1, "\x44") << true << false << 0
        << 0;
    // 0x4f claims fifteen words, or 60 bytes, while the datagram has only 32. Trusting the field
    // would read past the end of the buffer.
    QTest::newRow("raw: header length past the datagram")
        << QByteArray(ipHeader(5, 64) + echo(0, id, seq, sent, 0)).replace(0, 1, "\x4f") << true << false << 0
        << 0;
    QTest::newRow("raw: shorter than an IP header") << ipHeader(5, 64).left(19) << true << false << 0 << 0;
    // Without an IP header there is no TTL in the bytes, so the expected 51 is the value that the
    // test passes to the matcher.
    QTest::newRow("datagram: full reply") << echo(0, id, seq, sent) << false << true << 32 << 51;
    // One byte short of the 12 that a reply without an IP header must have.
    QTest::newRow("datagram: cut short") << echo(0, id, seq, sent).left(11) << false << false << 0 << 0;
    QTest::newRow("datagram: wrong type") << echo(3, id, seq, sent) << false << false << 0 << 0;
}

void TestIcmpPing::replyMatcher()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, withIpHeader);
    QFETCH(bool, accepted);
    QFETCH(int, dataBytes);
    QFETCH(int, ttl);

    PingResult result;
    // Values that no row can produce, so a refused datagram that still wrote into the result is
    // noticed.
    result.sequence = 999;
    result.roundTripMs = 999;
    const bool matched = icmp::matchEchoReply(reinterpret_cast<const unsigned char*>(datagram.constData()),
                                              datagram.size(), withIpHeader, 0x2345, 7, 5042, 51, &result);
    QCOMPARE(matched, accepted);
    if (!accepted) {
        QCOMPARE(result.sequence, quint16(999)); // untouched
        QCOMPARE(result.roundTripMs, 999u);
        return;
    }
    QCOMPARE(result.sequence, quint16(7));
    // The reply carries the send time 5000 and the matcher is told that it is now 5042.
    QCOMPARE(result.roundTripMs, 42u);
    QCOMPARE(result.dataBytes, dataBytes);
    QCOMPARE(result.ttl, ttl);

    // The 32-bit clock may wrap between request and reply.
    QByteArray wrapped = datagram;
    // The send time lies 8 bytes into the echo, which starts after the IP header where there is
    // one: offset 28 for five words, 32 for six, 8 without. Sent at 0xfffffff0 and received at
    // 0x10, the unsigned difference is 0x20, or 32 ms.
    qToLittleEndian<quint32>(0xfffffff0u, wrapped.data() + (withIpHeader ? (wrapped[0] & 0x0f) * 4 : 0) + 8);
    QVERIFY(icmp::matchEchoReply(reinterpret_cast<const unsigned char*>(wrapped.constData()), wrapped.size(),
                                 withIpHeader, 0x2345, 7, 0x10, 51, &result));
    QCOMPARE(result.roundTripMs, 32u);
}

void TestIcmpPing::liveEchoOfLoopback_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("first kind that opens") << Kind::None;
    QTest::newRow("datagram") << Kind::Datagram;
    QTest::newRow("raw") << Kind::Raw;
}

void TestIcmpPing::liveEchoOfLoopback()
{
    QFETCH(Kind, kind);
    const QString unavailable = noSocketFor(kind);
    // Skips only this data row; the other kinds are still tried.
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    IcmpPing probe = kind == Kind::None ? IcmpPing() : IcmpPing(kind);
    // The second pass shows that one probe can be used again on the socket it already has.
    for (int round = 0; round < 2; ++round) {
        // Asking for the sequence uses one up, so the ping takes the one after it. The cast makes
        // 65535 + 1 come out as 0, as the counter does.
        const quint16 expected = quint16(icmp::nextSequence() + 1);
        PingResult result;
        // The callers wait 100 ms; a loaded machine is given more.
        QVERIFY(probe.ping("127.0.0.1", &result, 3000));
        QCOMPARE(result.sequence, expected);
        QCOMPARE(result.dataBytes, 32);
        QVERIFY2(result.ttl > 0 && result.ttl <= 255, qPrintable(QString::number(result.ttl)));
        QVERIFY2(result.roundTripMs < 3000, qPrintable(QString::number(result.roundTripMs)));
    }
}

void TestIcmpPing::rejectedAddressesFailAtOnce_data()
{
    QTest::addColumn<QByteArray>("address");
    // A flag is needed because constData() of a null QByteArray still points to an empty string;
    // only the test itself can pass nullptr.
    QTest::addColumn<bool>("null");
    QTest::newRow("null") << QByteArray() << true;
    QTest::newRow("empty") << QByteArray("") << false;
    // The name would resolve on most machines, so its refusal shows that only numeric addresses
    // are taken.
    QTest::newRow("host name") << QByteArray("localhost") << false;
    QTest::newRow("octet too large") << QByteArray("256.1.1.1") << false;
    QTest::newRow("not an address") << QByteArray("1.2.3.4.5") << false;
}

void TestIcmpPing::rejectedAddressesFailAtOnce()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, null);
    IcmpPing probe;
    PingResult result;
    result.ttl = -7;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!probe.ping(null ? nullptr : address.constData(), &result, 100));
    // Half the 100 ms timeout: a probe that sent something and waited for it could not return this
    // early.
    QVERIFY2(clock.elapsed() < 50, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(result.ttl, -7);
}

void TestIcmpPing::unansweredAddressFailsAfterTheTimeout()
{
    const QByteArray unanswered = testsupport::unansweredAddress(1).toLatin1();
    if (unanswered.isEmpty())
        QSKIP("no unanswered network here: run through run_in_netns.sh");
    // Points into the buffer of unanswered, which therefore has to stay alive and unchanged until
    // the ping is done.
    const char* address = unanswered.constData();
    platform::IcmpSocket probeSocket;
    if (!probeSocket.isOpen())
        QSKIP("this process may open no ICMP socket");
    // Proves that sending to this address works, so the failure below comes from the missing reply
    // and not from a refused send.
    QVERIFY(probeSocket.sendTo(inet_addr(address), icmp::echoRequest(1, 1, 0)));

    IcmpPing probe;
    PingResult result;
    result.ttl = -7;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!probe.ping(address, &result, 100));
    const qint64 elapsed = clock.elapsed();
    // The lower limit allows a few milliseconds for timer precision, the upper one for a loaded
    // machine.
    QVERIFY2(elapsed >= 95 && elapsed < 1500, qPrintable(QString::number(elapsed)));
    QCOMPARE(result.ttl, -7);
}

void TestIcmpPing::echoRound_data()
{
    // Three requests of one round: slot 0 to 10.0.0.1 (sequence 20), slot 2
    // to 10.0.0.2 (21), slot 5 to 10.0.0.1 again (22). Each row is the
    // datagrams that arrive, in order, and the slots they answer.
    QTest::addColumn<Arrivals>("arrivals");
    // One entry per arrival: the slot it answers, or -1 when it is passed over. waiting stays true
    // until all three slots have been answered.
    QTest::addColumn<QList<int>>("answering");
    QTest::addColumn<bool>("waiting");

    const quint16 id = 0x2345;
    const QByteArray a = "10.0.0.1", b = "10.0.0.2", c = "10.0.0.9";
    const auto reply = [&](quint16 seq) { return ipHeader(5, 64) + echo(0, id, seq, 100); };
    // Slots 0 and 5 share an address and are answered in reverse order, so only the sequence can
    // tell them apart.
    QTest::newRow("each from its own address")
        << Arrivals{{b, reply(21)}, {a, reply(22)}, {a, reply(20)}} << QList<int>{2, 5, 0} << false;
    QTest::newRow("a late reply to an earlier round")
        << Arrivals{{a, reply(19)}, {a, reply(20)}} << QList<int>{-1, 0} << true;
    QTest::newRow("the right sequence from another address")
        << Arrivals{{b, reply(20)}, {c, reply(21)}} << QList<int>{-1, -1} << true;
    QTest::newRow("a reply counts once")
        << Arrivals{{b, reply(21)}, {b, reply(21)}} << QList<int>{2, -1} << true;
    QTest::newRow("another process's identifier")
        << Arrivals{{b, ipHeader(5, 64) + echo(0, id + 1, 21, 100)}} << QList<int>{-1} << true;
    QTest::newRow("our own request looped back")
        << Arrivals{{b, ipHeader(5, 64) + echo(8, id, 21, 100)}} << QList<int>{-1} << true;
}

void TestIcmpPing::echoRound()
{
    QFETCH(Arrivals, arrivals);
    QFETCH(QList<int>, answering);
    QFETCH(bool, waiting);
    icmp::EchoRound round(0x2345);
    round.add(0, inet_addr("10.0.0.1"), 20);
    round.add(2, inet_addr("10.0.0.2"), 21);
    round.add(5, inet_addr("10.0.0.1"), 22);
    QVERIFY(round.waiting());
    QList<int> answered;
    for (const auto& arrival : arrivals) {
        PingResult result;
        result.sequence = 999;
        // The replies were built with send time 100 and the round is told that it is now 142,
        // hence the 42 ms checked below.
        const int slot =
            round.accept(reinterpret_cast<const unsigned char*>(arrival.second.constData()),
                         arrival.second.size(), true, inet_addr(arrival.first.constData()), 142, -1, &result);
        answered << slot;
        // A refused arrival must leave the 999 in place; an accepted one must carry the sequence
        // that was registered for its slot.
        QCOMPARE(result.sequence, slot < 0 ? quint16(999) : quint16(slot == 0 ? 20 : slot == 2 ? 21 : 22));
        if (slot >= 0)
            QCOMPARE(result.roundTripMs, 42u);
    }
    QCOMPARE(answered, answering);
    QCOMPARE(round.waiting(), waiting);
}

void TestIcmpPing::liveRoundOfLoopback_data()
{
    liveEchoOfLoopback_data();
}

void TestIcmpPing::liveRoundOfLoopback()
{
    QFETCH(Kind, kind);
    const QString unavailable = noSocketFor(kind);
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    IcmpPing probe = kind == Kind::None ? IcmpPing() : IcmpPing(kind);
    // A round that waits for nothing leaves its reply unread on the socket:
    // the next round must pass it over and take its own.
    QCOMPARE(probe.pingAll({"127.0.0.1"}, 0).size(), 1);
    // Drawn after the zero-wait round, so the three valid addresses below must take the values
    // that directly follow it.
    const quint16 first = quint16(icmp::nextSequence() + 1);
    // The callers wait 100 ms; a loaded machine is given more.
    const QVector<std::optional<PingResult>> answers =
        probe.pingAll({"127.0.0.1", "localhost", "127.0.0.2", "", QByteArray(), "127.0.0.3"}, 3000);
    QCOMPARE(answers.size(), 6);
    // The host name, the empty address and the null one fail without an error for the whole round,
    // and their places in the answer are kept.
    QVERIFY(!answers[1] && !answers[3] && !answers[4]);
    QList<quint16> sequences;
    for (int i : {0, 2, 5}) {
        QVERIFY2(answers[i], qPrintable(QString::number(i)));
        QCOMPARE(answers[i]->dataBytes, 32);
        QVERIFY(answers[i]->roundTripMs < 3000);
        sequences << answers[i]->sequence;
    }
    // Only the addresses drew sequences, one each, in order.
    QCOMPARE(sequences, (QList<quint16>{first, quint16(first + 1), quint16(first + 2)}));
}

void TestIcmpPing::unansweredRoundEndsAfterOneBound()
{
    if (testsupport::unansweredAddress(1).isEmpty())
        QSKIP("no unanswered network here: run through run_in_netns.sh");
    IcmpPing probe;
    platform::IcmpSocket socket;
    // Without a socket the round could not wait at all, and the timing check would fail for the
    // wrong reason.
    if (!socket.isOpen())
        QSKIP("this process may open no ICMP socket");
    QList<QByteArray> addresses;
    for (int host = 1; host <= 10; ++host)
        addresses << testsupport::unansweredAddress(host).toLatin1();
    // Comes last, as slot 10, so its answer has to be picked up although the ten addresses before
    // it stay silent.
    addresses << "127.0.0.1";
    QElapsedTimer clock;
    clock.start();
    const QVector<std::optional<PingResult>> answers = probe.pingAll(addresses, 100);
    const qint64 elapsed = clock.elapsed();
    // One bound for all, not one each; the answered one does not end it.
    QVERIFY2(elapsed >= 95 && elapsed < 1000, qPrintable(QString::number(elapsed)));
    for (int i = 0; i < 10; ++i)
        QVERIFY(!answers[i]);
    QVERIFY(answers[10]);
}

void TestIcmpPing::eventLoopRoundOfLoopback_data()
{
    liveEchoOfLoopback_data();
}

// The round of the event loop: start() only sends; the answers come in
// finished(), once, in the order of the addresses.
void TestIcmpPing::eventLoopRoundOfLoopback()
{
    QFETCH(Kind, kind);
    const QString unavailable = noSocketFor(kind);
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(unavailable));

    // A round is a QObject and cannot be copied or moved, so the choice between the two
    // constructors is made on pointers.
    const auto round =
        kind == Kind::None ? std::make_unique<IcmpEchoRound>() : std::make_unique<IcmpEchoRound>(kind);
    const RoundSeen seen(round.get());
    const quint16 first = quint16(icmp::nextSequence() + 1);
    // The callers wait 100 ms; a loaded machine is given more.
    round->start({"127.0.0.1", "localhost", "127.0.0.2"}, 30000);
    // No signal may come from inside start(), so a caller can safely finish its own setup after
    // the call.
    QCOMPARE(seen.count, 0);
    QVERIFY(!round->isFinished());
    QTRY_COMPARE_WITH_TIMEOUT(seen.count, 1, 30000);
    QVERIFY(round->isFinished());
    const PingAnswers& answers = seen.answers;
    QCOMPARE(answers.size(), 3);
    QVERIFY(answers[0] && !answers[1] && answers[2]);
    QCOMPARE(answers[0]->sequence, first);
    // The host name in between drew no sequence, so the third address gets the one right after the
    // first.
    QCOMPARE(answers[2]->sequence, quint16(first + 1));
    QCOMPARE(answers[2]->dataBytes, 32);
    // All in: it did not wait for its bound, and it tells once.
    QTest::qWait(50);
    QCOMPARE(seen.count, 1);
}

void TestIcmpPing::eventLoopRoundWithNothingToWaitFor()
{
    // None is handed to the constructor here and yields a round without a socket. The loopback
    // rows use None only as a mark for the default constructor.
    IcmpEchoRound round(Kind::None);
    const RoundSeen seen(&round);
    round.start({"localhost", QByteArray()}, 100);
    // Even without a socket or an address the answer comes from the event loop.
    QCOMPARE(seen.count, 0);
    QTRY_COMPARE_WITH_TIMEOUT(seen.count, 1, 30000);
    // Each address keeps its place in the answers even though nothing could be sent.
    QCOMPARE(seen.answers.size(), 2);
    QVERIFY(!seen.answers[0] && !seen.answers[1]);
}

void TestIcmpPing::unansweredEventLoopRoundHoldsNothing()
{
    if (testsupport::unansweredAddress(1).isEmpty())
        QSKIP("no unanswered network here: run through run_in_netns.sh");
    if (!platform::IcmpSocket().isOpen())
        QSKIP("this process may open no ICMP socket");
    QList<QByteArray> addresses;
    for (int host = 1; host <= 10; ++host)
        addresses << testsupport::unansweredAddress(host).toLatin1();
    addresses << "127.0.0.1";
    IcmpEchoRound round;
    const RoundSeen seen(&round);
    QElapsedTimer clock;
    clock.start();
    round.start(addresses, 100);
    // start() has returned with ten addresses still silent, so the caller was not held up for the
    // bound.
    QCOMPARE(seen.count, 0);
    QTRY_COMPARE_WITH_TIMEOUT(seen.count, 1, 30000);
    const qint64 elapsed = clock.elapsed();
    // One bound for all; the answered one does not end it.
    QVERIFY2(elapsed >= 95, qPrintable(QString::number(elapsed)));
    for (int i = 0; i < 10; ++i)
        QVERIFY(!seen.answers[i]);
    QVERIFY(seen.answers[10]);
}

// The probes need an event loop but no widgets, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestIcmpPing)
#include "test_icmp_ping.moc"
