#pragma once

#include "framework/Lackofbalance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

// The toasts the panel made: shown, parentless, each closing itself later.
namespace toasts {

inline QList<Lackofbalance*> shown()
{
    QList<Lackofbalance*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* toast = qobject_cast<Lackofbalance*>(w))
            if (toast->isVisible() && !toast->parent())
                found.append(toast);
    return found;
}

inline QStringList texts()
{
    QStringList list;
    for (Lackofbalance* toast : shown())
        list.append(toast->ui.label->text());
    return list;
}

// Closes every toast and lets the deferred deletions run.
inline void clear()
{
    for (Lackofbalance* toast : shown())
        toast->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace toasts
