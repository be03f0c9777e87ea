#pragma once

#include "framework/CFramelessWindow.h"
#include "ui_qqtest.h"

class QPaintEvent;
class QResizeEvent;

// The QQ log-in window: the service's log-in page in a web view above
// a hint, the steps picture and "切换登录方式". It has no logic of its own:
// the main window connects its two buttons, shows and hides it.
class qqtest : public CFramelessWindow
{
    Q_OBJECT
public:
    // url: the log-in page, loaded once at construction.
    explicit qqtest(const QString& url, QWidget* parent = nullptr);
    ~qqtest() override;

    Ui_qqtestClass ui;

public slots:
    void killThis();
    void killThis2();
    void killThis3();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
