/*
 * Holds one top-up offer and paints it as a card whose colours follow the checked state. The owner
 * fills it through setPriceInfo(); a press checks it and passes its price, rechargeMoney, worth
 * and activity type to selectPresetTopUp(). Painting derives the three text lines from the same
 * stored offer.
 */
#include "framework/moneyRadioButton.h"

#include "framework/FrameworkResources.h"
#include "framework/TopUpSelection.h"

#include <QPainter>
#include <utility>

namespace {

QFont yaHei(int pixelSize)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    return font;
}

// Corner points as given; where the second lies above the first the text is
// still centred between them.
void drawCentred(QPainter& painter, const QPointF& from, const QPointF& to, const QString& text)
{
    painter.drawText(QRectF(from, to), Qt::AlignCenter, text);
}

} // namespace

moneyRadioButton::moneyRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void moneyRadioButton::setPriceInfo(int giftMoney, int worth, QString rechargeMoney, QString activityType,
                                    QString vipLevel, QString actualPayMoney)
{
    this->giftMoney = giftMoney;
    this->worth = worth;
    this->rechargeMoney = std::move(rechargeMoney);
    this->activityType = std::move(activityType);
    this->vipLevel = std::move(vipLevel);
    this->actualPayMoney = std::move(actualPayMoney);
    update();
}

// Activity type "0" asks for rechargeMoney; other types, the empty initial one included, ask for
// actualPayMoney.
QString moneyRadioButton::displayPrice() const
{
    return activityType == QLatin1String("0") ? rechargeMoney : actualPayMoney;
}

void moneyRadioButton::mousePressEvent(QMouseEvent*)
{
    // The base handler is not called, so the check is set here; auto-exclusive siblings lose
    // theirs through it.
    setChecked(true);
    selectPresetTopUp(displayPrice(), rechargeMoney, worth, activityType);
    update();
}

// The last matching test wins: an offer of "300" reads 1.76, but without a gift it reads 3.00. The
// amount shown is actualPayMoney whatever the activity type.
QString moneyRadioButton::rateLine() const
{
    QString line = QStringLiteral("¥%1   1.88元/小时");
    if (rechargeMoney == QLatin1String("100"))
        line = QStringLiteral("¥%1   1.82元/小时");
    if (rechargeMoney == QLatin1String("300"))
        line = QStringLiteral("¥%1   1.76元/小时");
    if (rechargeMoney == QLatin1String("500"))
        line = QStringLiteral("¥%1   1.70元/小时");
    if (giftMoney == 0)
        line = QStringLiteral("¥%1   3.00元/小时");
    return line.arg(actualPayMoney);
}

void moneyRadioButton::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const bool on = isChecked();
    QPainter painter(this);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(QRect(0, 0, w, h), QPixmap(on ? QStringLiteral(":/ui/圆角矩形 25 拷贝 10.png")
                                                     : QStringLiteral(":/ui/圆角矩形 25 拷贝 10(1).png")));
    painter.restore();

    painter.save();
    // "%1000" is the marker "%10" followed by "00": the amount reads in coins.
    const QString coinLine = QStringLiteral("%1000云币").arg(rechargeMoney);
    // The marker is again "%10": a gift of 5 reads 500, and no gift leaves the line blank.
    const QString giftLine =
        giftMoney != 0 ? QStringLiteral("赠%1000云币").arg(giftMoney) : QStringLiteral(" ");
    painter.setFont(yaHei(14));
    painter.setPen(QColor(on ? "#FFFFFF" : "#AEA696"));
    // Each pair of corners sets a centre height: at h = 121 the rate line centres on (100 + 80) /
    // 2 = 90, the gift line on (100 + 29) / 2 = 64.5 and the coin line on (10 + 64) / 2 = 37.
    drawCentred(painter, QPointF(5, 100), QPointF(w - 5, h - 41), rateLine());
    painter.setPen(QColor(on ? "#CB5B00" : "#AEA696"));
    drawCentred(painter, QPointF(5, 100), QPointF(w - 5, h - 92), giftLine);
    painter.setFont(yaHei(18));
    painter.setPen(QColor(on ? "#CB5B00" : "#FFA800"));
    drawCentred(painter, QPointF(10, 10), QPointF(w - 5, h - 57), coinLine);
    painter.restore();
}
