/*
 * Builds the month-card dialog as a frameless tool window that blocks the application's other
 * windows, and fixes which form cell stands for which day. setDays() relies on that order: entry i
 * of each column goes to m_days[i], so index 9 is day 10 and fills B100.
 */
#include "dialogs/activities/Qiandao.h"

#include "ui_Qiandao.h"

#include "dialogs/activities/Qianbtn.h"
#include "dialogs/activities/SignInResources.h"

Qiandao::Qiandao(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_Qiandao)
{
    ensureSignInResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    for (QPushButton* button : {ui->pushButton_8, ui->Blingqu, ui->Bbuqian, ui->Bshuoming, ui->B_jilu})
        button->setCursor(Qt::PointingHandCursor);

    // Days 1 to 9, day 10 ("B100"), then days 11 to 30.
    m_days = {ui->B101, ui->B102, ui->B103, ui->B104, ui->B105, ui->B106, ui->B107, ui->B108,
              ui->B109, ui->B100, ui->B11,  ui->B12,  ui->B13,  ui->B14,  ui->B15,  ui->B16,
              ui->B17,  ui->B18,  ui->B19,  ui->B20,  ui->B21,  ui->B22,  ui->B23,  ui->B24,
              ui->B25,  ui->B26,  ui->B27,  ui->B28,  ui->B29,  ui->B30};
}

Qiandao::~Qiandao()
{
    // Frees only the generated form object; the widgets in it are children of the dialog.
    delete ui;
}

void Qiandao::setDays(const DayColumn& dayNumbers, const DayColumn& signDates, const DayColumn& stateCodes)
{
    for (int i = 0; i < DayCount; ++i)
        m_days[i]->setDay(dayNumbers[i], signDates[i], stateCodes[i]);
}
