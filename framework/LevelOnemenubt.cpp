#include "framework/LevelOnemenubt.h"

#include "core/SelectionState.h"
#include "framework/FrameworkResources.h"

#include <QPainter>
#include <utility>

LevelOnemenubt::LevelOnemenubt(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
    setFixedSize(180, 80);
}

void LevelOnemenubt::setTexts(QString menuId, QString menuText)
{
    this->menuId = std::move(menuId);
    this->menuText = std::move(menuText);
    update();
}

// Pressing the checked tab again still rewrites the menu id.
void LevelOnemenubt::mousePressEvent(QMouseEvent*)
{
    g_gameMenuId = id();
    setChecked(true);
    update();
}

void LevelOnemenubt::paintEvent(QPaintEvent*)
{
    const bool on = isChecked();
    QPainter painter(this);
    // Only the chosen tab has a plate; the others are their caption over the
    // menu's own background.
    if (on) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.drawPixmap(rect(), QPixmap(QStringLiteral(":/ui/btn_press.png")));
        painter.restore();
    }
    painter.save();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(20);
    font.setBold(on);
    painter.setFont(font);
    painter.setPen(QColor(on ? "#cd5b00" : "#f7f3ea"));
    painter.drawText(QRectF(QPointF(0, 10), QPointF(width() - 5, height() - 10)), Qt::AlignCenter, menuText);
    painter.restore();
}
