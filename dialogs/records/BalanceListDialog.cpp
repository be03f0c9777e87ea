/*
 * Builds the records dialog's form, files each list's five page-number buttons under keys 1 to 5,
 * and joins the buttons to their slots. A tab slot resets the pager bars and asks for page 1. It
 * leaves the stack alone, because the page is switched when applyRecordListReply handles the
 * answer. The pager slots and row fillers work on the button tables filled here, so the
 * constructor must finish before any of them runs. The label for an empty list is created on first
 * need and then reused.
 */
#include "dialogs/records/BalanceListDialog.h"

#include "ui_BalanceListDialog.h"

#include "dialogs/records/RecordsResources.h"
#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include <initializer_list>

BalanceListDialog::BalanceListDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_BalanceListDialogClass)
{
    ensureFrameworkResources();
    ensureRecordsResources();
    ui->setupUi(this);
    // Calls that reach into the form, such as setTitleBar here and padRecordCells below, have to
    // follow setupUi, which creates the widgets.
    setResizeableAreaWidth(8);
    setWindowOpacity(1.0);
    setTitleBar(ui->widget_13);
    // setWindowFlags replaces the whole set of flags, so both are given together. On Windows a
    // translucent background needs the frameless flag.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    padRecordCells();

    m_currentPage = 0;
    m_pageCount = 0;
    m_windowEnd = 5;
    const QList<QAbstractButton*> useBill = {ui->radioButton_14, ui->radioButton_15, ui->radioButton_16,
                                             ui->radioButton_17, ui->radioButton_18};
    const QList<QAbstractButton*> recharge = {ui->radioButton_19, ui->radioButton_20, ui->radioButton_21,
                                              ui->radioButton_22, ui->radioButton_23};
    const QList<QAbstractButton*> purchase = {ui->radioButton_24, ui->radioButton_25, ui->radioButton_26,
                                              ui->radioButton_27, ui->radioButton_28};
    const QList<QAbstractButton*> flows = {ui->radioButton_29, ui->radioButton_30, ui->radioButton_31,
                                           ui->radioButton_32, ui->radioButton_33};
    // The lists count from 0 and the tables from 1, so radioButton_14 lands under key 1 and
    // radioButton_18 under key 5. Later code reads the tables with at(), which throws on a missing
    // key, so all five entries must exist.
    for (int k = 1; k <= 5; ++k) {
        m_useBillButtons[k] = useBill.at(k - 1);
        m_rechargeButtons[k] = recharge.at(k - 1);
        m_cardPurchaseButtons[k] = purchase.at(k - 1);
        m_billFlowButtons[k] = flows.at(k - 1);
    }
    // setChecked does not emit clicked, so marking the first page sends no request.
    for (ButtonTable* table :
         {&m_useBillButtons, &m_rechargeButtons, &m_cardPurchaseButtons, &m_billFlowButtons})
        table->at(1)->setChecked(true);

    using D = BalanceListDialog;
    using B = QAbstractButton;
    // Qt's connection by name would look for an object called btnMenu_Close, while this button is
    // pushButton_4, so the pair is joined explicitly.
    connect(ui->pushButton_4, &B::clicked, this, &D::on_btnMenu_Close_clicked);
    connect(ui->pushButton_6, &B::clicked, this, &D::on_cost_yunbi);
    connect(ui->pushButton_7, &B::clicked, this, &D::on_cost_zhouqi);
    connect(ui->pushButton_10, &B::clicked, this, &D::on_pay_yunbi);
    connect(ui->pushButton_11, &B::clicked, this, &D::on_pay_zhouqi);
    // Despite its name, show_start_date jumps to the first page of the top-up list; show_end_date
    // below jumps to its last.
    connect(ui->pushButton_5, &B::clicked, this, &D::show_start_date);
    connect(ui->pushButton_3, &B::clicked, this, &D::on_gotopageoneXiaoFei);
    connect(ui->pushButton_8, &B::clicked, this, &D::on_gotopageonZhouQiGoMai);
    connect(ui->pushButton_9, &B::clicked, this, &D::on_gotopageonZhouQXiaoFei);
    connect(ui->pushButton_22, &B::clicked, this, &D::show_end_date);
    connect(ui->pushButton_20, &B::clicked, this, &D::on_gotopageendXiaoFei);
    connect(ui->pushButton_24, &B::clicked, this, &D::on_gotopageendZhouQiGoMai);
    connect(ui->pushButton_26, &B::clicked, this, &D::on_gotopageendZhouQiXiaoFei);
    // In the arrow slots "r" steps back and "l" steps forward. The digit picks the list: 1 coin
    // use, 2 top-ups, 3 card purchases, 4 card use.
    connect(ui->pushButton_14, &B::clicked, this, &D::click_arrow_r2);
    connect(ui->pushButton_21, &B::clicked, this, &D::click_arrow_l2);
    connect(ui->pushButton_13, &B::clicked, this, &D::click_arrow_r1);
    connect(ui->pushButton_19, &B::clicked, this, &D::click_arrow_l1);
    connect(ui->pushButton_15, &B::clicked, this, &D::click_arrow_r3);
    connect(ui->pushButton_23, &B::clicked, this, &D::click_arrow_l3);
    connect(ui->pushButton_16, &B::clicked, this, &D::click_arrow_r4);
    connect(ui->pushButton_25, &B::clicked, this, &D::click_arrow_l4);
    // Each page-number button must reach the slot that passes its own table key: radioButton_19 is
    // filed under key 1 of the top-up table, and click_button1 passes 1.
    connect(ui->radioButton_19, &B::clicked, this, &D::click_button1);
    connect(ui->radioButton_20, &B::clicked, this, &D::click_button2);
    connect(ui->radioButton_21, &B::clicked, this, &D::click_button3);
    connect(ui->radioButton_22, &B::clicked, this, &D::click_button4);
    connect(ui->radioButton_23, &B::clicked, this, &D::click_button5);
    connect(ui->radioButton_14, &B::clicked, this, &D::click_radio1);
    connect(ui->radioButton_15, &B::clicked, this, &D::click_radio2);
    connect(ui->radioButton_16, &B::clicked, this, &D::click_radio3);
    connect(ui->radioButton_17, &B::clicked, this, &D::click_radio4);
    connect(ui->radioButton_18, &B::clicked, this, &D::click_radio5);
    connect(ui->radioButton_24, &B::clicked, this, &D::click_zhouqi1);
    connect(ui->radioButton_25, &B::clicked, this, &D::click_zhouqi2);
    connect(ui->radioButton_26, &B::clicked, this, &D::click_zhouqi3);
    connect(ui->radioButton_27, &B::clicked, this, &D::click_zhouqi4);
    connect(ui->radioButton_28, &B::clicked, this, &D::click_zhouqi5);
    connect(ui->radioButton_29, &B::clicked, this, &D::click_cost_zhouqi1);
    connect(ui->radioButton_30, &B::clicked, this, &D::click_cost_zhouqi2);
    connect(ui->radioButton_31, &B::clicked, this, &D::click_cost_zhouqi3);
    connect(ui->radioButton_32, &B::clicked, this, &D::click_cost_zhouqi4);
    connect(ui->radioButton_33, &B::clicked, this, &D::click_cost_zhouqi5);

    m_noDataLabel = nullptr;
    ui->stackedWidget->setGeometry(1, 30, 822, 622);

    // The picture named arrow_r goes on the four buttons that step back, and arrow_l on the four
    // that step forward, matching the slot names.
    const QIcon previous(QPixmap(QStringLiteral(":/ui/arrow_r.png")));
    for (QPushButton* arrow : {ui->pushButton_13, ui->pushButton_14, ui->pushButton_15, ui->pushButton_16}) {
        arrow->setIcon(previous);
        arrow->setIconSize(QSize(5, 10));
    }
    const QIcon next(QPixmap(QStringLiteral(":/ui/arrow_l.png")));
    for (QPushButton* arrow : {ui->pushButton_19, ui->pushButton_21, ui->pushButton_23, ui->pushButton_25}) {
        arrow->setIcon(next);
        arrow->setIconSize(QSize(5, 10));
    }

    // The period-card page numbers keep the default cursor.
    ui->pushButton_4->setCursor(Qt::PointingHandCursor);
    // These are the bars of the top-up and coin-use lists. The search is recursive, so page
    // numbers inside them get the hand cursor too.
    for (QWidget* bar : {ui->widget_4, ui->widget_3}) {
        const QList<QAbstractButton*> buttons = bar->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons)
            button->setCursor(Qt::PointingHandCursor);
    }
    // First, previous, next and last of the two period-card bars are named singly, which leaves
    // their radio buttons out.
    for (QPushButton* button : {ui->pushButton_8, ui->pushButton_15, ui->pushButton_23, ui->pushButton_24,
                                ui->pushButton_9, ui->pushButton_16, ui->pushButton_25, ui->pushButton_26})
        button->setCursor(Qt::PointingHandCursor);
}

// The form object only holds pointers. The widgets are children of the dialog and are destroyed by
// the base class.
BalanceListDialog::~BalanceListDialog()
{
    delete ui;
}

void BalanceListDialog::resetPagers()
{
    for (ButtonTable* table :
         {&m_useBillButtons, &m_rechargeButtons, &m_cardPurchaseButtons, &m_billFlowButtons}) {
        // The labels are restored as well as the check mark, since a bar may still show a later
        // window such as 4 to 8, where key 1 would mean page 4.
        setFixedLabels(*table);
        table->at(1)->setChecked(true);
    }
    update();
}

void BalanceListDialog::showNoData()
{
    // Built once, on the first empty list. The dialog is its parent and so owns it.
    if (!m_noDataLabel) {
        m_noDataLabel = new QLabel(this);
        m_noDataLabel->setText(QStringLiteral("暂无数据"));
        m_noDataLabel->setFont(QFont(QStringLiteral("Microsoft YaHei"), 13));
        m_noDataLabel->setStyleSheet(QStringLiteral("color:#ffffff;"));
        // A fixed spot in dialog coordinates, near the middle of the stack, which spans 1 to 823
        // across and 30 to 652 down.
        m_noDataLabel->move(400, 330);
    }
    // A child added to a dialog that is already visible stays hidden until it is shown explicitly.
    m_noDataLabel->show();
}

void BalanceListDialog::hideNoData()
{
    // The label is still null if no empty list has been reported yet.
    if (m_noDataLabel)
        m_noDataLabel->hide();
}

void BalanceListDialog::addSelectType(const QString& name)
{
    Q_UNUSED(name)
}

// Nothing is handed to the base class, and Qt delivers key events already accepted, so keys that
// arrive here do not travel on to a parent.
void BalanceListDialog::keyPressEvent(QKeyEvent* event)
{
    // Never QDialog's handling: Escape must not close the list, Return must
    // not press a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_gotoPage();
}

void BalanceListDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}

// ---- tabs and closing ----

void BalanceListDialog::on_cost_yunbi()
{
    // The bars are reset before the request, so the checked number agrees with the page 1 asked
    // for. The rows are not cleared here; the reply's records overwrite them.
    resetPagers();
    requestPage(List::UseBill, 1);
}

void BalanceListDialog::on_cost_zhouqi()
{
    resetPagers();
    requestPage(List::BillFlow, 1);
}

void BalanceListDialog::on_pay_zhouqi()
{
    resetPagers();
    requestPage(List::CardPurchase, 1);
}

// Runs from pushButton_10, which a top-up reply leaves as the one visible tab button, so pressing
// it there loads the first page again.
void BalanceListDialog::on_pay_yunbi()
{
    resetPagers();
    requestPage(List::Recharge, 1);
}

void BalanceListDialog::on_btnMenu_Close_clicked()
{
    close();
}

void BalanceListDialog::on_select_clicked() {}
void BalanceListDialog::on_setBeginDay() {}
void BalanceListDialog::on_setEndDay() {}
void BalanceListDialog::on_setSelectType() {}
void BalanceListDialog::on_gotoPageOne() {}
void BalanceListDialog::on_gotoPageEnd() {}
void BalanceListDialog::on_gotoPage() {}
void BalanceListDialog::on_gotoPageLeft() {}
void BalanceListDialog::on_gotoPageRight() {}
