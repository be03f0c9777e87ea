#pragma once

#include "platform/FramelessHitTest.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class QMouseEvent;

// Does for one top-level widget what the system frame would do: a press on
// the title bar's free area (or on a listed child) moves the window, a press
// on a border band of a resizeable window resizes it. The window manager
// moves the windows it controls; where it refuses, and for the windows it
// does not control (tool tips, pop-ups, bypass-manager windows), the window
// follows the mouse deltas until the button is released.
class FramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit FramelessHelper(QWidget* window);

    void setResizeable(bool resizeable) { resizeable_ = resizeable; }
    bool isResizeable() const { return resizeable_; }
    void setBorderWidth(int width) { borderWidth_ = width < 1 ? 1 : width; }
    int borderWidth() const { return borderWidth_; }
    void setTitleBar(QWidget* titleBar);
    QWidget* titleBar() const { return titleBar_; }
    void addIgnoreWidget(QWidget* widget);
    QList<QWidget*> ignoreWidgets() const { return ignoreList_; }

    // Hit test of a global point in logical pixels.
    platform::HitCode hitTest(const QPoint& globalPos) const;
    bool isDragging() const { return dragging_; }

    // Whether a window manager controls a window of these flags (X11: the
    // window is not override-redirect).
    static bool isManagedWindow(Qt::WindowFlags flags);

    // Contents margins as the owner set them; frame margins are added on top
    // while the window is maximised (the platform adds no hidden border here,
    // so they stay zero).
    QMargins userMargins;
    QMargins frameMargins;
    bool justMaximized = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncPosition(QWidget* receiver, const QMouseEvent* press);
    void startMove(const QPoint& globalPos);
    void startResize(platform::HitCode code);

    QWidget* window_;
    QPointer<QWidget> titleBar_;
    QList<QWidget*> ignoreList_;
    int borderWidth_ = 5;
    bool resizeable_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};
