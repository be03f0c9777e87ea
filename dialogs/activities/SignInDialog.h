#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class Ui_SignInDialogClass;

// The daily sign-in calendar, shown inside the main window: one month as 42
// day cells (Sunday first), the signed days marked, the streak and reward
// figures and the rules text. It sends its requests itself; the replies reach
// the main window, which hands the values back through markDaySigned and
// setRewardInfo (see SignInReplies.h).
class SignInDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CellCount = 42;

    explicit SignInDialog(QWidget* parent = nullptr);
    ~SignInDialog() override;

    // The signed days of the month shown, the sign-in information and
    // today's sign-in state, in this order.
    void requestSignData();
    // A day whose cell would fall outside the grid is skipped.
    void markDaySigned(int day);
    void setRewardInfo(int signStatus, int continuousDays, int receiveCost, double lastCost,
                       const QString& signRole);
    // The month on screen: a signed-days reply marks only days of this month.
    int year() const { return m_year; }
    int month() const { return m_month; }

    // Where a new calendar takes its month from; an invalid date restores
    // the system clock. Lets tests lay out a month of their choosing.
    static void setTodayForTesting(const QDate& date);

    // The generated form; the calendar's state lives in its labels.
    Ui_SignInDialogClass* ui;

private slots:
    void on_signin_click();
    void on_befor_btn_click();
    void on_next_btn_click();
    void on_btnMenu_Close_clicked();

private:
    void numberDays();
    void showTitle();
    void changeMonth(int step);
    void requestSignDays();

    int m_year = 0;
    int m_month = 1;
    int m_firstColumn = 0;
    std::array<QLabel*, CellCount> m_dayCells{};
};
