/*
 * Paints the bar from its value and range: the groove goes down first, then the fill covers its
 * left part.
 */
#include "framework/VIPpar.h"

#include "framework/FrameworkResources.h"
#include "framework/ProgressFill.h"

#include <QPainter>

VIPpar::VIPpar(QWidget* parent)
    : QProgressBar(parent)
{
    ensureFrameworkResources();
    setRange(0, 100);
    setValue(0);
}

void VIPpar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect full(0, 0, width(), height());
    const QRect filled(0, 0, progressFillWidth(width(), value(), minimum(), maximum()), height());
    painter.drawPixmap(full, QPixmap(QStringLiteral(":/ui/VIPyellow2.png")));
    // One rectangle serves as both target and source, so the fill is cropped, not squeezed.
    if (filled.width() > 0)
        painter.drawPixmap(filled, QPixmap(QStringLiteral(":/ui/VIPyellow1.png")), filled);
}
