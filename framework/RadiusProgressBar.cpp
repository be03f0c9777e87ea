/*
 * Draws the bar afresh on each paint, with the fill worked out from the current value and the
 * range, 0 to 100 unless a caller changes it.
 */
#include "framework/RadiusProgressBar.h"

#include <QPainter>
#include <QPixmap>

#include "framework/FrameworkResources.h"
#include "framework/ProgressFill.h"

RadiusProgressBar::RadiusProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    ensureFrameworkResources();
    setRange(0, 100);
    setValue(0);
}

int RadiusProgressBar::fillWidth(int width, int value, int minimum, int maximum)
{
    return progressFillWidth(width, value, minimum, maximum);
}

void RadiusProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect full(0, 0, width(), height());
    const QRect filled(0, 0, fillWidth(width(), value(), minimum(), maximum()), height());
    painter.drawPixmap(full, QPixmap(QStringLiteral(":/ui/jdt_bg2.png")));
    // Target and source are one rectangle, so the picture is cropped, not squeezed: a fill of 80
    // takes its first 80 columns.
    if (filled.width() > 0)
        painter.drawPixmap(filled, QPixmap(QStringLiteral(":/ui/jdt_bg3.png")), filled);
}
