/*
 * Builds the settings window and leaves its behaviour to the owner, who works through the public
 * form pointer. The constructor prepares the window's flags, cursors and initial tick; after that
 * the class itself does little more than repaint its backdrop.
 */
#include "framework/MessageYesNoVipDialog.h"

#include "framework/Backdrop.h"
#include "framework/FrameworkResources.h"
#include "framework/MessageDialog.h"
#include "ui_MessageYesNoVipDialog.h"

MessageYesNoVipDialog::MessageYesNoVipDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_MessageYesNoVipDialog)
{
    ensureFrameworkResources();
    // Nothing reaches the two slots: the buttons do only what the owner connects.
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setTitleBar(ui->widget);
    setWindowOpacity(1.0);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // The loop deduces one element type from the braced list, so all three buttons must have the
    // same pointer type; a derived button class would need a cast.
    for (QPushButton* button : {ui->pushButton_4, ui->pushButton_17, ui->pushButton})
        button->setCursor(Qt::PointingHandCursor);
    installEventFilter(this);
    // Written straight to the field before the window is first shown; an owner with another preset
    // must set it after construction.
    ui->checkbottn->ticked = true;
}

MessageYesNoVipDialog::~MessageYesNoVipDialog()
{
    // The form ends with the dialog, so an owner must not use a copy of `ui` after this.
    delete ui;
}

void MessageYesNoVipDialog::setContent(int kind, const QString& text1, const QString& text2)
{
    Q_UNUSED(kind)
    Q_UNUSED(text1)
    Q_UNUSED(text2)
}

QString MessageYesNoVipDialog::marginsText() const
{
    return framelessMarginsText(contentsMargins(), contentsRect());
}

void MessageYesNoVipDialog::on_ok_clicked()
{
    emit okMessage();
    accept();
}

void MessageYesNoVipDialog::on_btnMenu_Close_clicked()
{
    emit cancelMessage();
    close();
}

bool MessageYesNoVipDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void MessageYesNoVipDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}

void MessageYesNoVipDialog::changeEvent(QEvent*) {}
