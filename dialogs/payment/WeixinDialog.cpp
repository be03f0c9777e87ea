/*
 * Shows the pending payment's amount and the QR picture of g_wxPayCode in a frameless,
 * application-modal window. Construction registers the pictures, builds the form, then fills it
 * from the shared payment state, which must be set by then. The amount is taken, not just read, so
 * creating this dialog also ends a monthly-card purchase.
 */
#include "dialogs/payment/WeixinDialog.h"

#include "ui_WeixinDialog.h"

#include "core/SelectionState.h"
#include "dialogs/payment/PayInfo.h"
#include "dialogs/payment/PaymentResources.h"
#include "dialogs/payment/QrPicture.h"
#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"

namespace {
const int QrWidth = 136;
} // namespace

WeixinDialog::WeixinDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_WeixinDialog)
{
    ensureFrameworkResources();
    ensurePaymentResources();
    ui->setupUi(this);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &WeixinDialog::on_btnMenu_Close_clicked);

    // The panel drags the dialog, and so does the QR picture.
    setTitleBar(ui->widget);
    addIgnoreWidget(ui->label);

    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);

    ui->btnMenu_Close->setCursor(Qt::PointingHandCursor);
    installEventFilter(this);

    showPayInfo();
}

WeixinDialog::~WeixinDialog()
{
    // Frees only the form object; the widgets are the dialog's children and go with it.
    delete ui;
}

void WeixinDialog::showPayInfo()
{
    ui->label_5->setText(takePayAmountText());
    // A code that is empty or cannot be encoded gives a null pixmap, leaving the label without a
    // picture.
    ui->label->setPixmap(makeQrPixmap(g_wxPayCode));
}

QPixmap WeixinDialog::makeQrPixmap(const QString& text)
{
    return qrPixmap(text, QrWidth);
}

bool WeixinDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void WeixinDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}

void WeixinDialog::changeEvent(QEvent* event)
{
    // The event ends here: the base class's handler is not called.
    Q_UNUSED(event)
}

void WeixinDialog::on_btnMenu_Close_clicked()
{
    close();
}
