// The stand-in's compressed bodies decode, with zlib's own checks, to what
// they stand for: a client test that sees one refused must not be seeing a
// broken stand-in.
#include "StandIn.h"

#include <QTest>

#include <zlib.h>

namespace {

// Inflates the whole body (windowBits as zlib takes them); -1 when it is not
// one whole stream, its check sum included. Counts the zeros it made.
qint64 inflatedSize(const QByteArray& body, int windowBits, qint64* zeros = nullptr,
                    QByteArray* out = nullptr)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return -1;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = uInt(body.size());
    QByteArray piece(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece.data());
        z.avail_out = uInt(piece.size());
        result = inflate(&z, Z_NO_FLUSH);
        const int made = piece.size() - int(z.avail_out);
        total += made;
        if (zeros)
            *zeros += std::count(piece.constData(), piece.constData() + made, '\0');
        if (out)
            out->append(piece.constData(), made);
        if (result == Z_BUF_ERROR || (result == Z_OK && made == 0 && z.avail_in == 0))
            break;
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? total : -1;
}

} // namespace

class TestStandinBodies : public QObject
{
    Q_OBJECT
private slots:
    void compressed_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<int>("windowBits");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("gzip") << QByteArray("gzip") << 15 + 16 << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate") << 15 << QByteArray("deflate");
        QTest::newRow("raw deflate") << QByteArray("raw-deflate") << -15 << QByteArray("deflate");
    }
    void compressed()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(int, windowBits);
        QFETCH(QByteArray, header);
        const QByteArray json = "{\"status\":\"success\",\"data\":\"" + QByteArray(50000, 'q') + "\"}";
        const standin::Reply reply = standin::Reply::compressed(json, encoding);
        QVERIFY(reply.body.size() < json.size() / 10);
        QByteArray decoded;
        QCOMPARE(inflatedSize(reply.body, windowBits, nullptr, &decoded), qint64(json.size()));
        QCOMPARE(decoded, json);
        QVERIFY(reply.headers.contains({QByteArray("Content-Encoding"), header}));
    }

    void gzipOfZeros_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("1 MiB") << (qint64(1) << 20);
        QTest::newRow("48 MiB") << (qint64(48) << 20);
    }
    void gzipOfZeros()
    {
        QFETCH(qint64, bytes);
        const standin::Reply reply = standin::Reply::gzipOfZeros(bytes);
        // About a thousandth on the wire.
        QVERIFY2(reply.body.size() < bytes / 500, qPrintable(QString::number(reply.body.size())));
        qint64 zeros = 0;
        QCOMPARE(inflatedSize(reply.body, 15 + 16, &zeros), bytes);
        QCOMPARE(zeros, bytes);
        QVERIFY(reply.headers.contains({QByteArray("Content-Encoding"), QByteArray("gzip")}));
    }
};

QTEST_MAIN(TestStandinBodies)
#include "test_standin_bodies.moc"
