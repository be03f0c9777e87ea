/*
 * Paints a menu tab from one of two pictures and, on a press, stores its id as the current menu
 * and checks itself. Hovering and being checked look the same.
 */
#include "framework/LevelTwomenubt.h"

#include "core/SelectionState.h"
#include "framework/FrameworkResources.h"

#include <QPainter>
#include <utility>

LevelTwomenubt::LevelTwomenubt(QWidget* parent)
    : QRadioButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
    setFixedSize(90, 28);
}

void LevelTwomenubt::setTexts(QString menuId, QString menuText)
{
    this->menuId = std::move(menuId);
    this->menuText = std::move(menuText);
    update();
}

// The base handler is not called, so the tab is checked on the press itself, not on the release.
void LevelTwomenubt::mousePressEvent(QMouseEvent*)
{
    // Set before setChecked, which emits toggled at once: a slot that reads the menu id must find
    // the new one. A tab already checked emits no toggled but still stores its id.
    g_gameMenuId = id();
    setChecked(true);
    update();
}

void LevelTwomenubt::enterEvent(QEvent*)
{
    hovered = true;
    update();
}

void LevelTwomenubt::leaveEvent(QEvent*)
{
    hovered = false;
    update();
}

void LevelTwomenubt::paintEvent(QPaintEvent*)
{
    const bool lit = hovered || isChecked();
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(rect(),
                       QPixmap(lit ? QStringLiteral(":/ui/25743.png") : QStringLiteral(":/ui/25742.png")));
    painter.restore();
    painter.save();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(lit ? "#ffde2c" : "#ffffff"));
    painter.drawText(QRectF(QPointF(0, 0), QPointF(width(), height())), Qt::AlignCenter, menuText);
    painter.restore();
}
