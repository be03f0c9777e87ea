/*
 * Swaps a button's icon as the pointer enters, leaves, presses and releases. The handlers all go
 * through showPicture(), but only press and release heed its result.
 */
#include "framework/MyPushButton.h"

#include "framework/FrameworkResources.h"
#include "framework/SparePainting.h"

#include <QMouseEvent>
#include <utility>

MyPushButton::MyPushButton(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
}

MyPushButton::MyPushButton(QString normal, QString press, QString hover)
    : QPushButton(nullptr)
    , normalImage(std::move(normal))
    , pressImage(std::move(press))
    , hoverImage(std::move(hover))
{
    ensureFrameworkResources();
    // Uses the member, since the parameter `normal` has already been moved from.
    showPicture(normalImage);
}

bool MyPushButton::showPicture(const QString& path)
{
    // A path that counts as no picture is a success and leaves the current icon alone.
    return isNoPicture(path) || applyButtonPicture(this, path);
}

void MyPushButton::enterEvent(QEvent* event)
{
    showPicture(hoverImage);
    QPushButton::enterEvent(event);
}

void MyPushButton::leaveEvent(QEvent* event)
{
    showPicture(normalImage);
    QPushButton::leaveEvent(event);
}

void MyPushButton::mousePressEvent(QMouseEvent* event)
{
    // Without the base call the button never goes down, so neither pressed() nor clicked()
    // follows.
    if (!showPicture(pressImage))
        return;
    QPushButton::mousePressEvent(event);
}

// The pointer is still over the button.
void MyPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!showPicture(hoverImage))
        return;
    QPushButton::mouseReleaseEvent(event);
}
