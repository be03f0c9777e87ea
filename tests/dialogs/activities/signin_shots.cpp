// Renders the daily sign-in calendar and the month-card sign-in in a few
// states into PNG files for a visual check.
// Usage: signin_shots <output folder>
#include "dialogs/activities/Qiandao.h"
#include "dialogs/activities/SignInDialog.h"
#include "ui_Qiandao.h"

#include "ShotSupport.h"

#include <QApplication>

using namespace testsupport;

namespace {

// Fills every day of the card and the figures beside it. signedDays feeds only those figures and
// is not checked against the day codes, so the caller must pass values that fit together.
void fillCard(Qiandao& dialog, int signedDays, int waitingDay, const QString& makeUp)
{
    Qiandao::DayColumn numbers, dates, codes;
    for (int i = 0; i < Qiandao::DayCount; ++i) {
        const int day = i + 1;
        numbers[i] = QString::number(day);
        dates[i] = QStringLiteral("2024-06-%1").arg(day, 2, 10, QLatin1Char('0'));
        // The order of the tests decides. With waitingDay 16, day 16 gets "5", later days "6", day
        // 15 the makeUp code, days 3 and 5 their own codes and the rest "1". With waitingDay 2,
        // days 3 and 5 count as later and get "6".
        if (day == waitingDay)
            codes[i] = "5";
        else if (day > waitingDay)
            codes[i] = "6";
        else if (day == 3)
            codes[i] = "2";
        else if (day == 5)
            codes[i] = "4";
        else if (day == waitingDay - 1)
            codes[i] = makeUp;
        else
            codes[i] = "1";
    }
    dialog.setDays(numbers, dates, codes);
    // The cast truncates: 12 signed days give 39 and 1 gives 3.
    dialog.ui->progressBar->setValue(int(signedDays * 3.3));
    dialog.ui->progressBar->setText(QString::number(signedDays));
    dialog.ui->B_day->setText(QString::number(signedDays));
    dialog.ui->B_time->setText("42");
    dialog.ui->B_num->setText("1");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    // A fixed date keeps the pictures the same whatever day the tool runs.
    SignInDialog::setTodayForTesting(QDate(2024, 5, 20));
    SignInDialog fresh;
    shootWindow(&fresh, "calendar_fresh", false, 1.0);

    SignInDialog calendar;
    // Day 20 is the fixed today, so this shot also shows today as signed.
    for (int day : {1, 2, 3, 6, 7, 8, 9, 10, 13, 14, 20})
        calendar.markDaySigned(day);
    calendar.setRewardInfo(1, 4, 3, 1234567,
                           "1. 每日签到可获得0.1金元宝；\n2. 连续签到7天额外赠送5金元宝；\n"
                           "3. 连续签到30天额外赠送20金元宝；\n4. 中断后连续天数重新计算。");
    shootWindow(&calendar, "calendar_signed", false, 1.0);

    // This month has 31 days and starts on a Saturday, so it needs six week rows whether weeks
    // begin on Sunday or Monday. Day 31 is its last cell.
    SignInDialog::setTodayForTesting(QDate(2022, 10, 1));
    SignInDialog october;
    october.markDaySigned(31);
    october.setRewardInfo(0, 0, 0, 0, "每日签到送金元宝");
    shootWindow(&october, "calendar_october_2022", false, 1.0);

    Qiandao card;
    fillCard(card, 12, 16, "3");
    shootWindow(&card, "monthcard_midcycle");
    fillCard(card, 1, 2, "1");
    shootWindow(&card, "monthcard_start");
    fillCard(card, 30, 31, "1");
    shootWindow(&card, "monthcard_full");
    return 0;
}
