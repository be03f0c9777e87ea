#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QProxyStyle>

class QLabel;
class QPushButton;

// Draws no focus rectangles; every other element as the proxied style does.
class QCustomStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit QCustomStyle(QObject* owner = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// A Chinese date picker: a header with year and month arrows and the title
// "%1年%2月", a footer with "现在" and "确定", and its own look for the
// selected day, today and days out of range.
class QCustomCalendarWidget : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit QCustomCalendarWidget(QWidget* parent = nullptr);

    void updateMonthLabel(int year, int month);

signals:
    void signalSetCalendarTime(QDate data);

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private slots:
    void onbtnClicked();

private:
    void setup();
    void buildHeaderBar();
    void buildFooterBar();

    QPushButton* prevYearButton = nullptr;
    QPushButton* prevMonthButton = nullptr;
    QPushButton* nextYearButton = nullptr;
    QPushButton* nextMonthButton = nullptr;
    QPushButton* confirmButton = nullptr;
    QPushButton* nowButton = nullptr;
    QLabel* monthLabel = nullptr;
};
