/*
 * Warms PNG files into QPixmapCache and checks that a later QPixmap(path) is served from there
 * with the picture a plain load gives, then checks which paths picturesOf finds in style sheet
 * text. The pictures are written to a temporary directory in several pixel formats. The cache is
 * shared by the whole process, so the order of loading, clearing, warming and finding decides what
 * a test proves.
 */
#include "framework/PixmapWarmup.h"

#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QtTest>

class PixmapWarmupTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and data row, so entries from an earlier one
    // cannot satisfy a find().
    void init() { QPixmapCache::clear(); }

    // What QPixmap(path) then gives is the warmed picture, in the form and
    // with the pixels it would have decoded itself.
    void aWarmedPictureIsWhatQPixmapLoads_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("alpha");
        QTest::newRow("opaque with an alpha channel") << int(QImage::Format_ARGB32) << 255;
        QTest::newRow("translucent") << int(QImage::Format_ARGB32) << 90;
        QTest::newRow("transparent") << int(QImage::Format_ARGB32) << 0;
        QTest::newRow("without an alpha channel") << int(QImage::Format_RGB32) << 255;
        QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 255;
        QTest::newRow("16 bits a channel") << int(QImage::Format_RGBA64) << 255;
        QTest::newRow("16 bits a channel, translucent") << int(QImage::Format_RGBA64) << 90;
    }
    void aWarmedPictureIsWhatQPixmapLoads()
    {
        QFETCH(int, format);
        QFETCH(int, alpha);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QImage source(37, 21, QImage::Format_ARGB32);
        // The products stay within a byte: at x = 36, y = 20 they are 252, 240 and 168, so no
        // colour wraps round.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 7, y * 12, (x + y) * 3, alpha));
        QVERIFY(source.convertToFormat(QImage::Format(format)).save(path));

        // QPixmap caches what it loads from a file. Without the clear below, find() could return
        // this load's entry and prove nothing about warm().
        const QImage plain = QPixmap(path).toImage();
        QPixmapCache::clear();
        pixmapwarmup::warm({path});
        QPixmap cached;
        QVERIFY(QPixmapCache::find(pixmapwarmup::cacheKey(path), &cached));
        const QPixmap loaded(path);
        // Equal QPixmap::cacheKey() values mean both share the same pixel data, so the file was
        // not decoded a second time.
        QCOMPARE(loaded.cacheKey(), cached.cacheKey());
        QCOMPARE(loaded.toImage().format(), plain.format());
        QCOMPARE(loaded.toImage(), plain);
    }

    void aPalettePictureIsLeftToQPixmap()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("palette.png"));
        QImage source(8, 8, QImage::Format_RGB32);
        source.fill(Qt::darkCyan);
        QVERIFY(source.convertToFormat(QImage::Format_Indexed8).save(path));
        pixmapwarmup::warm({path});
        QPixmap cached;
        // This must come before QPixmap(path) below, since that load may itself fill the cache.
        QVERIFY(!QPixmapCache::find(pixmapwarmup::cacheKey(path), &cached));
        QVERIFY(!QPixmap(path).isNull());
    }

    void picturesOfAStyleSheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("none") << QStringLiteral("color:#fff;") << QStringList{};
        // Three urls give two paths: repeats are dropped, order of first appearance is kept, and
        // blanks inside the brackets are trimmed.
        QTest::newRow("states, one repeated")
            << QStringLiteral(
                   "QPushButton{border-image:url(:/ui/a_n.png);}QPushButton:hover{border-image: url( "
                   ":/ui/a_p.png );}QPushButton:pressed{border-image:url(:/ui/a_p.png)}")
            << QStringList{QStringLiteral(":/ui/a_n.png"), QStringLiteral(":/ui/a_p.png")};
        // The quotes go, but the blank before ".png" belongs to the name and must stay.
        QTest::newRow("quoted, spaces in the name")
            << QStringLiteral("image:url(\":/ui/icon_home_free .png\");background-image:url(':/ui/b.png')")
            << QStringList{QStringLiteral(":/ui/icon_home_free .png"), QStringLiteral(":/ui/b.png")};
        QTest::newRow("files outside the resources left to Qt")
            << QStringLiteral("image:url(/tmp/x.png);border-image:url(ui/y.png)") << QStringList{};
    }
    void picturesOfAStyleSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, pictures);
        QCOMPARE(pixmapwarmup::picturesOf(sheet), pictures);
    }
};

QTEST_MAIN(PixmapWarmupTest)
#include "test_pixmapwarmup.moc"
