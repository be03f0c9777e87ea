#pragma once

#include "framework/FramelessHelper.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>

#include <QWidget>

// What the three frameless bases share; each derived base adds its own
// meta-object, window flags and slots.
template <class Base>
class FramelessBase : public Base
{
public:
    explicit FramelessBase(QWidget* parent)
        : Base(parent)
        , frame(new FramelessHelper(this))
    {
    }

    bool isResizeable() const { return frame->isResizeable(); }
    void setResizeableAreaWidth(int width = 5) { frame->setBorderWidth(width); }
    int resizeableAreaWidth() const { return frame->borderWidth(); }
    QWidget* titleBarWidget() const { return frame->titleBar(); }
    void addIgnoreWidget(QWidget* widget) { frame->addIgnoreWidget(widget); }
    platform::HitCode hitTest(const QPoint& globalPos) const { return frame->hitTest(globalPos); }

    // These hide QWidget's functions of the same names: they keep the
    // maximised frame margins out of what the owner sees.
    void setContentsMargins(const QMargins& margins)
    {
        Base::setContentsMargins(margins + frame->frameMargins);
        frame->userMargins = margins;
    }
    void setContentsMargins(int left, int top, int right, int bottom)
    {
        setContentsMargins(QMargins(left, top, right, bottom));
    }
    QMargins contentsMargins() const { return Base::contentsMargins() - frame->frameMargins; }
    QRect contentsRect() const
    {
        return Base::contentsRect().translated(-frame->frameMargins.left(), -frame->frameMargins.top());
    }
    void getContentsMargins(int* left, int* top, int* right, int* bottom) const
    {
        const QMargins m = Base::isMaximized() && left && top && right && bottom ? contentsMargins()
                                                                                 : Base::contentsMargins();
        if (left)
            *left = m.left();
        if (top)
            *top = m.top();
        if (right)
            *right = m.right();
        if (bottom)
            *bottom = m.bottom();
    }

protected:
    // Returns true when the widget still needs its destroyed() connection.
    bool setTitleBarWidget(QWidget* titlebar)
    {
        frame->setTitleBar(titlebar);
        if (!titlebar || connectedTitleBars.contains(titlebar))
            return false;
        connectedTitleBars.append(titlebar);
        return true;
    }
    // Title bars are usually our own children and die in QWidget's destructor,
    // after the derived part is gone: their destroyed() must not reach us then.
    void disconnectTitleBars()
    {
        for (const QPointer<QWidget>& w : connectedTitleBars)
            if (w)
                QObject::disconnect(w, nullptr, this, nullptr);
    }
    void clearTitleBarIf(QObject* destroyedObject)
    {
        if (destroyedObject == frame->titleBar())
            frame->setTitleBar(nullptr);
    }
    void showFullScreenKeepingMargins()
    {
        if (Base::isMaximized()) {
            Base::setContentsMargins(frame->userMargins);
            frame->frameMargins = QMargins();
        }
        Base::showFullScreen();
    }

    FramelessHelper* frame;

private:
    QList<QPointer<QWidget>> connectedTitleBars;
};
