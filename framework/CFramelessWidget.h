/*
 * Puts the FramelessBase behaviour on a plain QWidget and ignores the argument of setResizeable,
 * where CFramelessWindow passes it to the shared helper.
 */
#pragma once

#include "framework/FramelessBase.h"

#include <QWidget>

class CFramelessWidget : public FramelessBase<QWidget>
{
    Q_OBJECT
public:
    explicit CFramelessWidget(QWidget* parent = nullptr);
    ~CFramelessWidget() override;

    // Dialogs and plain widgets are never resizeable.
    void setResizeable(bool resizeable = true) { Q_UNUSED(resizeable) }
    void setTitleBar(QWidget* titlebar);

public slots:
    void showFullScreen();

private slots:
    void onTitleBarDestroyed();
};
