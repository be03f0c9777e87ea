/*
 * Builds the form, restricts its five line edits with validators and hands their texts out
 * unchanged. The constructor has to build the form before initControls runs, since that method
 * reaches into the line edits. The getters and the two clearing methods then work directly on the
 * form's widgets, so the class keeps no copy of the values.
 */
#include "dialogs/vip/viprulesInfo.h"

#include "ui_vip_rules_info.h"

#include "dialogs/vip/ProfileResources.h"
#include "framework/Backdrop.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

viprulesInfo::viprulesInfo(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_vip_rules_info)
{
    // Comes before setupUi because a picture that the form looks up before its registration would
    // not be found.
    ensureProfileResources();
    ui->setupUi(this);
    // Wider than the base's band, yet the dialog is never resizeable.
    setResizeableAreaWidth(8);
    setWindowOpacity(1.0);
    setTitleBar(ui->widget);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    initControls();
    ui->pushButton_22->setCursor(Qt::PointingHandCursor);
    ui->pushButton_20->setCursor(Qt::PointingHandCursor);
    ui->pushButton_21->setCursor(Qt::PointingHandCursor);
    ui->pushButton_19->setCursor(Qt::PointingHandCursor);
    // The close button comes first in the focus chain and would become the
    // default button: Return in a field would then close the dialog and the
    // main window would throw away what was typed.
    ui->pushButton_20->setAutoDefault(false);
}

viprulesInfo::~viprulesInfo()
{
    delete ui;
}

// A validator refuses an edit only when the text can no longer grow into a match. A nickname of 3
// characters therefore stays in the field as unfinished input, while a 17th character is refused.
// The getters can return such unfinished text.
void viprulesInfo::initControls()
{
    const QFont font(QStringLiteral("Microsoft YaHei"), 13, 65, false);
    const QString look =
        QStringLiteral("background:transparent;border-width:0;border-style:outset;color:#ffffff;");
    const QRegExp nickName(QStringLiteral("^.{4,16}$"));
    // This needs no anchors, as QRegExpValidator matches the whole text: only exactly 18 ASCII
    // letters or digits count as complete.
    const QRegExp idCard(QStringLiteral("[a-zA-Z0-9]{18}"));
    // U+4E00 to U+9FA5 only.
    const QRegExp name(QStringLiteral("^[一-龥]+$"));
    const QString nickHint = QStringLiteral("请输入昵称");
    const QString cardHint = QStringLiteral("请输入身份证号");
    const QString nameHint = QStringLiteral("请输入姓名");

    // The references point at the locals above, which live until the method returns.
    const struct
    {
        QLineEdit* edit;
        const QRegExp& pattern;
        const QString& placeholder;
    } fields[] = {
        {ui->lineEdit, nickName, nickHint}, {ui->lineEdit_2, idCard, cardHint},
        {ui->lineEdit_4, idCard, cardHint}, {ui->lineEdit_3, name, nameHint},
        {ui->lineEdit_5, name, nameHint},
    };
    for (const auto& field : fields) {
        // The dialog is the parent because a line edit does not take ownership of its validator.
        field.edit->setValidator(new QRegExpValidator(field.pattern, this));
        field.edit->setFont(font);
        field.edit->setStyleSheet(look);
        field.edit->setPlaceholderText(field.placeholder);
    }
}

QString viprulesInfo::nickName() const
{
    return ui->lineEdit->text();
}

QString viprulesInfo::idCardNumber() const
{
    return ui->lineEdit_2->text();
}

QString viprulesInfo::realName() const
{
    return ui->lineEdit_3->text();
}

QString viprulesInfo::authIdCardNumber() const
{
    return ui->lineEdit_4->text();
}

QString viprulesInfo::authRealName() const
{
    return ui->lineEdit_5->text();
}

// Read from a label, not from an input field: clearInputs leaves it alone and resetProfile empties
// it.
QString viprulesInfo::authNickName() const
{
    return ui->label_93->text();
}

void viprulesInfo::clearInputs()
{
    ui->lineEdit_5->setText(QString());
    ui->lineEdit_4->setText(QString());
    ui->lineEdit_3->setText(QString());
    ui->lineEdit_2->setText(QString());
    ui->lineEdit->setText(QString());
}

void viprulesInfo::resetProfile()
{
    clearInputs();
    for (QLabel* value : {ui->label_93, ui->label_82, ui->label_84, ui->label_86, ui->label_88, ui->label_89,
                          ui->label_95, ui->label_91, ui->label_96, ui->label_100})
        value->setText(QString());
}

// Escape would reject the dialog; only the main window hides it.
void viprulesInfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys keep the base's handling, such as Return pressing the default button.
    CFramelessDialog::keyPressEvent(event);
}

void viprulesInfo::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}
