/*
 * Paints a top-up card and, when pressed, records its amounts as the shared selection. The values
 * given to setData decide both which layout is painted and which amount is to be paid, so the two
 * stay in step. The captions are put together from those values during painting.
 */
#include "framework/VIPRadioButton.h"

#include "framework/FrameworkResources.h"
#include "framework/TopUpSelection.h"

#include <QPainter>
#include <utility>

namespace {

// A weight of -1 leaves the choice to QFont, while the 0 passed for some captions is a real
// weight, the lightest.
QFont yaHei(int pointSize, int weight = -1)
{
    return QFont(QStringLiteral("Microsoft YaHei"), pointSize, weight);
}

void drawCentred(QPainter& painter, const QPointF& from, const QPointF& to, const QString& text)
{
    painter.drawText(QRectF(from, to), Qt::AlignCenter, text);
}

} // namespace

VIPRadioButton::VIPRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void VIPRadioButton::setData(int kind, int firstCharge, QString amountText, QString levelText,
                             QString extraText, QString offerAmount)
{
    this->kind = kind;
    this->firstCharge = firstCharge;
    this->amountText = std::move(amountText);
    this->levelText = std::move(levelText);
    this->extraText = std::move(extraText);
    this->offerAmount = std::move(offerAmount);
    update();
}

// A first charge is paid at the offer: with amountText "50" and offerAmount "45" it gives "45",
// and "50" for any other firstCharge.
QString VIPRadioButton::selectedAmount() const
{
    return firstCharge == 1 ? offerAmount : amountText;
}

void VIPRadioButton::mousePressEvent(QMouseEvent*)
{
    // The base handler is not called, so the card is checked on the press itself and not on
    // release. Pressing a card already checked writes the selection again.
    setChecked(true);
    // The amount to pay and the undiscounted amount go separately, since they differ on a first
    // charge.
    selectPresetTopUp(selectedAmount(), amountText, firstCharge, QStringLiteral("0"));
    update();
}

void VIPRadioButton::paintEvent(QPaintEvent*)
{
    const bool on = isChecked();
    const qreal w = width();
    const qreal h = height();
    // Grey for a tier the user already reaches, else the card's own colour.
    const auto colour = [&](const char* checked, const char* unchecked) {
        return QColor(reached ? "#b9b6af" : on ? checked : unchecked);
    };
    QPainter painter(this);

    painter.save();
    painter.setPen(Qt::NoPen);
    // The picture depends on the checked state alone; a reached card differs just in its text
    // colours.
    painter.drawPixmap(rect(), QPixmap(on ? QStringLiteral(":/ui/Recharge_cz2.png")
                                          : QStringLiteral(":/ui/Recharge_cz1.png")));
    painter.restore();

    painter.save();
    // Other kinds carry no coin amount, and without a level text they show the bare picture.
    if (kind != 1) {
        if (!levelText.isEmpty()) {
            painter.setFont(yaHei(13));
            painter.setPen(colour("#cd5b00", "#EFC320"));
            drawCentred(painter, QPointF(10, 10), QPointF(w - 10, h - 10), QStringLiteral("VIP") + levelText);
        }
    } else if (firstCharge == 1) {
        // The zeros are appended as text, a hundred coins to the unit: "30" becomes "3000云币".
        coinText = amountText + QStringLiteral("00") + QStringLiteral("云币");
        painter.setFont(yaHei(13));
        painter.setPen(colour("#cd5b00", "#f7f3ea"));
        drawCentred(painter, QPointF(0, 22), QPointF(w, h), coinText);
        const QString badge =
            amountText == QLatin1String("5") ? QStringLiteral("新手首充") : QStringLiteral("每月首充");
        // Moving the box's top edge by 22 moves its centre by 11, so the badge sits 11 above the
        // middle and the coins 11 below.
        drawCentred(painter, QPointF(0, -22), QPointF(w, h), badge);
    } else {
        coinText = amountText + QStringLiteral("00") + QStringLiteral("云币");
        if (!levelText.isEmpty()) {
            // The hourly price stays in its colours on a reached card.
            painter.setFont(yaHei(11, 0));
            painter.setPen(QColor(on ? "#CB5B00" : "#AEA696"));
            // At a height of 200 this box runs from 100 to 130, centre 115, below the coin line
            // centred at 92.5.
            drawCentred(painter, QPointF(5, 100), QPointF(w - 5, h - 70), QStringLiteral("1.2元/小时"));
        }
        painter.setFont(yaHei(15, 0));
        painter.setPen(colour("#cd5b00", "#FFBB16"));
        drawCentred(painter, QPointF(10, 10), QPointF(w - 5, h - 25), coinText);
    }
    painter.restore();
}
