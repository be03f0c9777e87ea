// Reply bodies decoded as their pieces arrive: never more made at a time
// than one piece, nothing made once the taker says stop, broken and cut
// streams told apart from whole ones.
#include "StandIn.h"

#include "net/BodyDecoder.h"

#include <QTest>

using qob::BodyDecoder;
using Encoding = BodyDecoder::Encoding;

// QTest looks column types up in the meta-type system, so addColumn and QFETCH need Encoding
// declared here. The macro specialises a Qt template and has to stay at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(BodyDecoder::Encoding)

namespace {

struct Taken
{
    // Stops growing once it holds 4 MiB, so it can be shorter than total. The 300031 bytes of
    // sampleJson() stay well below that.
    QByteArray bytes;
    int calls = 0;
    int largest = 0;
    qint64 total = 0;
};

// Feeds the body in pieces of `step` bytes (0: at once), keeping what is made.
bool decode(BodyDecoder& decoder, const QByteArray& body, int step, Taken* taken, qint64 stopAfter = -1)
{
    // Counts a piece before judging it, so the piece that crosses the limit is already in total
    // when the sink says stop.
    const auto sink = [taken, stopAfter](const char* data, int size) {
        ++taken->calls;
        taken->largest = qMax(taken->largest, size);
        taken->total += size;
        if (taken->bytes.size() < 4 * 1024 * 1024)
            taken->bytes.append(data, size);
        // A negative stopAfter means no limit. With 1048576, a total of exactly 1048576 still goes
        // on and 1048577 stops.
        return stopAfter < 0 || taken->total <= stopAfter;
    };
    const int piece = step > 0 ? step : qMax(1, body.size());
    // The last piece takes what is left: 300031 bytes in steps of 70001 make four full pieces and
    // one of 20027. An empty body feeds nothing and returns true.
    for (int at = 0; at < body.size(); at += piece)
        if (!decoder.feed(body.constData() + at, qMin(piece, body.size() - at), sink))
            return false;
    return true;
}

QByteArray sampleJson()
{
    return "{\"status\":\"success\",\"data\":[" + QByteArray("1,").repeated(150000) + "2]}";
}

} // namespace

class TestBodyDecoder : public QObject
{
    Q_OBJECT
private slots:
    void encodingOf_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<Encoding>("encoding");
        QTest::newRow("none") << QByteArray() << Encoding::Identity;
        QTest::newRow("identity") << QByteArray("identity") << Encoding::Identity;
        QTest::newRow("gzip") << QByteArray("gzip") << Encoding::Gzip;
        // The value is matched without regard to case or surrounding blanks.
        QTest::newRow("gzip, spaced and upper case") << QByteArray(" GZIP ") << Encoding::Gzip;
        QTest::newRow("x-gzip") << QByteArray("x-gzip") << Encoding::Gzip;
        QTest::newRow("deflate") << QByteArray("deflate") << Encoding::Deflate;
        QTest::newRow("brotli") << QByteArray("br") << Encoding::Unknown;
        // One unsupported name makes the whole list Unknown, even though gzip is in it.
        QTest::newRow("two encodings") << QByteArray("gzip, br") << Encoding::Unknown;
    }
    void encodingOf()
    {
        QFETCH(QByteArray, header);
        QTEST(BodyDecoder::encodingOf(header), "encoding");
    }

    void wholeBodies_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("step");
        const QByteArray json = sampleJson();
        const QByteArray gzip = standin::Reply::compressed(json, "gzip").body;
        QTest::newRow("identity at once") << Encoding::Identity << json << 0;
        QTest::newRow("identity in odd pieces") << Encoding::Identity << json << 70001;
        QTest::newRow("gzip at once") << Encoding::Gzip << gzip << 0;
        // Splits even the gzip header across calls, so the decoder has to keep its state between
        // feeds.
        QTest::newRow("gzip byte by byte") << Encoding::Gzip << gzip << 1;
        QTest::newRow("gzip with bytes after its end") << Encoding::Gzip << gzip + "trailing" << 0;
        QTest::newRow("deflate") << Encoding::Deflate << standin::Reply::compressed(json, "deflate").body
                                 << 333;
        // Raw deflate data lacks the zlib wrapper; the same Encoding::Deflate has to take both
        // forms.
        QTest::newRow("deflate without its header")
            << Encoding::Deflate << standin::Reply::compressed(json, "raw-deflate").body << 0;
    }
    void wholeBodies()
    {
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, body);
        QFETCH(int, step);
        BodyDecoder decoder(encoding);
        Taken taken;
        QVERIFY(decode(decoder, body, step, &taken));
        QCOMPARE(taken.bytes, sampleJson());
        QVERIFY(taken.largest <= BodyDecoder::kPieceBytes);
        QVERIFY(decoder.complete());
        QVERIFY(decoder.failure().isEmpty());
    }

    // 64 MB of zeros in about 64 kB, taken until a megabyte has passed:
    // what was made stops within a piece of that.
    void stopsWithinAPiece_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("at once") << 0;
        QTest::newRow("in pieces as they arrive") << 16 * 1024;
    }
    void stopsWithinAPiece()
    {
        QFETCH(int, step);
        const QByteArray bomb = standin::Reply::gzipOfZeros(qint64(64) << 20).body;
        BodyDecoder decoder(Encoding::Gzip);
        Taken taken;
        QVERIFY(!decode(decoder, bomb, step, &taken, 1 << 20));
        // Before the refused piece the total was at most 1048576, and that piece adds no more than
        // kPieceBytes.
        QVERIFY2(taken.total <= (1 << 20) + BodyDecoder::kPieceBytes,
                 qPrintable(QString::number(taken.total)));
        QVERIFY(!decoder.complete());
        // Stopped for good: nothing more is made.
        const int calls = taken.calls;
        // No limit is passed here, so the sink would accept anything and the false must come from
        // the decoder remembering the earlier stop.
        QVERIFY(!decode(decoder, bomb.right(1024), 0, &taken));
        QCOMPARE(taken.calls, calls);
    }

    void brokenOrCut_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fedWell");
        const QByteArray gzip = standin::Reply::compressed(sampleJson(), "gzip").body;
        QTest::newRow("not compressed at all")
            << Encoding::Gzip << QByteArray("{\"status\":\"success\"}") << false;
        QTest::newRow("gzip cut short") << Encoding::Gzip << gzip.left(gzip.size() / 2) << true;
        // The last 8 bytes of a gzip stream hold the check sum and the length. All the data is
        // there and feeding goes well, yet the stream must not count as complete.
        QTest::newRow("gzip without its trailer") << Encoding::Gzip << gzip.left(gzip.size() - 8) << true;
        QByteArray wrongSum = gzip;
        // The check sum fills the first four of the 8 trailer bytes, so size - 6 hits its third
        // byte and leaves the length intact.
        wrongSum[wrongSum.size() - 6] = char(wrongSum[wrongSum.size() - 6] ^ 0x5a);
        QTest::newRow("gzip with a wrong check sum") << Encoding::Gzip << wrongSum << false;
        QTest::newRow("an encoding not asked for") << Encoding::Unknown << sampleJson() << false;
    }
    void brokenOrCut()
    {
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, body);
        QFETCH(bool, fedWell);
        BodyDecoder decoder(encoding);
        Taken taken;
        QCOMPARE(decode(decoder, body, 4096, &taken), fedWell);
        QVERIFY(!decoder.complete());
        // A cut stream gives no failure text; complete() being false is what tells it from a whole
        // one.
        QCOMPARE(decoder.failure().isEmpty(), fedWell);
    }
};

QTEST_MAIN(TestBodyDecoder)
#include "test_body_decoder.moc"
