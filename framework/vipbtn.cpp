/*
 * Draws a stretched picture and the badge text itself; QPushButton's own painting is not called,
 * so its text and icon never show.
 */
#include "framework/vipbtn.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <utility>

vipbtn::vipbtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void vipbtn::setBadgeText(QString text)
{
    badgeText = std::move(text);
}

void vipbtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/ui/vip.png")));
    painter.restore();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor("#FFA81d"));
    // The enlarged rectangle moves the text's centre 1 px right and 3 down: (31, 13) on a 60 x 20
    // button.
    painter.drawText(QRectF(QPointF(0, 0), QPointF(width() + 2, height() + 6)), Qt::AlignCenter, badgeText);
}
