/*
 * Draws a captioned picture button that moves down while pressed. A press and a release each go
 * through slide(), which animates the widget's own geometry, and then reach QPushButton for the
 * normal signals. Enter and leave only switch the picture that paintEvent() picks.
 */
#include "framework/mpushButton.h"

#include "framework/FrameworkResources.h"
#include "framework/SparePainting.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <utility>

mpushButton::mpushButton(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

void mpushButton::setData(QString normal, QString captionText, QString hover)
{
    normalImage = std::move(normal);
    caption = std::move(captionText);
    hoverImage = std::move(hover);
    update();
}

void mpushButton::slide(int dy)
{
    // A release that comes before the dip has ended finishes it first, so a
    // click always comes back to where it started.
    if (running && running->state() == QAbstractAnimation::Running)
        running->setCurrentTime(running->duration());
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(200);
    // Read after the earlier slide was finished: pressed at y 100, the dip ends at 103, and the
    // release runs from 103 back to 100. A start taken in mid-dip would leave the button
    // displaced.
    const QRect from = geometry();
    animation->setStartValue(from);
    animation->setEndValue(from.translated(0, dy));
    animation->setEasingCurve(QEasingCurve::OutElastic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    running = animation;
}

void mpushButton::animateDown()
{
    slide(3);
}

void mpushButton::animateUp()
{
    slide(-3);
}

void mpushButton::mousePressEvent(QMouseEvent* event)
{
    animateDown();
    QPushButton::mousePressEvent(event);
}

void mpushButton::mouseReleaseEvent(QMouseEvent* event)
{
    animateUp();
    QPushButton::mouseReleaseEvent(event);
}

void mpushButton::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
}

void mpushButton::enterEvent(QEvent*)
{
    hovered = true;
    update();
}

void mpushButton::leaveEvent(QEvent*)
{
    hovered = false;
    update();
}

void mpushButton::paintLargeCaption(QPainter& painter)
{
    // The rectangle starts 2 pixels above the widget, so its centre lies 1 pixel higher.
    drawCentredCaption(painter, caption, 18, 50, QRectF(QPointF(0, -2), QPointF(width(), height())),
                       QColor(QStringLiteral("#ffffff")));
}

void mpushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture keeps its 140 x 40 area, while the caption rectangle follows the widget's real
    // size.
    drawStretchedPicture(painter, QRect(0, 0, 140, 40), hovered ? hoverImage : normalImage);
    drawCentredCaption(painter, caption, 14, 50, QRectF(QPointF(0, 0), QPointF(width(), height())),
                       QColor(QStringLiteral("#ffffff")));
}
