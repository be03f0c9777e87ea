/*
 * Turns a delivered path or short code into picturePath and paints that picture over the whole
 * label. paintEvent does not call QLabel's version, so label text is not drawn.
 */
#include "framework/DynamicLabel.h"

#include "framework/FrameworkResources.h"

#include <QPainter>
#include <QPixmap>

DynamicLabel::DynamicLabel(QWidget* parent)
    : QLabel(parent)
{
    ensureFrameworkResources();
}

void DynamicLabel::setAutoResize(bool value)
{
    // Only stored here; the label takes a picture's size at the next updatePicture.
    autoResize = value;
}

void DynamicLabel::updatePicture(QString filePath, int)
{
    if (filePath == QLatin1String("0"))
        picturePath = QStringLiteral(":/ui/update/pic2.png");
    else if (filePath == QLatin1String("1"))
        picturePath = QStringLiteral(":/ui/jj1.png");
    else if (filePath == QLatin1String("2"))
        picturePath = QStringLiteral(":/ui/llllllll1.png");
    else
        picturePath = filePath;
    if (autoResize) {
        const QPixmap pixmap(picturePath);
        // A picture that fails to load has no usable size, so the label keeps its current one.
        // picturePath has already changed by then.
        if (pixmap.isNull())
            return;
        setFixedSize(pixmap.size());
    }
    update();
}

void DynamicLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), QPixmap(picturePath));
}
