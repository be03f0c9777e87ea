#include "framework/SZRadioButton.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <utility>

SZRadioButton::SZRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void SZRadioButton::setText(QString text)
{
    caption = std::move(text);
    update();
}

void SZRadioButton::paintEvent(QPaintEvent*)
{
    const bool on = isChecked();
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    // The checked look is SZ_n, the unchecked SZ_p.
    painter.drawPixmap(rect(),
                       QPixmap(on ? QStringLiteral(":/ui/SZ_n.png") : QStringLiteral(":/ui/SZ_p.png")));
    painter.restore();
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    painter.setPen(QColor(on ? "#FFCF2D" : "#FFFFFF"));
    painter.drawText(QRectF(QPointF(0, 0), QPointF(width(), height() - 2)), Qt::AlignCenter, caption);
}

// QRadioButton takes clicks only on its indicator and its own text, which
// stays empty here: the whole painted face must take them.
bool SZRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
