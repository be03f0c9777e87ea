/*
 * Gives FramelessBase<QDialog> a class with its own slots, which the template cannot declare
 * because moc does not support class templates.
 */
#pragma once

#include "framework/FramelessBase.h"

#include <QDialog>

class CFramelessDialog : public FramelessBase<QDialog>
{
    Q_OBJECT
public:
    explicit CFramelessDialog(QWidget* parent = nullptr);
    ~CFramelessDialog() override;

    // Dialogs and plain widgets are never resizeable.
    void setResizeable(bool resizeable = true) { Q_UNUSED(resizeable) }
    void setTitleBar(QWidget* titlebar);

public slots:
    // Hides QWidget's non-virtual slot, so a call through a QWidget pointer bypasses it.
    void showFullScreen();

private slots:
    void onTitleBarDestroyed();
};
