#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "platform/Compositing.h"

// The window opacity of a box: its panel hides what lies behind it. Any less
// lets the page, or whatever is under the box, show through its text
// wherever a compositing manager runs.
constexpr qreal kOpaquePanel = 1.0;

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

// Translucent windows need a compositing manager: without one the X server
// shows their clear parts black. Returns whether the window was made
// translucent; when not, it stays opaque and its owner paints its panel's
// colour behind the rest.
inline bool useTranslucentBackground(QWidget* window)
{
    const bool translucent = platform::compositingManagerRuns();
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    return translucent;
}
