#include "mainwindow/KeptDialogs.h"

#include <QEvent>

void KeptDialogs::hold(QWidget* dialog)
{
    if (!dialog)
        return;
    if (m_holders[dialog]++ == 0) {
        dialog->installEventFilter(this);
        connect(dialog, &QObject::destroyed, this, &KeptDialogs::forget);
    }
    recount(dialog);
}

void KeptDialogs::release(QWidget* dialog)
{
    if (!dialog)
        return;
    const auto found = m_holders.find(dialog);
    if (found == m_holders.end() || --found.value() > 0)
        return;
    dialog->removeEventFilter(this);
    disconnect(dialog, &QObject::destroyed, this, &KeptDialogs::forget);
    forget(dialog);
}

bool KeptDialogs::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    // Sent whenever show() or hide() changes the state, even where no Show or
    // Hide follows (a child under a hidden parent).
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
        // The state, not the event, decides: a window the window manager
        // unmaps (minimised with its owner) gets a Hide but is not hidden.
        recount(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return false;
}

void KeptDialogs::recount(QWidget* dialog)
{
    if (dialog->isHidden())
        m_shown.remove(dialog);
    else
        m_shown.insert(dialog);
}

void KeptDialogs::forget(QObject* dialog)
{
    m_holders.remove(dialog);
    m_shown.remove(dialog);
}
