#include "framework/FramelessHelper.h"
#include "framework/FrameworkResources.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FramelessHelper::FramelessHelper(QWidget* window)
    : QObject(window)
    , window_(window)
{
    ensureFrameworkResources();
    window_->installEventFilter(this);
}

void FramelessHelper::setTitleBar(QWidget* titleBar)
{
    titleBar_ = titleBar;
    if (titleBar && titleBar != window_)
        titleBar->installEventFilter(this);
}

void FramelessHelper::addIgnoreWidget(QWidget* widget)
{
    if (!widget || ignoreList_.contains(widget))
        return;
    ignoreList_.append(widget);
    widget->installEventFilter(this);
    // A freed address must not stay on the list for a later widget to inherit.
    connect(widget, &QObject::destroyed, this, [this, widget] { ignoreList_.removeAll(widget); });
}

platform::HitCode FramelessHelper::hitTest(const QPoint& globalPos) const
{
    const double r = window_->devicePixelRatioF();
    const QRect frame = window_->frameGeometry();
    platform::HitTestInput in;
    in.screenPos = QPoint(qRound(globalPos.x() * r), qRound(globalPos.y() * r));
    in.left = qRound(frame.x() * r);
    in.top = qRound(frame.y() * r);
    in.right = qRound((frame.x() + frame.width()) * r);
    in.bottom = qRound((frame.y() + frame.height()) * r);
    in.borderWidth = borderWidth_;
    in.resizeable = resizeable_;
    in.horizontallyResizeable = window_->minimumWidth() != window_->maximumWidth();
    in.verticallyResizeable = window_->minimumHeight() != window_->maximumHeight();
    in.devicePixelRatio = r;
    in.titleBar = titleBar_.data();
    for (QWidget* w : ignoreList_)
        in.ignoreList.append(w);
    return platform::frameHitTest(in);
}

bool FramelessHelper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || dragging_)
            break;
        syncPosition(static_cast<QWidget*>(watched), me);
        const platform::HitCode code = hitTest(me->globalPos());
        if (code == platform::HitNone)
            break;
        // Like a non-client press: the widgets underneath never see it.
        if (code == platform::HitCaption)
            startMove(me->globalPos());
        else
            startResize(code);
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->buttons() & Qt::LeftButton)
                window_->move(me->globalPos() - dragOffset_);
            else
                dragging_ = false;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragging_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// Qt can miss where a manager placed a window (it keeps an early position
// when the manager reports none), and the system move starts from Qt's idea
// of the press. The press itself tells where the window is: bring Qt in line
// first (a move to where the window already is).
void FramelessHelper::syncPosition(QWidget* receiver, const QMouseEvent* press)
{
    if (window_->isMaximized() || window_->isFullScreen())
        return;
    const QPointF inWindow = press->localPos() + QPointF(receiver->mapTo(window_, QPoint()));
    const QPoint actual = (press->screenPos() - inWindow).toPoint();
    if (actual != window_->pos())
        window_->move(actual);
}

bool FramelessHelper::isManagedWindow(Qt::WindowFlags flags)
{
    const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
    return type != Qt::ToolTip && type != Qt::Popup && !(flags & Qt::BypassWindowManagerHint);
}

void FramelessHelper::startMove(const QPoint& globalPos)
{
    // A manager that advertises moving accepts the request for any window,
    // but moves only those it controls: the others follow the mouse here.
    QWindow* handle = window_->windowHandle();
    if (handle && isManagedWindow(window_->windowFlags()) && handle->startSystemMove())
        return;
    if (window_->isMaximized())
        return;
    dragging_ = true;
    dragOffset_ = globalPos - window_->pos();
}

void FramelessHelper::startResize(platform::HitCode code)
{
    Qt::Edges edges;
    switch (code) {
    case platform::HitLeft:
        edges = Qt::LeftEdge;
        break;
    case platform::HitRight:
        edges = Qt::RightEdge;
        break;
    case platform::HitTop:
        edges = Qt::TopEdge;
        break;
    case platform::HitBottom:
        edges = Qt::BottomEdge;
        break;
    case platform::HitTopLeft:
        edges = Qt::TopEdge | Qt::LeftEdge;
        break;
    case platform::HitTopRight:
        edges = Qt::TopEdge | Qt::RightEdge;
        break;
    case platform::HitBottomLeft:
        edges = Qt::BottomEdge | Qt::LeftEdge;
        break;
    case platform::HitBottomRight:
        edges = Qt::BottomEdge | Qt::RightEdge;
        break;
    default:
        return;
    }
    if (QWindow* handle = window_->windowHandle())
        handle->startSystemResize(edges);
}
