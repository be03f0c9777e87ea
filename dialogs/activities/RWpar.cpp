/*
 * Paints the task bar from two pictures, the fill over the track, with a range of 0 to 100 set at
 * construction.
 */
#include "dialogs/activities/RWpar.h"

#include "dialogs/activities/ActivitiesResources.h"
#include "framework/ProgressFill.h"

#include <QPainter>

RWpar::RWpar(QWidget* parent)
    : QProgressBar(parent)
{
    ensureActivitiesResources();
    setRange(0, 100);
    setValue(0);
}

void RWpar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), QPixmap(QStringLiteral(":/ui/RW-y.png")));
    const QRect filled(0, 0, progressFillWidth(width(), value(), minimum(), maximum()), height());
    // The same rectangle cuts the source and places the result; without a filled width only the
    // track shows.
    if (filled.width() > 0)
        painter.drawPixmap(filled, QPixmap(QStringLiteral(":/ui/RW-j.png")), filled);
}
