/*
 * Shows the pending payment's amount and the QR picture of g_aliPayCode in a frameless,
 * application-modal window. The constructor reads both as its last step, so the shared payment
 * state must be filled before the dialog is created. A later change to that state appears only if
 * showPayInfo runs again.
 */
#include "dialogs/payment/TaobaoDialog.h"

#include "ui_TaobaoDialog.h"

#include "core/SelectionState.h"
#include "dialogs/payment/PayInfo.h"
#include "dialogs/payment/PaymentResources.h"
#include "dialogs/payment/QrPicture.h"
#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"

namespace {
// The smallest symbol, version 2, has 25 modules a side, so its blocks come out 5 or 6 pixels wide
// (136 / 25 = 5.44).
const int QrWidth = 136;
} // namespace

TaobaoDialog::TaobaoDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_TaobaoDialog)
{
    // Must come before setupUi: a resource picture looked up before it is registered loads as
    // null.
    ensureFrameworkResources();
    ensurePaymentResources();
    ui->setupUi(this);
    connect(ui->btnMenu_Close_2, &QPushButton::clicked, this, &TaobaoDialog::on_btnMenu_Close_2_clicked);

    // The panel drags the dialog; so do the lower panel and the "支付" label,
    // which cover most of it.
    setTitleBar(ui->widget);
    addIgnoreWidget(ui->widget_3);
    addIgnoreWidget(ui->label_10);

    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    ui->btnMenu_Close3->setCursor(Qt::PointingHandCursor);
    ui->btnMenu_Close_2->setCursor(Qt::PointingHandCursor);
    installEventFilter(this);

    showPayInfo();
}

TaobaoDialog::~TaobaoDialog()
{
    delete ui;
}

void TaobaoDialog::showPayInfo()
{
    // Taking the amount ends a monthly-card purchase, so a second run would read the stored amount
    // instead.
    ui->label_8->setText(takePayAmountText());
    ui->label_3->setPixmap(makeQrPixmap(g_aliPayCode));
}

QPixmap TaobaoDialog::makeQrPixmap(const QString& text)
{
    return qrPixmap(text, QrWidth);
}

bool TaobaoDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void TaobaoDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}

void TaobaoDialog::changeEvent(QEvent* event)
{
    Q_UNUSED(event)
}

void TaobaoDialog::on_btnMenu_Close_2_clicked()
{
    close();
}
