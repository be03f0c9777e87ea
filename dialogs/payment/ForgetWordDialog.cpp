#include "dialogs/payment/ForgetWordDialog.h"

#include "ui_ForgetWordDialog.h"

#include "core/AsynMgr.h"
#include "dialogs/payment/PaymentResources.h"
#include "framework/FrameworkResources.h"
#include "framework/PageLabels.h"
#include "net/HttpMgr.h"

#include <QLabel>
#include <QRadioButton>

namespace {

const int PageButtonCount = 5;
const int StripY = 455;
const int StripHeight = 26;

struct StripPlace
{
    int x;
    int width;
};

// Keeps the strip centred under the table as buttons disappear; index =
// the number of page buttons shown.
const StripPlace StripPlaces[PageButtonCount + 1] = {{142, 176}, {142, 176}, {129, 192},
                                                     {116, 218}, {103, 254}, {90, 270}};

} // namespace

ForgetWordDialog::ForgetWordDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_ForgetWordDialog)
{
    ensureFrameworkResources();
    ensurePaymentResources();
    ui->setupUi(this);

    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    ui->ANniu_zuo->setIcon(QIcon(QStringLiteral(":/ui/arrow_r.png")));
    ui->ANniu_you->setIcon(QIcon(QStringLiteral(":/ui/arrow_l.png")));
    ui->ANniu_zuo->setIconSize(QSize(5, 10));
    ui->ANniu_you->setIconSize(QSize(5, 10));

    const QList<QWidget*> pointing = {ui->ANniu_zuo, ui->ANniu_you, ui->shoubtn, ui->weibtn, ui->Anniu1,
                                      ui->Anniu2,    ui->Anniu3,    ui->Anniu4,  ui->Anniu5, ui->pushButton};
    for (QWidget* w : pointing)
        w->setCursor(Qt::PointingHandCursor);

    initPaging();
}

ForgetWordDialog::~ForgetWordDialog()
{
    delete ui;
}

void ForgetWordDialog::initPaging()
{
    currentPage = 0;
    pageCount = 0;
    windowEnd = PageButtonCount;
    pageButtons = {{1, ui->Anniu1}, {2, ui->Anniu2}, {3, ui->Anniu3}, {4, ui->Anniu4}, {5, ui->Anniu5}};
    pageButtons.value(1)->setChecked(true);

    connect(ui->Anniu1, &QRadioButton::clicked, this, &ForgetWordDialog::click_button1);
    connect(ui->Anniu2, &QRadioButton::clicked, this, &ForgetWordDialog::click_button2);
    connect(ui->Anniu3, &QRadioButton::clicked, this, &ForgetWordDialog::click_button3);
    connect(ui->Anniu4, &QRadioButton::clicked, this, &ForgetWordDialog::click_button4);
    connect(ui->Anniu5, &QRadioButton::clicked, this, &ForgetWordDialog::click_button5);
    connect(ui->shoubtn, &QPushButton::clicked, this, &ForgetWordDialog::click_shou);
    connect(ui->weibtn, &QPushButton::clicked, this, &ForgetWordDialog::click_wei);
    connect(ui->ANniu_zuo, &QPushButton::clicked, this, &ForgetWordDialog::click_zuo);
    connect(ui->ANniu_you, &QPushButton::clicked, this, &ForgetWordDialog::click_you);
}

void ForgetWordDialog::setRecords(int row, int pageCount, int pageNum, const QString& coins,
                                  const QString& time)
{
    this->pageCount = pageCount;
    currentPage = pageNum;
    showPageButtons();
    // The rows are the reply's page: a bar left from an earlier opening, or
    // from a later request answered first, shows that page again.
    if (pageNum >= 1 && pager::pageOnLabel(checkedButton()) != pageNum)
        showOnBar(pageNum);

    if (row < 0 || row >= RowsPerPage)
        return;
    const QString n = QString::number(row + 1);
    findChild<QLabel*>(QStringLiteral("Time_") + n)->setText(time);
    findChild<QLabel*>(QStringLiteral("Yun_") + n)->setText(coins);
}

void ForgetWordDialog::clearRecords()
{
    const QString empty = QStringLiteral("/");
    for (const char* column : {"Time_", "Yun_"})
        for (int n = 1; n <= RowsPerPage; ++n)
            findChild<QLabel*>(QLatin1String(column) + QString::number(n))->setText(empty);
}

void ForgetWordDialog::showPageButtons()
{
    const int shown = qBound(1, pageCount, PageButtonCount);
    for (auto it = pageButtons.cbegin(); it != pageButtons.cend(); ++it)
        it.value()->setVisible(it.key() <= shown);
    ui->widget_4->setGeometry(StripPlaces[shown].x, StripY, StripPlaces[shown].width, StripHeight);
}

void ForgetWordDialog::click_button1()
{
    clickPageButton(1);
}

void ForgetWordDialog::click_button2()
{
    clickPageButton(2);
}

void ForgetWordDialog::click_button3()
{
    clickPageButton(3);
}

void ForgetWordDialog::click_button4()
{
    clickPageButton(4);
}

void ForgetWordDialog::click_button5()
{
    clickPageButton(5);
}

void ForgetWordDialog::clickPageButton(int k)
{
    if (k == 1 ? pageCount == 1 : pageCount < k)
        return;
    // The labels move with the pages shown: a button asks for the page it shows.
    const int page = pager::pageOnLabel(pageButtons.value(k));
    if (page < 1)
        return;
    clearRecords();
    currentPage = page;
    requestPage(page);
}

void ForgetWordDialog::click_zuo()
{
    if (currentPage <= 1)
        return;
    clearRecords();
    --currentPage;
    if (currentPage >= PageButtonCount) {
        checkButton(PageButtonCount);
        relabelFrom(currentPage);
        windowEnd = currentPage;
    } else {
        checkButton(currentPage);
        resetLabels();
        windowEnd = PageButtonCount;
    }
    requestPage(currentPage);
}

void ForgetWordDialog::click_you()
{
    if (currentPage >= pageCount)
        return;
    clearRecords();
    ++currentPage;
    if (currentPage <= PageButtonCount) {
        checkAmongFirstFive(currentPage);
    } else {
        checkButton(PageButtonCount);
        relabelFrom(currentPage);
        windowEnd = currentPage;
    }
    requestPage(currentPage);
}

void ForgetWordDialog::click_shou()
{
    clearRecords();
    resetLabels();
    checkButton(1);
    windowEnd = PageButtonCount;
    currentPage = 1;
    requestPage(1);
}

void ForgetWordDialog::click_wei()
{
    // Before any reply (or with no pages) there is no last page and no button for it.
    if (pageCount < 1)
        return;
    clearRecords();
    if (pageCount > PageButtonCount) {
        checkButton(PageButtonCount);
        relabelFrom(pageCount);
    } else {
        checkAmongFirstFive(pageCount);
    }
    windowEnd = pageCount;
    // The bar shows the last page now; the arrows step from there even when
    // the reply never comes.
    currentPage = pageCount;
    requestPage(pageCount);
}

// The bar for a page it may not show yet: the button already labelled with
// it, else the fixed labels up to page 5 and a window ending at the page beyond.
void ForgetWordDialog::showOnBar(int page)
{
    for (auto it = pageButtons.cbegin(); it != pageButtons.cend(); ++it) {
        if (pager::pageOnLabel(it.value()) == page) {
            it.value()->setChecked(true);
            return;
        }
    }
    if (page <= PageButtonCount) {
        checkAmongFirstFive(page);
    } else {
        relabelFrom(page);
        checkButton(PageButtonCount);
        windowEnd = page;
    }
}

// Button `page` (1 to 5) checked; labels moved for later pages would put the
// check on another page's number, so they go back to the fixed ones first.
void ForgetWordDialog::checkAmongFirstFive(int page)
{
    if (pager::pageOnLabel(pageButtons.value(page)) != page) {
        resetLabels();
        windowEnd = PageButtonCount;
    }
    checkButton(page);
}

QRadioButton* ForgetWordDialog::checkedButton() const
{
    for (QRadioButton* button : pageButtons)
        if (button->isChecked())
            return button;
    return nullptr;
}

void ForgetWordDialog::checkButton(int k)
{
    if (QRadioButton* button = pageButtons.value(k))
        button->setChecked(true);
}

void ForgetWordDialog::relabelFrom(int page)
{
    for (int k = 1; k <= PageButtonCount; ++k)
        pageButtons.value(k)->setText(QString::number(page - (PageButtonCount - k)));
}

void ForgetWordDialog::resetLabels()
{
    for (int k = 1; k <= PageButtonCount; ++k)
        pageButtons.value(k)->setText(QLatin1Char(' ') + QString::number(k));
}

void ForgetWordDialog::requestPage(int page)
{
    qob::HttpMgr::instance()->getSignActivityCloudCoinRecord(
        qob::AsynMgr::instance()->sessionToken(), QString::number(page), QString::number(RowsPerPage));
}
