#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The QQ and WeChat log-in attempts: the window and the poll of each road's
// latest one (qq false: WeChat). The window classes are parameters, so that
// tests hold plain widgets where the client holds the web log-in windows.
template <class QqWindow, class WechatWindow>
class WebLoginAttempts
{
public:
    QPointer<QqWindow> qqWindow;
    QPointer<WechatWindow> wechatWindow;
    // Each owned by the owner given to makePoll.
    QTimer* qqPoll = nullptr;
    QTimer* wechatPoll = nullptr;
    // Poll intervals; tests shorten them.
    int qqPollMs = 500;
    int wechatPollMs = 1000;

    QWidget* window(bool qq) const
    {
        return qq ? static_cast<QWidget*>(qqWindow) : static_cast<QWidget*>(wechatWindow);
    }
    QTimer* poll(bool qq) const { return qq ? qqPoll : wechatPoll; }

    // The poll of the road's new attempt, with its interval, not started.
    QTimer* makePoll(bool qq, QObject* owner)
    {
        auto* timer = new QTimer(owner);
        timer->setInterval(qq ? qqPollMs : wechatPollMs);
        (qq ? qqPoll : wechatPoll) = timer;
        return timer;
    }

    // The user left the road's window, or the service ended or confirmed the
    // attempt: the window hidden, the poll stopped; both kept.
    void leave(bool qq)
    {
        if (QWidget* shown = window(qq))
            shown->hide();
        if (QTimer* timer = poll(qq))
            timer->stop();
    }

    // Before a new attempt, of either road: an earlier one would poll with
    // the new attempt's access key. Its polls are deleted, its windows hidden
    // and released.
    void end()
    {
        delete qqPoll;
        qqPoll = nullptr;
        delete wechatPoll;
        wechatPoll = nullptr;
        for (QWidget* shown : {window(true), window(false)}) {
            if (!shown)
                continue;
            shown->hide();
            shown->deleteLater();
        }
        qqWindow = nullptr;
        wechatWindow = nullptr;
    }
};
