/*
 * Drives the small display widgets directly and reads back what they show: sizes, pixels, label
 * texts and signals. The progress bar is compared with the pictures in the resources, the buttons
 * are sent mouse or hover events, and the rotating text is mostly advanced by calling scrollPre()
 * by hand. The last test instead lets the text's own timer run, which takes about six seconds.
 * Tests that depend on font names or text widths install the font substitutions first, so they
 * don't rely on another test having run.
 */
#include "framework/Handbtn.h"
#include "framework/RadiusProgressBar.h"
#include "framework/ScrollText.h"
#include "framework/exitbottn.h"
#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QtMath>
#include <QtTest>

// The helpers stay out of the slots section, because Qt Test looks there for test functions.
class DisplayWidgetsTest : public QObject
{
    Q_OBJECT

private:
    // Compares every pixel with the top left one, so a single drawn glyph or icon pixel on a plain
    // background makes it false.
    static bool uniform(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    }
    // Advances the text by hand and notes the incoming label after each tick. The label is read
    // straight after scrollPre(), so its text must be set at the start of the slide, not at the
    // end. A line too long for the widget is returned in its shortened form.
    static QStringList shownLines(ScrollText& text, int ticks)
    {
        auto* in = text.findChild<QLabel*>(QStringLiteral("inLabel"));
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            text.scrollPre();
            shown << in->text();
        }
        return shown;
    }

private slots:
    void windowsFontNamesResolveToInstalledFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("chinese name") << QStringLiteral("微软雅黑");
        QTest::newRow("english name") << QStringLiteral("Microsoft YaHei");
        QTest::newRow("style-sheet spelling") << QStringLiteral("Microsoft Yahei");
    }
    void windowsFontNamesResolveToInstalledFont()
    {
        QFETCH(QString, family);
        platform::installFontSubstitutions();
        // QFontInfo reports the font really used, not the one asked for, so this needs WenQuanYi
        // Micro Hei installed on the machine.
        QCOMPARE(QFontInfo(QFont(family, 12)).family(), QStringLiteral("WenQuanYi Micro Hei"));
    }

    void fillWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("expected");
        QTest::newRow("minimum shows only the track") << 202 << 0 << 0 << 100 << 0;
        QTest::newRow("half of 202 is 101") << 202 << 50 << 0 << 100 << 101;
        QTest::newRow("maximum fills the width") << 202 << 100 << 0 << 100 << 202;
        // 202 * 33 / 100 is 66.66, which must be cut to 66, not rounded to 67.
        QTest::newRow("fraction truncates") << 202 << 33 << 0 << 100 << 66;
        // The fill counts from the minimum: 0 lies 10 steps into a range of 20, so half of 200 is
        // filled.
        QTest::newRow("offset range") << 200 << 0 << -10 << 10 << 100;
        // With a span of 0 there is nothing to divide by; the result must be 0.
        QTest::newRow("empty range fills nothing") << 202 << 5 << 0 << 0 << 0;
        QTest::newRow("equal bounds fills nothing") << 202 << 7 << 7 << 7 << 0;
        // Without the clamp, 150 of 100 would give 303, wider than the bar.
        QTest::newRow("value past the range is clamped") << 202 << 150 << 0 << 100 << 202;
    }
    void fillWidth()
    {
        QFETCH(int, width);
        QFETCH(int, value);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, expected);
        QCOMPARE(RadiusProgressBar::fillWidth(width, value, minimum, maximum), expected);
    }

    void progressBarPaintsFillOverTrack()
    {
        // Pictures and grabs are converted to the same format, so their pixel values can be
        // compared directly.
        const QImage track =
            QImage(QStringLiteral(":/ui/jdt_bg2.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage fill = QImage(QStringLiteral(":/ui/jdt_bg3.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(track.size(), QSize(202, 17));
        QCOMPARE(fill.size(), QSize(202, 17));
        // If both pictures had the same colour at this point, the checks below could not tell fill
        // from track.
        QVERIFY(track.pixel(100, 8) != fill.pixel(100, 8));

        RadiusProgressBar bar;
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 100);
        QCOMPARE(bar.value(), 0);
        // The bar gets the size of the pictures, so a pixel has the same coordinates in all three
        // images.
        bar.resize(202, 17);
        QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shot.pixel(100, 8), track.pixel(100, 8));

        bar.setValue(50);
        shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Half of 202 fills 101 columns, 0 to 100: column 100 is the last of the fill and 101 the
        // first of the bare track.
        QCOMPARE(shot.pixel(100, 8), fill.pixel(100, 8));
        QCOMPARE(shot.pixel(101, 8), track.pixel(101, 8));

        // An empty range accepts any value; it must still paint just the track.
        bar.setRange(0, 0);
        bar.setValue(5);
        shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shot.pixel(100, 8), track.pixel(100, 8));
    }

    void exitbottnTakesPictureSize()
    {
        exitbottn button;
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        button.setImages(QStringLiteral(":/ui/icon_close_sm_3.png"),
                         QStringLiteral(":/ui/icon_close_sm_3.png"));
        // The size, its minimum and maximum, and the icon size all follow the picture, so a layout
        // cannot stretch the button.
        QCOMPARE(button.size(), QSize(13, 14));
        QCOMPARE(button.minimumSize(), QSize(13, 14));
        QCOMPARE(button.maximumSize(), QSize(13, 14));
        QCOMPARE(button.iconSize(), QSize(13, 14));
        QCOMPARE(button.styleSheet(), QStringLiteral("QPushButton{border:0px;}"));
    }

    void exitbottnWithMissingPictureChangesNothing()
    {
        exitbottn button;
        // Size, caption and style sheet get values of their own first, so that any change made by
        // the failed setImages() shows up.
        button.setText(QStringLiteral("X"));
        button.resize(40, 30);
        button.setStyleSheet(QStringLiteral("color: red;"));
        button.setImages(QStringLiteral(":/ui/no_such_picture.png"), QString());
        QCOMPARE(button.size(), QSize(40, 30));
        QCOMPARE(button.styleSheet(), QStringLiteral("color: red;"));
        QVERIFY(button.icon().isNull());
        // Neither picture nor caption: the grab is background only.
        QVERIFY(uniform(button.grab().toImage()));
    }

    void exitbottnPressedLookFollowsTheMouse()
    {
        exitbottn button;
        button.setImages(QStringLiteral(":/ui/icon_close_sm_3.png"),
                         QStringLiteral(":/ui/icon_close_sm_3.png"));
        QSignalSpy clicked(&button, &QPushButton::clicked);
        // Press and release are sent separately so that the state between them can be checked;
        // together they still count as one click.
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(button.isPressedLook());
        QTest::mouseRelease(&button, Qt::LeftButton);
        QVERIFY(!button.isPressedLook());
        QCOMPARE(clicked.count(), 1);
    }

    void handbtnAnnouncesHover()
    {
        Handbtn button;
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy shown(&button, &Handbtn::show_freetime);
        QSignalSpy hidden(&button, &Handbtn::hide_freetime);
        // The events are sent straight to the button, so the test needs neither a shown window nor
        // a real pointer.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(hidden.count(), 0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QCOMPARE(hidden.count(), 1);
    }

    void scrollTextRotates_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("ticksBefore");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("expected");
        const QStringList abc{"1", "2", "3"};
        QTest::newRow("three lines wrap")
            << abc << 0 << QStringList() << QStringList{"1", "2", "3", "1", "2"};
        // After two ticks the next position is 2, past the end of a list of two, so the rotation
        // starts again at "x".
        QTest::newRow("position beyond new list restarts")
            << abc << 2 << QStringList{"x", "y"} << QStringList{"x", "y", "x"};
        // After one tick the next position is 1, which the new list also has, so it goes on with
        // "y" and then wraps to "x".
        QTest::newRow("position inside new list goes on")
            << abc << 1 << QStringList{"x", "y"} << QStringList{"y", "x"};
    }
    void scrollTextRotates()
    {
        QFETCH(QStringList, first);
        QFETCH(int, ticksBefore);
        QFETCH(QStringList, second);
        QFETCH(QStringList, expected);
        ScrollText text;
        text.setTexts(first);
        // Called only to move the position; the returned lines are not needed.
        shownLines(text, ticksBefore);
        // An empty second list in a row means that the first one stays in place.
        if (!second.isEmpty())
            text.setTexts(second);
        QCOMPARE(shownLines(text, expected.size()), expected);
        QCOMPARE(text.getCurrentText(), expected.last());
    }

    void scrollTextWithEmptyListStaysStill()
    {
        ScrollText text;
        text.resize(200, 20);
        auto* in = text.findChild<QLabel*>(QStringLiteral("inLabel"));
        // Ticking with no lines must not index into the empty list; the label stays blank and
        // hidden.
        QCOMPARE(shownLines(text, 2), (QStringList{QString(), QString()}));
        QVERIFY(in->isHidden());
        QVERIFY(!text.grab().isNull());

        text.setTexts({"a"});
        text.scrollPre();
        // Emptying the list keeps the line already on show, and the next tick leaves it there.
        text.setTexts({});
        text.scrollPre();
        QCOMPARE(in->text(), QStringLiteral("a"));
    }

    void scrollTextSlidesNewLineInAndOldLineOut()
    {
        // As a child of a host the text keeps exactly the 200 x 20 it is given, which a top-level
        // window might not.
        QWidget host;
        auto* text = new ScrollText(&host);
        text->setGeometry(0, 0, 200, 20);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* in = text->findChild<QLabel*>(QStringLiteral("inLabel"));
        auto* out = text->findChild<QLabel*>(QStringLiteral("outLabel"));

        text->setTexts({"first", "second"});
        text->scrollPre();
        // Right after the tick the new line still stands below its resting place; the next check
        // polls until the slide has brought it to the top.
        QVERIFY(in->geometry().top() > 0);
        QTRY_COMPARE(in->geometry(), QRect(0, 0, 200, 20));
        text->scrollPre();
        QCOMPARE(out->text(), QStringLiteral("first"));
        QCOMPARE(in->text(), QStringLiteral("second"));
        // The old line ends one full height above the widget, at -20, where it is out of sight.
        QTRY_COMPARE(out->geometry(), QRect(0, -20, 200, 20));
        QTRY_COMPARE(in->geometry(), QRect(0, 0, 200, 20));
    }

    void scrollTextTakesItsLongestLineOrElides_data()
    {
        QTest::addColumn<int>("room"); // the host's width beside a 113-pixel icon column
        QTest::addColumn<bool>("whole");
        // The 113-pixel icon leaves the text 228 pixels here and 117 in the next row. Both rows
        // hold only while the line measures more than 117 and at most 228 in the substituted font.
        QTest::newRow("a panel's width") << 341 << true;
        QTest::newRow("narrower than the line") << 230 << false;
    }

    void scrollTextTakesItsLongestLineOrElides()
    {
        QFETCH(int, room);
        QFETCH(bool, whole);
        platform::installFontSubstitutions();
        const QString longest = QStringLiteral("NVIDIA RTX 3060 12G");
        // As the hardware rows place it: an icon, the text at its minimum of
        // 100 x 20, then a stretch.
        QWidget host;
        host.setFixedWidth(room);
        auto* row = new QHBoxLayout(&host);
        row->setContentsMargins(0, 0, 0, 0);
        // Without margins and spacing the text can have exactly the host's width less the icon's;
        // the elided case counts on this.
        row->setSpacing(0);
        auto* icon = new QWidget(&host);
        icon->setFixedSize(113, 20);
        row->addWidget(icon);
        auto* text = new ScrollText(&host);
        text->setMinimumSize(100, 20);
        row->addWidget(text);
        row->addStretch();
        // The longest line comes second, so the width has to be worked out from the whole list and
        // not from the line shown first.
        text->setTexts({QStringLiteral("RTX 3050"), longest});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* in = text->findChild<QLabel*>(QStringLiteral("inLabel"));
        const int advance = qCeil(QFontMetricsF(in->font()).horizontalAdvance(longest));
        // If the line fitted into 100 pixels, the wide case would pass without the widget ever
        // growing.
        QVERIFY2(advance > 100, "the line is longer than the widget's minimum");

        text->scrollPre();
        text->scrollPre();
        // getCurrentText() gives the full line even when the label shows a shortened one.
        QCOMPARE(text->getCurrentText(), longest);
        QCOMPARE(in->text() == longest, whole);
        QCOMPARE(text->width() >= advance, whole);
        QVERIFY(in->fontMetrics().horizontalAdvance(in->text()) <= text->width());
        if (whole) {
            QVERIFY(in->toolTip().isEmpty());
        } else {
            // U+2026 is the ellipsis that ends a shortened line; the tool tip then holds the whole
            // text.
            QVERIFY(in->text().endsWith(QChar(0x2026)));
            QCOMPARE(in->toolTip(), longest);
            QCOMPARE(text->width(), room - 113);
        }
        // The line goes out whole on the next tick.
        text->scrollPre();
        auto* out = text->findChild<QLabel*>(QStringLiteral("outLabel"));
        // The third tick wraps to the first line and moves the long one to the outgoing label. Its
        // full text is the tool tip if it was shortened, otherwise the label text.
        QCOMPARE(out->toolTip().isEmpty() ? out->text() : out->toolTip(), longest);
    }

    void scrollTextTicksEveryThreeSeconds()
    {
        ScrollText text;
        auto* in = text.findChild<QLabel*>(QStringLiteral("inLabel"));
        QElapsedTimer clock;
        // Started before the lines are set and not restarted, so both limits below count from the
        // same moment.
        clock.start();
        text.setTexts({"a", "b"});
        QTRY_COMPARE_WITH_TIMEOUT(in->text(), QStringLiteral("a"), 4500);
        // The lower limit, half a second under the three, catches a line shown too early; the 4500
        // ms timeout leaves room for a slow machine.
        QVERIFY2(clock.elapsed() >= 2500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(in->text(), QStringLiteral("b"), 4500);
        // The second line is due at about 6000 ms, again with 500 ms of tolerance.
        QVERIFY2(clock.elapsed() >= 5500, qPrintable(QString::number(clock.elapsed())));
    }
};

// Defines a main() of its own, so this file has to be built as a separate program from the other
// tests.
QTEST_MAIN(DisplayWidgetsTest)
#include "test_displaywidgets.moc"
