// The calendar: its header title follows every page turn, the footer's
// "确定" and "现在", its own cells for the selected day, today and days out
// of range, and no focus rectangles.
#include "framework/QCustomCalendarWidget.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTableView>
#include <QTextCharFormat>
#include <QtTest>

namespace {

// The using-declaration makes paintCell public here, so cell() can paint a single date without
// showing the widget or locating that date in the grid.
class Calendar : public QCustomCalendarWidget
{
public:
    using QCustomCalendarWidget::paintCell;
};

// Paints one date onto a transparent image, so a pixel the calendar leaves alone keeps alpha 0.
// cells() relies on that for its last check.
QImage cell(Calendar& calendar, const QDate& date)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size starts with undefined contents, so without this fill the
    // untouched pixels would hold random values.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    calendar.paintCell(&painter, image.rect(), date);
    return image;
}

// Finds the title label by its object name; if that name changes in the widget, it must change
// here too.
QString title(QCalendarWidget& calendar)
{
    return calendar.findChild<QLabel*>("CalendarDataLabel")->text();
}

// The press and release are delivered before this returns, so a caller can check the title or the
// received signals on its next line. It also works on a calendar that was not shown.
void click(QCalendarWidget& calendar, const char* name)
{
    QTest::mouseClick(calendar.findChild<QPushButton*>(name), Qt::LeftButton);
}

} // namespace

// Each test builds its own calendar, so none depends on a page or selection left by another. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the font substitutions are in place before any calendar
    // is built.
    void initTestCase() { platform::installFontSubstitutions(); }

    void bars_data();
    void bars();
    void titleFollowsEveryPageTurn();
    void confirmAndNow();
    void cells_data();
    void cells();
    void noFocusRectangle();
};

// One row per named child widget. A width of -1 marks a bar, for which bars() checks the height
// alone; the buttons are checked in both directions.
void TestCalendar::bars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size"); // empty: only the height is fixed
    QTest::addColumn<QString>("text");
    QTest::newRow("header") << "CalendarTopWidget" << QSize(-1, 40) << QString();
    QTest::newRow("previous year") << "CalendarLeftYearBtn" << QSize(16, 16) << QString();
    QTest::newRow("previous month") << "CalendarLeftMonthBtn" << QSize(16, 16) << QString();
    QTest::newRow("next month") << "CalendarRightMonthBtn" << QSize(16, 16) << QString();
    QTest::newRow("next year") << "CalendarRightYearBtn" << QSize(16, 16) << QString();
    QTest::newRow("footer") << "CalendarBottomWidget" << QSize(-1, 40) << QString();
    QTest::newRow("now") << "CalendarTodayBtn" << QSize(40, 22) << "现在";
    QTest::newRow("confirm") << "CalendarEnsureBtn" << QSize(40, 22) << "确定";
}

// Runs once per row, so the calendar-wide settings at the top are checked again each time, on a
// fresh calendar.
void TestCalendar::bars()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QCustomCalendarWidget calendar;
    QCOMPARE(calendar.locale().language(), QLocale::Chinese);
    QVERIFY(!calendar.isNavigationBarVisible());
    QCOMPARE(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    QCOMPARE(calendar.horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
    QCOMPARE(calendar.weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(160, 160, 160));
    QCOMPARE(calendar.headerTextFormat().background().color(), QColor(255, 255, 255));
    QWidget* widget = calendar.findChild<QWidget*>(name);
    QVERIFY(widget);
    // Equal minimum and maximum pin a size in Qt. The bar branch compares with a literal 40, so a
    // bar row with another height would need a change here as well.
    if (size.width() < 0) {
        QCOMPARE(widget->minimumHeight(), 40);
        QCOMPARE(widget->maximumHeight(), 40);
    } else {
        QCOMPARE(widget->minimumSize(), size);
        QCOMPARE(widget->maximumSize(), size);
    }
    // For a widget that is not a push button the cast gives null, and the row's text is ignored.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);

    // The header above the day grid, the footer below it.
    calendar.show();
    // The layout has placed the children only once the window is shown; before that the geometries
    // compared below would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    // geometry() is relative to the parent, so these comparisons need the grid, header and footer
    // to share one parent.
    const int grid = calendar.findChild<QTableView*>()->geometry().center().y();
    QVERIFY(calendar.findChild<QWidget*>("CalendarTopWidget")->geometry().bottom() < grid);
    QVERIFY(calendar.findChild<QWidget*>("CalendarBottomWidget")->geometry().top() > grid);
}

void TestCalendar::titleFollowsEveryPageTurn()
{
    QCustomCalendarWidget calendar;
    const QDate today = QDate::currentDate();
    // The month is written without padding: March gives 3, not 03.
    QCOMPARE(title(calendar), QStringLiteral("%1年%2月").arg(today.year()).arg(today.month()));
    calendar.setCurrentPage(2025, 3);
    QCOMPARE(title(calendar), QString("2025年3月"));
    click(calendar, "CalendarLeftMonthBtn");
    QCOMPARE(title(calendar), QString("2025年2月"));
    // A year step keeps the month: February 2025 becomes February 2024.
    click(calendar, "CalendarLeftYearBtn");
    QCOMPARE(title(calendar), QString("2024年2月"));
    // From February 2024, one year forward gives February 2025, and two months more give April
    // 2025.
    click(calendar, "CalendarRightYearBtn");
    click(calendar, "CalendarRightMonthBtn");
    click(calendar, "CalendarRightMonthBtn");
    QCOMPARE(title(calendar), QString("2025年4月"));
    // Checks the page itself, so a title that changes without the page turning is caught.
    QCOMPARE(calendar.monthShown(), 4);
    click(calendar, "CalendarTodayBtn");
    QCOMPARE(title(calendar), QStringLiteral("%1年%2月").arg(today.year()).arg(today.month()));
}

void TestCalendar::confirmAndNow()
{
    QCustomCalendarWidget calendar;
    const QDate chosen(2024, 12, 9);
    calendar.setSelectedDate(chosen);
    // Both handlers append to the same two lists, so the test sees the order of the signals as
    // well as their dates.
    QStringList order;
    QList<QDate> dates;
    connect(&calendar, &QCustomCalendarWidget::signalSetCalendarTime, [&](QDate d) {
        order << "set";
        dates << d;
    });
    connect(&calendar, &QCalendarWidget::activated, [&](QDate d) {
        order << "activated";
        dates << d;
    });
    click(calendar, "CalendarTodayBtn");
    // Turning to the current month must announce no choice; a listener would otherwise take it as
    // a confirmed date.
    QVERIFY(order.isEmpty());
    QCOMPARE(calendar.selectedDate(), chosen); // the page turns, the choice stays
    QCOMPARE(calendar.monthShown(), QDate::currentDate().month());
    click(calendar, "CalendarEnsureBtn");
    // One click on confirm emits both signals, signalSetCalendarTime first, each carrying the
    // selected date.
    QCOMPARE(order, (QStringList{"set", "activated"}));
    QCOMPARE(dates, (QList<QDate>{chosen, chosen}));
}

void TestCalendar::cells_data()
{
    QTest::addColumn<int>("kind");      // 0 selected, 1 today, 2 selected today, 3 out of range
    QTest::addColumn<QColor>("inside"); // at (2, 15)
    QTest::addColumn<QColor>("edge");   // at (0, 15)
    QTest::newRow("selected") << 0 << QColor(0, 145, 255) << QColor(0, 145, 255);
    // Column 0 lies on the outline and column 2 already inside it, so an outline three pixels
    // thick would fail.
    QTest::newRow("today: an outline") << 1 << QColor(Qt::white) << QColor(0, 161, 255);
    // When today is also selected, the selection's fill wins over the outline.
    QTest::newRow("selected today: filled") << 2 << QColor(0, 145, 255) << QColor(0, 145, 255);
    QTest::newRow("out of range") << 3 << QColor(249, 249, 249) << QColor(249, 249, 249);
}

void TestCalendar::cells()
{
    QFETCH(int, kind);
    QFETCH(QColor, inside);
    QFETCH(QColor, edge);
    Calendar calendar;
    const QDate today = QDate::currentDate();
    // The range starts 30 days back, so the date 40 days back used for kind 3 falls outside it.
    calendar.setMinimumDate(today.addDays(-30));
    // A new calendar has today selected. Moving the selection three days back lets kind 1 see
    // today unselected.
    calendar.setSelectedDate(kind == 2 ? today : today.addDays(-3));
    // Kind 0 paints the selected day, kind 3 the day out of range, and kinds 1 and 2 both paint
    // today.
    const QDate date = kind == 0 ? today.addDays(-3) : kind == 3 ? today.addDays(-40) : today;
    const QImage image = cell(calendar, date);
    QCOMPARE(image.pixelColor(2, 15), inside);
    QCOMPARE(image.pixelColor(0, 15), edge);
    QCOMPARE(image.pixelColor(20, 1).alpha(), 0); // the band above the background stays free
}

void TestCalendar::noFocusRectangle()
{
    QCustomCalendarWidget calendar;
    auto* style = qobject_cast<QCustomStyle*>(calendar.style());
    QVERIFY(style);
    // The calendar is the style's parent, so the style is destroyed along with it.
    QCOMPARE(style->parent(), &calendar);
    // Draws one style primitive on a transparent image and counts the pixels that are no longer
    // fully transparent.
    auto drawn = [&](QStyle::PrimitiveElement element) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionFocusRect option;
        option.rect = image.rect();
        option.palette = calendar.palette();
        option.state = QStyle::State_HasFocus | QStyle::State_Enabled;
        style->drawPrimitive(element, &option, &painter, &calendar);
        // Painting has to be finished before the pixels are read.
        painter.end();
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                n += qAlpha(image.pixel(x, y)) != 0;
        return n;
    };
    QCOMPARE(drawn(QStyle::PE_FrameFocusRect), 0);
    // Guards the check above: a style that drew nothing at all would also give 0 for the focus
    // rectangle.
    QVERIFY(drawn(QStyle::PE_PanelButtonCommand) > 0);
}

// Supplies main() with an application object. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestCalendar)
#include "test_calendar.moc"
