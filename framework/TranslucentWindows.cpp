#include "framework/TranslucentWindows.h"

#include "platform/Compositing.h"

#include <QApplication>
#include <QBitmap>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace {

// Set while paintedByWindow renders: the backing colour stays out of it.
bool g_rendering = false;

class WindowShaper : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType() || g_rendering)
            return false;
        switch (type) {
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::StyleChange:
        case QEvent::LayoutRequest:
            break;
        default:
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!window->testAttribute(Qt::WA_TranslucentBackground))
            return false;
        if (widget == window) {
            if (type == QEvent::Paint) {
                backPanel(window, static_cast<QPaintEvent*>(event)->rect());
                return false;
            }
            if (type == QEvent::Show) {
                reshape(window);
                return false;
            }
            if (type == QEvent::Resize && window->isVisible()) {
                // Its layout follows a resize later: shape what it then paints.
                reshapeLater(window, true);
                return false;
            }
        }
        // Inside a window that is cut to what it painted: a picture set by a
        // style sheet, a page switched, a child shown or moved may paint
        // where the cut leaves nothing, and an update there never comes. A
        // child's paint lies inside the cut already.
        if (widget != window && type != QEvent::Paint && panels.contains(window))
            reshapeLater(window, false);
        return false;
    }

private:
    // Runs before the window's own painting and its children's: the colour
    // goes under what was painted and only shows where that lets it through.
    void backPanel(QWidget* window, const QRect& area)
    {
        const auto found = panels.constFind(window);
        if (found == panels.cend())
            return;
        QPainter painter(window);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.fillRect(area, *found);
    }

    // asking: whether a compositing manager runs is asked again (at a show
    // or a resize, not for every change inside).
    void reshapeLater(QWidget* window, bool asking)
    {
        if (!window->isVisible() || (pending.contains(window) && !asking))
            return;
        watch(window);
        if (asking)
            asked.insert(window);
        if (pending.contains(window))
            return;
        pending.insert(window);
        QTimer::singleShot(0, window, [this, window] {
            pending.remove(window);
            if (!window->isVisible())
                return;
            if (asked.remove(window))
                reshape(window);
            else if (panels.contains(window))
                cut(window);
        });
    }

    void reshape(QWidget* window)
    {
        pending.remove(window);
        if (platform::compositingManagerRuns()) {
            if (panels.remove(window))
                window->clearMask();
            return;
        }
        cut(window);
    }

    void cut(QWidget* window)
    {
        const QImage rendered = paintedByWindow(window);
        const QRegion painted = paintedRegion(rendered);
        watch(window);
        if (painted.isEmpty()) {
            // An empty mask is no mask, the whole window black: cut it to a
            // pixel outside itself, which shows nothing.
            panels.insert(window, Qt::transparent);
            setMaskIfNew(window, QRegion(-1, -1, 1, 1));
            return;
        }
        panels.insert(window, panelColour(rendered));
        setMaskIfNew(window, painted);
    }

    // What the sets hold of a window goes with it.
    void watch(QWidget* window)
    {
        if (watched.contains(window))
            return;
        watched.insert(window);
        connect(window, &QObject::destroyed, this, [this, window] {
            panels.remove(window);
            pending.remove(window);
            asked.remove(window);
            watched.remove(window);
        });
    }

    // A new mask repaints the window, which asks for a new cut: only a cut
    // that differs is set, so that ends.
    static void setMaskIfNew(QWidget* window, const QRegion& mask)
    {
        if (window->mask() != mask)
            window->setMask(mask);
    }

    QHash<QObject*, QColor> panels;
    QSet<QObject*> pending;
    QSet<QObject*> asked;
    QSet<QObject*> watched;
};

} // namespace

QImage paintedByWindow(QWidget* window)
{
    QImage rendered(window->size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    const bool outer = !g_rendering;
    g_rendering = true;
    // Its own mask would cut the old shape out and move it to the corner.
    window->render(&rendered, QPoint(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    if (outer)
        g_rendering = false;
    return rendered;
}

void shapeTranslucentWindows()
{
    static QPointer<WindowShaper> shaper;
    if (shaper)
        return;
    shaper = new WindowShaper;
    shaper->setParent(qApp);
    qApp->installEventFilter(shaper);
}

QRegion paintedRegion(const QImage& rendered)
{
    const QImage image = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied, a fully clear pixel is all zero.
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(0, Qt::MaskInColor)));
}

QColor panelColour(const QImage& rendered)
{
    const QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    QRgb common = 0;
    int most = 0;
    // Every other pixel each way: a panel's colour covers most of it.
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            if (qAlpha(line[x]) == 0)
                continue;
            const QRgb colour = line[x] | 0xff000000u;
            const int count = ++counts[colour];
            if (count > most) {
                most = count;
                common = colour;
            }
        }
    }
    return most ? QColor(common) : QColor();
}
