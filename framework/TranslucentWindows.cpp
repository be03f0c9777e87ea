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

class WindowShaper : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Paint && type != QEvent::Show && type != QEvent::Resize)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->testAttribute(Qt::WA_TranslucentBackground))
            return false;
        if (type == QEvent::Paint)
            backPanel(window, static_cast<QPaintEvent*>(event)->rect());
        else if (type == QEvent::Show)
            reshape(window);
        else if (window->isVisible() && !pending.contains(window)) {
            // Its layout follows a resize later: shape what it then paints.
            pending.insert(window);
            QTimer::singleShot(0, window, [this, window] { reshape(window); });
        }
        return false;
    }

private:
    // Runs before the window's own painting and its children's: the colour
    // goes under what was painted and only shows where that lets it through.
    void backPanel(QWidget* window, const QRect& area)
    {
        const auto found = panels.constFind(window);
        if (rendering || found == panels.cend())
            return;
        QPainter painter(window);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.fillRect(area, *found);
    }

    void reshape(QWidget* window)
    {
        pending.remove(window);
        if (platform::compositingManagerRuns()) {
            if (panels.remove(window))
                window->clearMask();
            return;
        }
        QImage rendered(window->size(), QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        rendering = true;
        // Its own mask would cut the old shape out and move it to the corner.
        window->render(&rendered, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
        rendering = false;
        const QRegion painted = paintedRegion(rendered);
        if (!panels.contains(window))
            connect(window, &QObject::destroyed, this, [this, window] {
                panels.remove(window);
                pending.remove(window);
            });
        if (painted.isEmpty()) {
            // An empty mask is no mask, the whole window black: cut it to a
            // pixel outside itself, which shows nothing.
            panels.insert(window, Qt::transparent);
            window->setMask(QRegion(-1, -1, 1, 1));
            return;
        }
        panels.insert(window, panelColour(rendered));
        window->setMask(painted);
    }

    bool rendering = false;
    QHash<QObject*, QColor> panels;
    QSet<QObject*> pending;
};

} // namespace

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
