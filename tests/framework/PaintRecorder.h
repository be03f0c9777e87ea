/*
 * Acts as a paint device that keeps a list instead of pixels. PaintRecorder::of renders a widget
 * into a new recorder; the painter gets the Engine from it, and the Engine's draw calls append to
 * the recorder's two lists in the order of painting. The lists are complete once of returns, and
 * textStrings and find read from them. The recorder owns the Engine, which points back to it, so
 * the recorder has to stay at one address while painting.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <memory>

// Records what a widget paints: every text line with its colour, font and
// the box it occupies, and every picture with where it went. Lets a test
// check the texts, colours and pictures a widget shows without reading pixels.
struct PaintedText
{
    QString text;
    QColor colour;
    QFont font;
    QRectF box; // left of the first glyph to right of the last; ascent to descent
};

// target is in device coordinates with the painter's transform applied, while source is in the
// picture's own coordinates.
struct PaintedPicture
{
    QRectF target;
    QRectF source;
    QImage image;
};

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size)
        : area(size)
        , engine(new Engine(this))
    {
    }
    ~PaintRecorder() override
    {
        // QPaintDevice's destructor checks that no painter is still active.
        engine.reset();
    }

    // Renders the widget (children included) and returns the recorder.
    static std::unique_ptr<PaintRecorder> of(QWidget* widget)
    {
        auto recorder = std::make_unique<PaintRecorder>(widget->size());
        // The empty region means the whole widget. The flags leave out DrawWindowBackground, so
        // the window background is not forced into the recording.
        widget->render(recorder.get(), QPoint(), QRegion(), QWidget::DrawChildren);
        return recorder;
    }

    QList<PaintedText> texts;
    QList<PaintedPicture> pictures;

    QStringList textStrings() const
    {
        QStringList out;
        for (const PaintedText& t : texts)
            out << t.text;
        return out;
    }
    // Matches the whole text exactly and returns the first hit, or null. The pointer leads into
    // texts, so it is lost when the recorder is destroyed or records more.
    const PaintedText* find(const QString& text) const
    {
        for (const PaintedText& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }

    QPaintEngine* paintEngine() const override { return engine.get(); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return area.width();
        case PdmHeight:
            return area.height();
        case PdmWidthMM:
            // At 96 dpi, 960 pixels are 10 inches or 254 mm. Multiplying first keeps the precision
            // of the whole-number division: 860 pixels give 218440 / 960 = 227 mm.
            return area.width() * 254 / 960;
        case PdmHeightMM:
            return area.height() * 254 / 960;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Fixed, so the reported resolution does not depend on the screen the test runs on.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features makes the painter pass on coordinates as they are, so the draw
        // calls below apply the transform themselves.
        explicit Engine(PaintRecorder* owner)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , owner(owner)
        {
        }
        // Must return true, or the painter would refuse to start.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Nothing is stored here because each draw call reads the transform and pen from the
        // current state.
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }

        void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
        {
            // mapRect gives the bounding box: a picture at (10, 5) under a shift of (100, 20) is
            // recorded at (110, 25).
            owner->pictures.append({state->transform().mapRect(r), sr, pm.toImage()});
        }
        void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                       Qt::ImageConversionFlags) override
        {
            owner->pictures.append({state->transform().mapRect(r), sr, image});
        }
        void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF&) override
        {
            // Recorded as one picture covering the whole tiled area, with the full pixmap as
            // source; the tile offset is not kept.
            owner->pictures.append({state->transform().mapRect(r), QRectF(pm.rect()), pm.toImage()});
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QPointF at = state->transform().map(p);
            // The point passed in lies on the baseline. With y = 100, ascent 12 and descent 3, the
            // box runs from 88 to 103.
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QColor colour = state->pen().color();
            // One line of mixed scripts arrives as several items on one baseline.
            if (!owner->texts.isEmpty()) {
                PaintedText& last = owner->texts.last();
                // Only the latest entry is considered, and it must have the same colour and bottom
                // edge and end where this piece starts. After a box ending at x = 40, a piece at
                // 40.4 is joined and one at 42 becomes a new entry.
                if (qAbs(last.box.bottom() - box.bottom()) < 0.5 && last.colour == colour
                    && qAbs(last.box.right() - box.left()) < 1.0) {
                    // The joined entry keeps the font of its first piece.
                    last.text += item.text();
                    last.box = last.box.united(box);
                    return;
                }
            }
            owner->texts.append({item.text(), colour, item.font(), box});
        }
        // Shapes are accepted and dropped, so backgrounds and borders drawn this way leave no
        // entry.
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}

    private:
        PaintRecorder* owner;
    };

    QSize area;
    std::unique_ptr<Engine> engine;
};
