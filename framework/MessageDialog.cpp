/*
 * Shows one of six message pages in a frameless, application-modal dialog and reports the answer.
 * Each show method switches the stacked widget to its page and fills the labels that page has; the
 * caller still has to show the dialog itself. The confirm buttons end in okMessage and accept(),
 * the cancel and close buttons in cancelMessage and close(). The mouse handlers move the dialog by
 * following the global mouse position kept in dragPosition.
 */
#include "framework/MessageDialog.h"

#include "framework/Backdrop.h"
#include "ui_MessageDialog.h"

#include <QMouseEvent>
#include <QPixmap>
#include <utility>

QString framelessMarginsText(const QMargins& margins, const QRect& contents)
{
    // Each arg() fills the lowest marker left, so the order of the calls must match the text.
    // right() and bottom() are inclusive: a left of 8 and a width of 384 print 391 as the right
    // edge.
    return QStringLiteral("Current Margins:%1,%2,%3,%4; ContentRect:%5,%6,%7,%8")
        .arg(margins.left())
        .arg(margins.top())
        .arg(margins.right())
        .arg(margins.bottom())
        .arg(contents.left())
        .arg(contents.top())
        .arg(contents.right())
        .arg(contents.bottom());
}

MessageDialog::MessageDialog(QWidget* parent)
    : CFramelessDialog(parent)
    , dragPosition(0, 0)
    , ui(new Ui_MessageDialog)
{
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setTitleBar(ui->centralwidget);

    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);

    initCloseButtons();

    connect(ui->pushButton_ok1, &QPushButton::clicked, this, &MessageDialog::on_ok_clicked);
    connect(ui->pushButton_ok2, &QPushButton::clicked, this, &MessageDialog::on_ok_clicked);
    // The casts give the list one element type, which the loop needs to deduce it.
    for (QPushButton* cancel :
         {static_cast<QPushButton*>(ui->btnMenu_Close_2), static_cast<QPushButton*>(ui->btnMenu_Close_3),
          static_cast<QPushButton*>(ui->btnMenu_Close_4), ui->pushButton_cancel, ui->pushButton_cancel_2})
        connect(cancel, &QPushButton::clicked, this, &MessageDialog::on_btnMenu_Close_clicked);
}

MessageDialog::~MessageDialog()
{
    // Frees the form structure alone; its widgets are children of the dialog and go with it.
    delete ui;
}

void MessageDialog::initCloseButtons()
{
    const QString picture = QStringLiteral(":/ui/icon_close_sm_3.png");
    for (exitbottn* button : {ui->btnMenu_Close_3, ui->btnMenu_Close_2, ui->btnMenu_Close_4}) {
        button->setText(QString());
        button->setImages(picture, picture);
    }
}

void MessageDialog::on_ok_clicked()
{
    // Emitted before accept(), so directly connected slots run while the dialog is still open.
    emit okMessage();
    accept();
}

void MessageDialog::on_btnMenu_Close_clicked()
{
    emit cancelMessage();
    close();
}

void MessageDialog::showYesNo(const QString&, const QString& content, const QString& okText)
{
    ui->stackedWidget->setCurrentIndex(0);
    ui->label_yesno_content->setText(content);
    ui->pushButton_ok2->setText(okText);
}

// Leaves the confirm button's caption as it was last set, unlike showYesNo.
void MessageDialog::showYesNoText(const QString&, const QString& content)
{
    ui->stackedWidget->setCurrentIndex(0);
    ui->label_yesno_content->setText(content);
}

void MessageDialog::setYesNoText(const QString& title, const QString& content)
{
    showYesNoText(title, content);
}

void MessageDialog::showConnecting(const QString& content)
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->label_content->setText(content);
}

void MessageDialog::setConnectingText(const QString& content)
{
    showConnecting(content);
}

void MessageDialog::showYes(const QString&, const QString& content)
{
    ui->stackedWidget->setCurrentIndex(2);
    ui->label_yes_content->setText(content);
}

void MessageDialog::showPicture(const QString& picturePath, const QString& title, const QString& content)
{
    ui->stackedWidget->setCurrentIndex(3);
    ui->logo->setText(QString());
    ui->logo->setPixmap(QPixmap(picturePath));
    ui->label_pic_title->setText(title);
    ui->label_pic_content->setText(content);
}

void MessageDialog::showNo(const QString&, const QString& content)
{
    ui->stackedWidget->setCurrentIndex(4);
    ui->label_no_content->setText(content);
}

void MessageDialog::showBlank(const QString&, const QString&)
{
    ui->stackedWidget->setCurrentIndex(5);
    ui->stackedWidget->setStyleSheet(QString());
}

void MessageDialog::setOkVisible(bool visible)
{
    ui->pushButton_ok2->setVisible(visible);
    // The spacer is 0 wide beside a visible button and 40 wide in place of a hidden one.
    if (visible)
        ui->horizontalSpacer_okGap->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    else
        ui->horizontalSpacer_okGap->changeSize(40, 20, QSizePolicy::Minimum, QSizePolicy::Minimum);
    // changeSize() does not tell the layout, so without this the old spacing could stay.
    ui->horizontalLayout->invalidate();
}

// Writes to the labels of five pages at once, so the text is there whichever of them is shown
// next; the current page does not change.
void MessageDialog::setAllContents(const QString& text)
{
    for (QLabel* label : {ui->label_content, ui->label_yesno_content, ui->label_yes_content,
                          ui->label_pic_content, ui->label_no_content})
        label->setText(text);
}

QString MessageDialog::marginsText() const
{
    return framelessMarginsText(contentsMargins(), contentsRect());
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event)
{
    return QDialog::eventFilter(watched, event);
}

void MessageDialog::mousePressEvent(QMouseEvent* event)
{
    dragPosition = event->globalPos();
}

void MessageDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Global positions, as local ones shift with the dialog: a press at (500, 300) and a move to
    // (510, 305) shift it by (10, 5), and the new point becomes the reference.
    const QPoint delta = event->globalPos() - dragPosition;
    dragPosition = event->globalPos();
    move(pos() + delta);
}

void MessageDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Adds what the mouse moved since the last move event, which is zero if it stayed there.
    move(pos() + (event->globalPos() - dragPosition));
}

void MessageDialog::paintEvent(QPaintEvent*)
{
    refreshBackdrop(this, kOpaquePanel);
}

// Change events end here, so the base class's repaint on a palette or font change does not run.
void MessageDialog::changeEvent(QEvent*) {}
