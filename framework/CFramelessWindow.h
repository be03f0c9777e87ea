#pragma once

#include "framework/FramelessBase.h"

#include <QMainWindow>

class CFramelessWindow : public FramelessBase<QMainWindow>
{
    Q_OBJECT
public:
    explicit CFramelessWindow(QWidget* parent = nullptr);
    ~CFramelessWindow() override;

    // Border bands answer only on the axes whose minimum and maximum sizes differ.
    void setResizeable(bool resizeable = true);
    void setTitleBar(QWidget* titlebar);

public slots:
    void showFullScreen();

private slots:
    void onTitleBarDestroyed();
};
