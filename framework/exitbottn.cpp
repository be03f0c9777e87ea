/*
 * Paints a button from one of two picture paths and an optional caption, without the style's own
 * drawing. The image setters store the paths, and each paint loads the one that pressedLook
 * selects. Mouse events and the owner's calls write that same flag, so a release also ends a look
 * set with setPressedLook().
 */
#include "framework/exitbottn.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "framework/FrameworkResources.h"
#include "platform/Logging.h"

exitbottn::exitbottn(QWidget* parent)
    : QPushButton(parent)
{
    ensureFrameworkResources();
    setCursor(Qt::PointingHandCursor);
}

bool exitbottn::applyImages(const QString& normal, const QString& pressed, bool takeSize)
{
    normalImage = normal;
    pressedImage = pressed;
    QPixmap pixmap;
    // Only the normal picture is tested here; the pressed one is first read when painted.
    if (!pixmap.load(normalImage)) {
        qCDebug(lcPicture) << "加载图片失败";
        return false;
    }
    setIcon(QIcon(pixmap));
    if (takeSize) {
        setFixedSize(pixmap.size());
        setIconSize(pixmap.size());
    }
    setStyleSheet(QStringLiteral("QPushButton{border:0px;}"));
    return true;
}

void exitbottn::setImages(const QString& normalImage, const QString& pressedImage)
{
    applyImages(normalImage, pressedImage, true);
}

void exitbottn::setImagesKeepSize(const QString& normalImage, const QString& pressedImage)
{
    applyImages(normalImage, pressedImage, false);
}

void exitbottn::setPressedLook()
{
    pressedLook = true;
    update();
}

void exitbottn::clearPressedLook()
{
    pressedLook = false;
    update();
}

void exitbottn::mousePressEvent(QMouseEvent* event)
{
    pressedLook = true;
    QAbstractButton::mousePressEvent(event);
}

void exitbottn::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler, which emits clicked(), so slots already see isPressedLook()
    // as false.
    pressedLook = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void exitbottn::paintEvent(QPaintEvent*)
{
    QPixmap pixmap;
    if (!pixmap.load(pressedLook ? pressedImage : normalImage))
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), pixmap);
    if (text().isEmpty())
        return;
    QFont font(QStringLiteral("Microsoft YaHei"), 11, 70, false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int x = (width() - metrics.horizontalAdvance(text())) / 2;
    // This is the baseline, not the top: with height 40, ascent 14 and descent 4 it is 25, so the
    // text spans 11 to 29, centred on 20.
    const int y = (height() + metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(x, y, text());
}
