#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// These windows draw nothing themselves (style sheets draw the surfaces): on
// every paint they keep their palette filled in behind and hold their window
// opacity. A valid colour first replaces the palette's Window role.
inline void refreshBackdrop(QWidget* window, qreal opacity, const QColor& windowColour = QColor())
{
    QPalette pal = window->palette();
    if (windowColour.isValid())
        pal.setColor(QPalette::Window, windowColour);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setWindowOpacity(opacity);
}
