#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

#include <array>

class Qianbtn;
class Ui_Qiandao;

// The month-card sign-in: 30 day cells, the signed-day count and its bar,
// the claim, make-up, rules, record and close buttons. The main window wires
// the buttons and fills the dialog; a press on the waiting cell signs in by itself.
class Qiandao : public CFramelessDialog
{
    Q_OBJECT
public:
    static constexpr int DayCount = 30;
    // One value per day of the cycle, day 1 first; never more than 30.
    using DayColumn = std::array<QString, DayCount>;

    explicit Qiandao(QWidget* parent = nullptr);
    ~Qiandao() override;

    void setDays(const DayColumn& dayNumbers, const DayColumn& signDates, const DayColumn& stateCodes);

    // The generated form; the main window reaches the buttons and labels through it.
    Ui_Qiandao* ui;

private:
    std::array<Qianbtn*, DayCount> m_days{};
};
