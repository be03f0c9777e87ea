/*
 * Runs a one-line confirmation as an application-modal, frameless window. The constructor builds
 * the form and routes the buttons: OK ends in on_ok_clicked(), while the close and cancel buttons
 * share on_btnMenu_Close_clicked(). Both slots emit their signal first, then store the dialog
 * result and hide the window.
 */
#include "framework/MessageYesNoDialog.h"

#include "framework/Backdrop.h"
#include "framework/MessageDialog.h"
#include "ui_MessageYesNoDialog.h"

MessageYesNoDialog::MessageYesNoDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_MessageYesNoDialog)
{
    ui->setupUi(this);
    connect(ui->btnMenu_Close, &QAbstractButton::clicked, this,
            &MessageYesNoDialog::on_btnMenu_Close_clicked);
    setResizeableAreaWidth(8);
    setTitleBar(ui->centralwidget);
    // Replaces the whole flag set, including whatever the base class chose, so flags to be kept
    // must be listed here.
    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);

    const QString picture = QStringLiteral(":/ui/icon_close_sm_3.png");
    ui->btnMenu_Close->setText(QString());
    ui->btnMenu_Close->setImages(picture, picture);

    connect(ui->pushButton_ok2, &QPushButton::clicked, this, &MessageYesNoDialog::on_ok_clicked);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this,
            &MessageYesNoDialog::on_btnMenu_Close_clicked);
}

MessageYesNoDialog::~MessageYesNoDialog()
{
    delete ui;
}

void MessageYesNoDialog::setContent(const QString& content, const QString& okText)
{
    ui->label_yesno_content->setText(content);
    ui->pushButton_ok2->setText(okText);
}

QString MessageYesNoDialog::marginsText() const
{
    return framelessMarginsText(contentsMargins(), contentsRect());
}

// Hides without closing, so a delete-on-close box its owner keeps survives.
void MessageYesNoDialog::on_ok_clicked()
{
    emit okMessage();
    // The result has to be set before hide(): hiding ends a running exec(), which then returns
    // result(). As done() is not involved, accepted() and finished() are not emitted.
    setResult(QDialog::Accepted);
    hide();
}

void MessageYesNoDialog::on_btnMenu_Close_clicked()
{
    emit cancelMessage();
    setResult(QDialog::Rejected);
    hide();
}

bool MessageYesNoDialog::eventFilter(QObject* watched, QEvent* event)
{
    return CFramelessDialog::eventFilter(watched, event);
}

void MessageYesNoDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}

// Swallows change events, so QWidget's own reaction, such as a repaint on a font or style change,
// does not run for this window.
void MessageYesNoDialog::changeEvent(QEvent*) {}
