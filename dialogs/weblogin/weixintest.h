#pragma once

#include "framework/CFramelessWindow.h"
#include "ui_weixintest.h"

class QPaintEvent;
class QResizeEvent;

// The WeChat log-in window: the service's log-in page in a web view above
// a hint, the steps picture and "切换登录方式". It has no logic of its own:
// the main window connects its two buttons, shows and hides it.
class weixintest : public CFramelessWindow
{
    Q_OBJECT
public:
    // url: the log-in page, loaded once at construction.
    explicit weixintest(const QString& url, QWidget* parent = nullptr);
    ~weixintest() override;

    Ui_weixintestClass ui;

public slots:
    void killThis();
    void killThis2();
    void killThis3();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
