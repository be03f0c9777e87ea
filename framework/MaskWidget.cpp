/*
 * Watches the events of the whole application and dims the main widget while a listed dialog
 * shows. The filter turns Show into cover() and Hide into uncover(), and pulls the mask forward
 * again when the main widget is activated. cover() picks between this window and a child layer of
 * the main widget, and showEvent fits the window to the main widget each time. Owners must set the
 * dialog names first, since an empty list triggers no dimming.
 */
#include "framework/MaskWidget.h"

#include "core/LazyInstance.h"
#include "framework/zhemuwidget.h"
#include "platform/Compositing.h"

#include <QApplication>
#include <QScreen>

MaskWidget* MaskWidget::instance()
{
    // Never deleted: a widget must not outlive the application object into
    // static destruction, and the mask is wanted until the process ends.
    static qob::LazyInstance<MaskWidget> holder;
    return holder.get([] { return new MaskWidget(nullptr); });
}

MaskWidget::MaskWidget(QWidget* parent)
    : QWidget(parent)
{
    setOpacity(0.7);
    setBgColor(QColor(0, 0, 0, 255));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    qApp->installEventFilter(this);
}

MaskWidget::~MaskWidget() = default;

void MaskWidget::setMainWidget(QWidget* widget)
{
    if (mainWidget != widget)
        mainWidget = widget;
}

void MaskWidget::setDialogNames(const QStringList& names)
{
    if (dialogNames != names)
        dialogNames = names;
}

void MaskWidget::setBgColor(const QColor& bgColor)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(bgColor));
    setPalette(pal);
}

void MaskWidget::setOpacity(double opacity)
{
    setWindowOpacity(opacity);
}

bool MaskWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here, every timer's among them.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate)
        return false;
    switch (type) {
    case QEvent::Show:
        if (dialogNames.contains(watched->objectName())) {
            // Covers first and activates the dialog after, because cover() may activate the mask,
            // which would otherwise end up in front.
            cover();
            if (auto* window = qobject_cast<QWidget*>(watched))
                window->activateWindow();
        }
        break;
    case QEvent::Hide:
        if (dialogNames.contains(watched->objectName()))
            uncover();
        break;
    case QEvent::WindowActivate:
        // An unnamed main widget would match every unnamed widget.
        if (mainWidget && !mainWidget->objectName().isEmpty()
            && watched->objectName() == mainWidget->objectName() && isVisible())
            activateWindow();
        break;
    default:
        break;
    }
    // The filter just observes: the event goes on to its receiver.
    return false;
}

bool MaskWidget::isCovering() const
{
    return isVisible() || (childLayer && childLayer->isVisible());
}

void MaskWidget::cover()
{
    // Asked at each cover, since a compositing manager can start or stop while the program runs;
    // the form of dimming not in use is hidden.
    if (platform::compositingManagerRuns()) {
        if (childLayer)
            childLayer->hide();
        show();
        activateWindow();
        return;
    }
    hide();
    if (!mainWidget)
        return;
    // A layer made for an earlier main widget cannot dim the present one, so it is dropped and a
    // new one is made below.
    if (childLayer && childLayer->parentWidget() != mainWidget) {
        childLayer->deleteLater();
        childLayer = nullptr;
    }
    if (!childLayer)
        childLayer = new zhemuwidget(mainWidget);
    childLayer->coverParent();
}

void MaskWidget::uncover()
{
    hide();
    if (childLayer)
        childLayer->hide();
}

void MaskWidget::showEvent(QShowEvent*)
{
    // Global coordinates, since the mask is a window of its own: a main widget of 1280 x 720 at
    // (100, 50) gives just that rectangle.
    if (mainWidget)
        setGeometry(QRect(mainWidget->mapToGlobal(QPoint(0, 0)), mainWidget->size()));
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
}
