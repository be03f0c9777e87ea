/*
 * Shows one card option as a stretched picture with seven text labels at fixed positions over it.
 * setCard takes the pictures and texts from a small table by card type, greys and disables the
 * card unless the activity status is 1, and adds a stamp for status 3. A press checks the button
 * and copies the stored price into the global g_payMoney, so setCard has to run before a press can
 * yield a price. paintEvent replaces the usual radio button drawing.
 */
#include "framework/CycleRadioButton.h"

#include "core/SelectionState.h"
#include "framework/FrameworkResources.h"
#include "framework/TopUpSelection.h"

#include <QLabel>
#include <QPainter>
#include <utility>

namespace {

const QString kYen = QStringLiteral("￥");
const QString kRedPrice = QStringLiteral("QLabel{color: #E03F3F;}");
const QString kGreyPrice = QStringLiteral("QLabel{color: #AAAAAA;}");
// Both rules match the same label and set different properties, so they combine into dark
// struck-through text.
const QString kLinePrice = QStringLiteral("QLabel{text-decoration:line-through;}QLabel{color: #333333;}");
const QString kGreyLinePrice = QStringLiteral("QLabel{text-decoration:line-through;}QLabel{color: #AAAAAA;}");

struct CardKind
{
    int type;
    const char* normalImage;
    const char* checkedImage;
    const char* kindText;
    const char* labelStyle;
    const char* validity;
};

// These are plain char strings that setCard decodes with fromUtf8, so the compiler must emit them
// as UTF-8.
const CardKind kKinds[] = {
    {2, ":/ui/周卡.png", ":/ui/周卡选中.png", "周卡", "QLabel{color:#907A5E;}",
     "标配/专业/尊享配置通用，兑换后7天有效"},
    {3, ":/ui/月卡.png", ":/ui/月卡选中.png", "月卡", "QLabel{color:#8E6285;}",
     "标配/专业/尊享配置通用，兑换后30天有效"},
    {4, ":/ui/季卡.png", ":/ui/季卡选中.png", "季卡", "QLabel{color:#595E89;}",
     "标配/专业/尊享配置通用，兑换后90天有效"},
};

} // namespace

CycleRadioButton::CycleRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
    kindLabel = addLabel("kindLabel", QRect(32, 27, 45, 24), 20, true);
    hoursLabel = addLabel("hoursLabel", QRect(117, 30, 120, 18), 16, false);
    priceLabel = addLabel("priceLabel", QRect(47, 89, 120, 35), 40, true);
    currencyLabel = addLabel("currencyLabel", QRect(31, 105, 12, 15), 16, false);
    rateLabel = addLabel("rateLabel", QRect(85, 130, 90, 16), 16, false);
    linePriceLabel = addLabel("linePriceLabel", QRect(30, 132, 60, 13), 16, false);
    validityLabel = addLabel("validityLabel", QRect(30, 155, 230, 14), 12, false);
}

QLabel* CycleRadioButton::addLabel(const char* name, const QRect& geometry, int pixelSize, bool bold)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(geometry);
    label->show();
    return label;
}

void CycleRadioButton::setCard(int activityStatus, int cardType, QString actualPrice,
                               const QString& linePrice, const QString& consumptionUnit,
                               const QString& bargainDuration)
{
    // A card can be set again after it was greyed, so the enabled state and the price colours are
    // reset before the status is looked at.
    setDisabled(false);
    currencyLabel->setStyleSheet(kRedPrice);
    priceLabel->setStyleSheet(kRedPrice);
    linePriceLabel->setStyleSheet(kLinePrice);

    // A card type outside 2 to 4 matches no row and leaves the pictures, kind text and validity
    // text of the previous call in place.
    for (const CardKind& kind : kKinds) {
        if (kind.type != cardType)
            continue;
        normalImage = QString::fromUtf8(kind.normalImage);
        checkedImage = QString::fromUtf8(kind.checkedImage);
        kindText = QString::fromUtf8(kind.kindText);
        labelStyle = QString::fromUtf8(kind.labelStyle);
        validityLabel->setText(QString::fromUtf8(kind.validity));
    }

    if (activityStatus != 1) {
        // Runs after the table lookup so that it overrides the pictures and colour found there.
        // Both pictures become the same one, so a checked grey card looks like an unchecked one.
        normalImage = checkedImage = QStringLiteral(":/ui/不能选.png");
        labelStyle = QStringLiteral("QLabel{color:#AAAAAA;}");
        currencyLabel->setStyleSheet(kGreyPrice);
        priceLabel->setStyleSheet(kGreyPrice);
        linePriceLabel->setStyleSheet(kGreyLinePrice);
        setDisabled(true);
    }
    if (activityStatus == 3)
        showStamp();
    else
        hideStamp();

    // The parameter hides the member of the same name and is empty or unspecified after the move,
    // so the price label below reads this->actualPrice.
    this->actualPrice = std::move(actualPrice);
    // Units are glued on without checking the input: a line price of "30" becomes "￥30", and an
    // empty one leaves the sign alone.
    linePriceText = kYen + linePrice;
    hoursText = bargainDuration + QStringLiteral("小时");
    rateText = consumptionUnit + QStringLiteral("元/小时");

    linePriceLabel->setText(linePriceText);
    for (QLabel* label : {kindLabel, hoursLabel, rateLabel, validityLabel})
        label->setStyleSheet(labelStyle);
    kindLabel->setText(kindText);
    hoursLabel->setText(hoursText);
    rateLabel->setText(rateText);
    currencyLabel->setText(kYen);
    priceLabel->setText(this->actualPrice);
    update();
}

void CycleRadioButton::showStamp()
{
    if (!stampLabel) {
        stampLabel = new QLabel(this);
        stampLabel->setObjectName(QStringLiteral("stampLabel"));
    }
    // The stamp is created after the other labels and so stacks above them; it covers x 185 to
    // 265, overlapping the end of the validity text.
    stampLabel->setStyleSheet(QStringLiteral("border-image:url(:/ui/章.png);"));
    stampLabel->setGeometry(185, 85, 81, 81);
    stampLabel->show();
}

void CycleRadioButton::hideStamp()
{
    if (stampLabel)
        stampLabel->hide();
}

// A greyed card is disabled and never gets here.
void CycleRadioButton::mousePressEvent(QMouseEvent*)
{
    // The base handler is not called, so the button never goes down and the release emits no
    // clicked(). toggled() fires inside setChecked, before g_payMoney receives the new price.
    setChecked(true);
    g_payMoney = actualPrice;
    tracePayMoney();
    update();
}

void CycleRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), QPixmap(isChecked() ? checkedImage : normalImage));
    painter.restore();
}
