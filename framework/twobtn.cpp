/*
 * Swaps the button's picture before QPushButton handles the mouse: showPicture's result decides
 * whether the base handler runs, so a press whose picture fails to load emits no pressed().
 */
#include "framework/twobtn.h"

#include "framework/FrameworkResources.h"
#include "framework/SparePainting.h"
#include "platform/Logging.h"

#include <QDebug>
#include <QMouseEvent>
#include <utility>

twobtn::twobtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
}

void twobtn::setImages(QString normal, QString press)
{
    normalImage = std::move(normal);
    pressImage = std::move(press);
    if (!applyButtonPicture(this, normalImage))
        qCDebug(lcPicture) << "加载图片失败";
}

// A path that isNoPicture accepts counts as shown and leaves the picture alone, so the mouse event
// still goes through.
bool twobtn::showPicture(const QString& path)
{
    if (isNoPicture(path) || applyButtonPicture(this, path))
        return true;
    qCDebug(lcPicture) << "按钮加载图片失败";
    return false;
}

void twobtn::mousePressEvent(QMouseEvent* event)
{
    if (!showPicture(pressImage))
        return;
    QPushButton::mousePressEvent(event);
}

void twobtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!showPicture(normalImage))
        return;
    QPushButton::mouseReleaseEvent(event);
}
