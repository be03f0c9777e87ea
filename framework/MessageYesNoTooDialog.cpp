/*
 * Shows a two-line confirmation as an application-modal, frameless tool window. setContent() fills
 * both lines and the caption of the OK button. OK emits okMessage() and then accepts the dialog;
 * the cancel button just closes it.
 */
#include "framework/MessageYesNoTooDialog.h"

#include "framework/Backdrop.h"
#include "framework/MessageDialog.h"
#include "ui_MessageYesNoTooDialog.h"

MessageYesNoTooDialog::MessageYesNoTooDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_MessageYesNoTooDialog)
{
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setTitleBar(ui->centralwidget);
    // Drops all earlier flags in favour of these two, and so comes before the box is first shown:
    // changing the flags of a visible window hides it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);

    connect(ui->pushButton_ok2, &QPushButton::clicked, this, &MessageYesNoTooDialog::on_ok_clicked);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this,
            &MessageYesNoTooDialog::on_btnMenu_Close_clicked);
}

MessageYesNoTooDialog::~MessageYesNoTooDialog()
{
    delete ui;
}

void MessageYesNoTooDialog::setContent(const QString& line1, const QString& line2, const QString& okText)
{
    ui->label_yes_content->setText(line1);
    ui->label_yes_content_2->setText(line2);
    ui->pushButton_ok2->setText(okText);
}

QString MessageYesNoTooDialog::marginsText() const
{
    return framelessMarginsText(contentsMargins(), contentsRect());
}

void MessageYesNoTooDialog::on_ok_clicked()
{
    // Directly connected receivers run here, before accept() ends the dialog, and can still read
    // its widgets.
    emit okMessage();
    accept();
}

void MessageYesNoTooDialog::on_btnMenu_Close_clicked()
{
    close();
}

bool MessageYesNoTooDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void MessageYesNoTooDialog::paintEvent(QPaintEvent*)
{
    // The extra colour is black with alpha 200 of 255, about 78 percent opaque.
    refreshBackdrop(this, kOpaquePanel, QColor(0, 0, 0, 200));
}

void MessageYesNoTooDialog::changeEvent(QEvent*) {}
