#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

// What the painted picture buttons share: one picture stretched over a
// rectangle with no pen (nothing when it does not load), and a caption in
// "Microsoft YaHei" centred in a rectangle.
inline void drawStretchedPicture(QPainter& painter, const QRect& target, const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(target, picture);
}

inline void drawCentredCaption(QPainter& painter, const QString& text, int pointSize, int weight,
                               const QRectF& box, const QColor& colour)
{
    painter.setFont(QFont(QStringLiteral("Microsoft YaHei"), pointSize, weight));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

#include <QPushButton>

// The icon-swapping buttons: the picture becomes the icon and fixes the
// button's size. False, and nothing changed, when it does not load.
inline bool applyButtonPicture(QPushButton* button, const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return false;
    button->setIcon(picture);
    button->setFixedSize(picture.size());
    button->setIconSize(picture.size());
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;}"));
    return true;
}

// A single space names a state without a picture of its own.
inline bool isNoPicture(const QString& path)
{
    return path == QLatin1String(" ");
}
