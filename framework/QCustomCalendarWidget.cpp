/*
 * Restyles QCalendarWidget by hiding its navigation bar and adding a header bar above the grid and
 * a footer bar below it. The arrow buttons turn the page through onbtnClicked(), and
 * currentPageChanged() then brings the month label up to date. The footer confirms the selected
 * date or turns to the current month. paintCell() draws the selected day, today and days out of
 * range itself and leaves the others to Qt. setup() builds the bars before it connects the page
 * signal, because updateMonthLabel() writes to a label that the header bar creates.
 */
#include "framework/QCustomCalendarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

QCustomStyle::QCustomStyle(QObject* owner)
    : QProxyStyle()
{
    // setStyle() does not take ownership of a style, so the parent set here is what frees it
    // together with the calendar.
    setParent(owner);
}

void QCustomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // Leaves out the focus frame; other elements are drawn by the base style.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QCustomCalendarWidget::QCustomCalendarWidget(QWidget* parent)
    : QCalendarWidget(parent)
{
    setup();
}

void QCustomCalendarWidget::setup()
{
    // Ties the calendar to its layout's size hint: it grows to fit the two bars added below and
    // cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setLocale(QLocale(QLocale::Chinese));
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setStyle(new QCustomStyle(this));

    QTextCharFormat format;
    format.setForeground(QColor(160, 160, 160));
    format.setBackground(QColor(255, 255, 255));
    setHeaderTextFormat(format);
    // Weekday colours take precedence over the header format, and Qt shows weekends in red by
    // default, so all seven days get the same grey on white.
    for (Qt::DayOfWeek day :
         {Qt::Saturday, Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday})
        setWeekdayTextFormat(day, format);

    buildHeaderBar();
    buildFooterBar();
    connect(this, &QCalendarWidget::currentPageChanged, this, &QCustomCalendarWidget::updateMonthLabel);
}

void QCustomCalendarWidget::buildHeaderBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CalendarTopWidget"));
    bar->setFixedHeight(40);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);

    // The buttons get no text; their object names let a style sheet address each one.
    auto arrow = [bar](const char* name) {
        auto* button = new QPushButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(16, 16);
        return button;
    };
    prevYearButton = arrow("CalendarLeftYearBtn");
    prevMonthButton = arrow("CalendarLeftMonthBtn");
    nextMonthButton = arrow("CalendarRightMonthBtn");
    nextYearButton = arrow("CalendarRightYearBtn");
    monthLabel = new QLabel(bar);
    monthLabel->setObjectName(QStringLiteral("CalendarDataLabel"));

    row->addWidget(prevYearButton);
    row->addWidget(prevMonthButton);
    row->addStretch();
    row->addWidget(monthLabel);
    row->addStretch();
    row->addWidget(nextMonthButton);
    row->addWidget(nextYearButton);
    // The cast relies on QCalendarWidget arranging its parts in a QVBoxLayout. Index 0 puts the
    // bar above the grid.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);

    for (QPushButton* button : {prevYearButton, prevMonthButton, nextYearButton, nextMonthButton})
        connect(button, &QAbstractButton::clicked, this, &QCustomCalendarWidget::onbtnClicked);
    // No page change has been signalled yet, so the label is filled once by hand.
    updateMonthLabel(selectedDate().year(), selectedDate().month());
}

void QCustomCalendarWidget::buildFooterBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CalendarBottomWidget"));
    bar->setFixedHeight(40);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);

    nowButton = new QPushButton(QStringLiteral("现在"), bar);
    nowButton->setObjectName(QStringLiteral("CalendarTodayBtn"));
    nowButton->setFixedSize(40, 22);
    confirmButton = new QPushButton(QStringLiteral("确定"), bar);
    confirmButton->setObjectName(QStringLiteral("CalendarEnsureBtn"));
    confirmButton->setFixedSize(40, 22);
    row->addStretch();
    row->addWidget(nowButton);
    row->addWidget(confirmButton);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);

    connect(confirmButton, &QPushButton::clicked, this, [this] {
        const QDate date = selectedDate();
        emit signalSetCalendarTime(date);
        // Qt emits activated() itself on Enter or a double click, so its listeners treat the
        // confirm button the same way.
        emit activated(date);
    });
    // showToday() turns the page to the current month but does not select today: the confirm
    // button still reports the date selected before.
    connect(nowButton, &QPushButton::clicked, this, &QCalendarWidget::showToday);
}

void QCustomCalendarWidget::updateMonthLabel(int year, int month)
{
    // The month is not padded: 2024 and 5 give "2024年5月".
    monthLabel->setText(QStringLiteral("%1年%2月").arg(year).arg(month));
}

void QCustomCalendarWidget::onbtnClicked()
{
    // sender() is set only while a signal is being delivered. Called directly, the slot would
    // match no button and do nothing.
    QObject* button = sender();
    if (button == prevYearButton)
        showPreviousYear();
    else if (button == prevMonthButton)
        showPreviousMonth();
    else if (button == nextYearButton)
        showNextYear();
    else if (button == nextMonthButton)
        showNextMonth();
}

// The order of the tests decides which look wins: a selected day is drawn as selected even when it
// is today, and today keeps its frame even when it is out of range.
void QCustomCalendarWidget::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Ends with the restore() that matches the save() in begin(), so each branch must call both,
    // once and in that order; otherwise the painter's state leaks into the next cells.
    auto dayNumber = [&](const QColor& colour) {
        painter->setPen(colour);
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    };
    auto begin = [&] {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
    };
    if (date == selectedDate()) {
        begin();
        painter->setBrush(QColor(0, 145, 255));
        // Three pixels stay free above and below, so a cell of 40 x 30 gets a block of 40 x 24 and
        // the blocks of neighbouring rows do not touch.
        painter->drawRoundedRect(QRect(x, y + 3, w, h - 6), 3, 3);
        dayNumber(Qt::white);
    } else if (date == QDate::currentDate()) {
        begin();
        painter->setBrush(QColor(0, 161, 255));
        painter->drawRoundedRect(QRect(x, y + 3, w, h - 6), 3, 3);
        painter->setBrush(Qt::white);
        // The white block is one pixel smaller on each side and covers the blue one except for a
        // thin frame. In a cell of 40 x 30 it measures 38 x 22 inside 40 x 24.
        painter->drawRoundedRect(QRect(x + 1, y + 4, w - 2, h - 8), 2, 2);
        dayNumber(QColor(0, 161, 255));
    } else if (date < minimumDate() || date > maximumDate()) {
        begin();
        painter->setBrush(QColor(249, 249, 249));
        painter->drawRect(QRect(x, y + 3, w, h - 6));
        dayNumber(QColor(220, 220, 220));
    } else {
        // Other days go to Qt's painting, which applies the weekday formats from setup(). It runs
        // without begin(), so there is no saved state to restore.
        QCalendarWidget::paintCell(painter, rect, date);
    }
}
