/*
 * Lays out one month on a fixed grid of labels and sends the sign-in requests. The constructor
 * takes the current month, finds the cells by name and numbers them, but asks for no data:
 * requestSignData() has to be called for that. Turning the month clears the grid, numbers it again
 * and requests the signed days of the new month. Replies come back later through markDaySigned()
 * and setRewardInfo(), and m_firstColumn links a day to its cell in both numbering and marking.
 */
#include "dialogs/activities/SignInDialog.h"

#include "ui_SignInDialog.h"

#include "core/Amount.h"
#include "core/AsynMgr.h"
#include "dialogs/activities/SignInResources.h"
#include "framework/FrameworkResources.h"
#include "net/HttpMgr.h"

#include <QIcon>
#include <QPixmap>
#include <QTransform>

namespace {

const QString EmptyText = QStringLiteral("  ");
// No family: a numbered cell takes the one it inherits.
const QString DayStyle = QStringLiteral("color: rgb(208, 214, 248);font: 75 11pt ");
const QString SignedStyle = QStringLiteral("border-image: url(:/ui/icon_calendar.png);");

QDate g_todayForTesting;

QDate today()
{
    return g_todayForTesting.isValid() ? g_todayForTesting : QDate::currentDate();
}

QString token()
{
    return qob::AsynMgr::instance()->sessionToken();
}

} // namespace

void SignInDialog::setTodayForTesting(const QDate& date)
{
    g_todayForTesting = date;
}

// The shared pager arrows are named for the other side: arrow_l points right,
// arrow_r left. Mirrored, each month button's arrow points the way it turns.
static QIcon pointingOutward(const QString& picture)
{
    return QIcon(QPixmap(picture).transformed(QTransform::fromScale(-1, 1)));
}

SignInDialog::SignInDialog(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_SignInDialogClass)
{
    ensureFrameworkResources();
    ensureSignInResources();
    ui->setupUi(this);
    // No window type: inside its parent the calendar stays a child widget.
    setWindowFlags(Qt::FramelessWindowHint);

    ui->pushButton_2->setIcon(pointingOutward(QStringLiteral(":/ui/arrow_l.png")));
    ui->pushButton_2->setText(QStringLiteral("上月"));
    // Right to left puts the arrow after the text.
    ui->pushButton_3->setLayoutDirection(Qt::RightToLeft);
    ui->pushButton_3->setIcon(pointingOutward(QStringLiteral(":/ui/arrow_r.png")));
    ui->pushButton_3->setText(QStringLiteral("下月"));
    ui->label_9->setWordWrap(true);

    // Read once: an open calendar does not move on by itself when the month changes.
    const QDate now = today();
    m_year = now.year();
    m_month = now.month();

    for (int index = 0; index < CellCount; ++index) {
        // Row and then column, both from 0: index 9 is row 1, column 2 and looks for day_lable_12.
        // The names in the form must keep this pattern, or findChild() returns null.
        const QString name = QStringLiteral("day_lable_%1%2").arg(index / 7).arg(index % 7);
        m_dayCells[index] = findChild<QLabel*>(name);
        Q_ASSERT(m_dayCells[index]);
        m_dayCells[index]->setText(EmptyText);
    }

    connect(ui->pushButton, &QPushButton::clicked, this, &SignInDialog::on_signin_click);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &SignInDialog::on_befor_btn_click);
    connect(ui->pushButton_3, &QPushButton::clicked, this, &SignInDialog::on_next_btn_click);
    connect(ui->pushButton_4, &QPushButton::clicked, this, &SignInDialog::on_btnMenu_Close_clicked);

    // Needs m_dayCells filled and the year and month set, so it comes after both.
    numberDays();
    showTitle();
}

SignInDialog::~SignInDialog()
{
    delete ui;
}

void SignInDialog::requestSignData()
{
    requestSignDays();
    qob::HttpMgr::instance()->getSignInfo(token());
    qob::HttpMgr::instance()->getSignTodayStatus(token());
}

void SignInDialog::markDaySigned(int day)
{
    // The reply's days are not checked against the grid by anyone else.
    if (day < 1 || day > CellCount - m_firstColumn)
        return;
    // With the first of the month in column 3, day 1 is cell 3 and day 31 is cell 33.
    const int index = m_firstColumn + day - 1;
    // The picture takes the place of the number; turning the month brings numbers and plain style
    // back.
    m_dayCells[index]->setText(EmptyText);
    m_dayCells[index]->setStyleSheet(SignedStyle);
    update();
}

void SignInDialog::setRewardInfo(int signStatus, int continuousDays, int receiveCost, double lastCost,
                                 const QString& signRole)
{
    Q_UNUSED(signStatus)
    ui->label_3->setText(QStringLiteral("%1").arg(continuousDays));
    ui->label_4->setText(QStringLiteral("剩余%1元").arg(formatAmount(lastCost)));
    ui->label_5->setText(QStringLiteral("已领取%1元").arg(receiveCost));
    ui->label_9->setText(signRole);
    update();
}

void SignInDialog::on_signin_click()
{
    // Only sends the request; the day is not marked here.
    qob::HttpMgr::instance()->getSignToday(token());
    update();
}

void SignInDialog::on_befor_btn_click()
{
    changeMonth(-1);
}

void SignInDialog::on_next_btn_click()
{
    changeMonth(1);
}

void SignInDialog::on_btnMenu_Close_clicked()
{
    close();
}

void SignInDialog::numberDays()
{
    // A month that starts on a Wednesday gets column 3, and one that starts on a Sunday gets 7 % 7
    // = 0. Even 31 days from column 6 end at cell 36, inside the 42 cells.
    const QDate first(m_year, m_month, 1);
    // Qt counts Monday 1 to Sunday 7 whatever the locale; the grid starts on Sunday.
    m_firstColumn = first.dayOfWeek() % 7;
    // Counting the days to the first of the next month gives the right length for leap years and
    // for December too.
    const int length = int(first.daysTo(first.addMonths(1)));
    for (int day = 1; day <= length; ++day) {
        QLabel* cell = m_dayCells[m_firstColumn + day - 1];
        cell->setText(QString::number(day));
        cell->setStyleSheet(DayStyle);
        cell->show();
    }
    update();
}

void SignInDialog::showTitle()
{
    ui->label_14->setText(QStringLiteral("%1年%2月").arg(m_year).arg(m_month));
}

void SignInDialog::changeMonth(int step)
{
    // numberDays() writes only the cells of its own month, so without this the old month's numbers
    // and signed pictures would stay in the others.
    for (QLabel* cell : m_dayCells) {
        cell->setText(EmptyText);
        cell->setStyleSheet(DayStyle);
    }
    // Going back from month 1 gives 0, which becomes month 12 of the year before; going on from 12
    // gives 13, which becomes month 1 of the next. This wrap fits steps of one month only.
    m_month += step;
    if (m_month < 1) {
        m_month = 12;
        --m_year;
    } else if (m_month > 12) {
        m_month = 1;
        ++m_year;
    }
    numberDays();
    showTitle();
    // Sent after m_year and m_month have changed: signedDays() compares a reply's dates with the
    // month on screen, so a late reply for the month just left marks nothing.
    requestSignDays();
    update();
}

void SignInDialog::requestSignDays()
{
    qob::HttpMgr::instance()->getSignDays(token(), QString::number(m_year), QString::number(m_month));
}
