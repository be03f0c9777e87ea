// The local link's frame: the writer's bytes and the incremental reader.
#include "session/TesselFrame.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

namespace {

using Frames = QVector<TesselFrameReader::Frame>;

// A header spelled out byte by byte, so that a fault in the writer cannot
// hide behind the same fault here.
QByteArray header(quint32 total, quint16 type, const QByteArray& magic = "zur.")
{
    // The header is 20 bytes: four of magic, the total as four little-endian bytes, the type as
    // two, then two fixed bytes and eight zeros. A total of 92 goes out as 5c 00 00 00.
    QByteArray h = magic;
    h += char(total & 0xff);
    h += char((total >> 8) & 0xff);
    h += char((total >> 16) & 0xff);
    h += char((total >> 24) & 0xff);
    h += char(type & 0xff);
    h += char(type >> 8);
    // The explicit length keeps the zero byte. Built from the literal alone, the array would end
    // at the first NUL and the header would be one byte short.
    h += QByteArray("\x03\x00", 2);
    h += QByteArray(8, '\0');
    return h;
}

QByteArray frameBytes(quint16 type, const QByteArray& body)
{
    // The total counts the header as well as the body, so a 12-byte body gives 32 and an empty one
    // gives 20.
    return header(quint32(20 + body.size()), type) + body;
}

// Turns each frame into "type body", so a whole list compares in one step and a failure prints
// readable text. An empty body still leaves the space, as in "67 ".
QStringList describe(const Frames& frames)
{
    QStringList out;
    for (const auto& f : frames)
        out << QString::number(f.type) + QLatin1Char(' ') + QString::fromLatin1(f.body);
    return out;
}

// The finest split possible: two frames of 32 bytes become 64 chunks, so the reader has to keep
// its state across every field boundary.
QList<QByteArray> bytewise(const QByteArray& bytes)
{
    QList<QByteArray> chunks;
    for (char c : bytes)
        chunks << QByteArray(1, c);
    return chunks;
}

// Counts the writes that reach the device.
class CountingBuffer : public QBuffer
{
public:
    int writes = 0;

protected:
    // QIODevice::write() ends up in this virtual, so the counter goes up once per block handed
    // over, whatever its size. A header and body written separately would count as 2.
    qint64 writeData(const char* data, qint64 len) override
    {
        ++writes;
        return QBuffer::writeData(data, len);
    }
};

} // namespace

// Expected bytes come from header() and from literals, not from TesselFrame::encode(), so writer
// and reader are each held against an independent layout.
class TestTesselFrame : public QObject
{
    Q_OBJECT
private slots:
    void magicIsZurDot();
    void pictureSettingsFrameBytes();
    void writerSendsOneBlock();
    void longBodyWrittenWhole();
    void reader_data();
    void reader();
    void brokenReaderDiscardsLaterInput();
    void largeFrameArrivesInPieces();
    void resetStartsAfresh();
};

void TestTesselFrame::magicIsZurDot()
{
    QCOMPARE(TesselFrame::magic(), QByteArray("\x7a\x75\x72\x2e"));
    // Read as a little-endian number, the last magic byte, 2e, becomes the highest one.
    QCOMPARE(qFromLittleEndian<quint32>(TesselFrame::magic().constData()), 0x2E72757Au);
}

void TestTesselFrame::pictureSettingsFrameBytes()
{
    // The sensity goes in as text but comes out as a bare JSON number, and the flag comes out as
    // mode 1 or 0. Key order matters, because the comparison is byte for byte.
    const QByteArray body = TesselFrame::pictureSettingsBody(15, "9", true);
    QCOMPARE(
        body,
        QByteArray("{\"bitrates\":15,\"width\":1920,\"height\":1080,\"fps\":60,\"sensity\":9,\"mode\":1}"));
    QCOMPARE(body.size(), 72);
    QCOMPARE(
        TesselFrame::pictureSettingsBody(5, "5", false),
        QByteArray("{\"bitrates\":5,\"width\":1920,\"height\":1080,\"fps\":60,\"sensity\":5,\"mode\":0}"));

    // Body length and type number both happen to be 72 here. The total tells them apart: 72 + 20
    // is 92, or 0x5c, while the type field holds 0x48.
    const QByteArray frame = TesselFrame::encode(TesselFrameType::PictureSettings, body);
    QCOMPARE(frame.size(), 92);
    QCOMPARE(frame.left(20), QByteArray("\x7a\x75\x72\x2e"
                                        "\x5c\x00\x00\x00"
                                        "\x48\x00"
                                        "\x03\x00"
                                        "\x00\x00\x00\x00\x00\x00\x00\x00",
                                        20));
    QCOMPARE(frame.mid(20), body);
}

void TestTesselFrame::writerSendsOneBlock()
{
    CountingBuffer device;
    device.open(QIODevice::WriteOnly);
    TesselFrame::write(&device, TesselFrameType::Heartbeat,
                       "{\"data\":{\"isOutGame\":\"Running\"},\"status\":true}");
    QCOMPARE(device.writes, 1);
    QCOMPARE(device.data(), frameBytes(68, "{\"data\":{\"isOutGame\":\"Running\"},\"status\":true}"));
    TesselFrame::write(nullptr, TesselFrameType::Heartbeat, "x"); // no device: nothing happens
}

void TestTesselFrame::longBodyWrittenWhole()
{
    // The text around the filler takes 21 bytes in front and 3 behind, so 1452 + 24 makes 1476.
    // StartMessage travels as type 72, the same number as PictureSettings.
    const QByteArray body = "{\"data\":{\"gamePath\":\"" + QByteArray(1452, 'g') + "\"}}";
    QCOMPARE(body.size(), 1476);
    const QByteArray frame = TesselFrame::encode(TesselFrameType::StartMessage, body);
    QCOMPARE(frame, frameBytes(72, body));
    TesselFrameReader reader;
    QCOMPARE(describe(reader.feed(frame)), QStringList{"72 " + QString::fromLatin1(body)});
}

void TestTesselFrame::reader_data()
{
    // Each row gives the chunks in feeding order, the frames expected from all of them together,
    // and the reader's state after the last one. A broken reader is expected to hold 0 bytes.
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<int>("buffered");

    const QByteArray delay = frameBytes(64, "{\"Delay\":23}");
    const QByteArray status = frameBytes(66, "{\"Status\":1}");
    const QStringList both{"64 {\"Delay\":23}", "66 {\"Status\":1}"};

    QTest::newRow("two frames in one chunk") << QList<QByteArray>{delay + status} << both << false << 0;
    QTest::newRow("byte by byte") << bytewise(delay + status) << both << false << 0;
    // The cuts fall after 3 bytes, inside the magic, then after 9, between the two type bytes, and
    // then one byte before the second header is complete.
    QTest::newRow("split inside the header")
        << QList<QByteArray>{delay.left(3), delay.mid(3, 6), delay.mid(9) + status.left(19), status.mid(19)}
        << both << false << 0;
    // The first 32 bytes are used up. The 25 left over are a full header and 5 body bytes, which
    // stay buffered.
    QTest::newRow("second frame incomplete")
        << QList<QByteArray>{delay + status.left(25)} << QStringList{"64 {\"Delay\":23}"} << false << 25;
    QTest::newRow("other types come out too")
        << QList<QByteArray>{frameBytes(72, "{\"bitrates\":5}") + delay}
        << QStringList{"72 {\"bitrates\":5}", "64 {\"Delay\":23}"} << false << 0;
    QTest::newRow("empty body") << QList<QByteArray>{frameBytes(67, QByteArray()) + delay}
                                << QStringList{"67 ", "64 {\"Delay\":23}"} << false << 0;
    // Ten bytes replace ten, from offset 10 to the end of the header, so the total of 32 still
    // holds.
    QTest::newRow("version and reserved bytes ignored")
        << QList<QByteArray>{QByteArray(header(32, 64)).replace(10, 10, QByteArray("\x07\x01zzzzzzzz", 10))
                             + "{\"Delay\":23}"}
        << QStringList{"64 {\"Delay\":23}"} << false << 0;
    // A total below 20 cannot even cover the header. The good frame behind it is lost too, since
    // nothing marks where it would start.
    QTest::newRow("length 0") << QList<QByteArray>{header(0, 64) + delay} << QStringList() << true << 0;
    QTest::newRow("length 19") << QList<QByteArray>{header(19, 64) + delay} << QStringList() << true << 0;
    // The frame completed before the bad header is still handed out; the chunk fed afterwards is
    // not.
    QTest::newRow("length 19 after a good frame")
        << QList<QByteArray>{delay + header(19, 64), status} << QStringList{"64 {\"Delay\":23}"} << true << 0;
    QTest::newRow("bad magic in one byte")
        << QList<QByteArray>{header(32, 64, "zur,") + "{\"Delay\":23}" + status} << QStringList() << true
        << 0;
    QTest::newRow("bad magic arriving in pieces")
        << QList<QByteArray>{delay + "zu", "R.", status} << QStringList{"64 {\"Delay\":23}"} << true << 0;
    QTest::newRow("length above 64 KiB")
        << QList<QByteArray>{header(64 * 1024 + 1, 64), QByteArray(100, 'x')} << QStringList() << true << 0;
    // Taken as a signed int this total would be -1 and pass a check against the upper limit alone.
    QTest::newRow("length 0xffffffff")
        << QList<QByteArray>{header(0xffffffffu, 66) + QByteArray(40, 'x')} << QStringList() << true << 0;
    // The limit is inclusive: 65536 is accepted and waits with 20 + 1000 bytes buffered, while
    // 65537 breaks the reader.
    QTest::newRow("length of exactly 64 KiB waits")
        << QList<QByteArray>{header(64 * 1024, 67) + QByteArray(1000, 'x')} << QStringList() << false << 1020;
}

void TestTesselFrame::reader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, expected);
    QFETCH(bool, broken);
    QFETCH(int, buffered);

    TesselFrameReader reader;
    Frames frames;
    for (const QByteArray& chunk : chunks)
        frames += reader.feed(chunk);
    QCOMPARE(describe(frames), expected);
    QCOMPARE(reader.isBroken(), broken);
    QCOMPARE(reader.buffered(), buffered);
}

void TestTesselFrame::brokenReaderDiscardsLaterInput()
{
    TesselFrameReader reader;
    QVERIFY(reader.feed(header(19, 66)).isEmpty());
    QVERIFY(reader.isBroken());
    const QByteArray good = frameBytes(66, "{\"Status\":1}");
    // Each round offers 32 + 256 bytes, over a megabyte in all. A broken reader that still stored
    // its input would show it in buffered().
    for (int i = 0; i < 4096; ++i)
        QVERIFY(reader.feed(good + QByteArray(256, 'x')).isEmpty());
    QCOMPARE(reader.buffered(), 0);
}

void TestTesselFrame::largeFrameArrivesInPieces()
{
    TesselFrameReader reader;
    const QByteArray body(60000, 'r');
    const QByteArray big = frameBytes(67, body);
    Frames frames;
    // The frame is 60020 bytes, so it takes 61 pieces, the last of only 20 bytes; mid() stops at
    // the end by itself.
    for (int at = 0; at < big.size(); at += 1000)
        frames += reader.feed(big.mid(at, 1000));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().type, quint16(67));
    QVERIFY(frames.first().body == body);
    QCOMPARE(reader.buffered(), 0);
}

void TestTesselFrame::resetStartsAfresh()
{
    TesselFrameReader reader;
    // The frame is 31 bytes, so one is missing. Without the reset, the first byte of the next
    // frame would be taken as the end of this body.
    reader.feed(frameBytes(64, "{\"Delay\":5}").left(30));
    QCOMPARE(reader.buffered(), 30);
    reader.reset();
    QCOMPARE(describe(reader.feed(frameBytes(66, "{\"Status\":1}"))), QStringList{"66 {\"Status\":1}"});

    // A total of 3 breaks the reader, and feeding it more does not mend that. After reset() it
    // must accept frames again.
    reader.feed(header(3, 64));
    QVERIFY(reader.isBroken());
    reader.reset();
    QVERIFY(!reader.isBroken());
    QCOMPARE(describe(reader.feed(frameBytes(64, "{\"Delay\":5}"))), QStringList{"64 {\"Delay\":5}"});
}

// No application object is created, so tests added here cannot rely on an event loop, sockets or
// timers.
QTEST_APPLESS_MAIN(TestTesselFrame)
#include "test_tessel_frame.moc"
