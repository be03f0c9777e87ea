// The pictures the service serves: the home banners and the game covers,
// drawn here in the client's look (dark grounds, gold accents). Shapes only:
// text would need a font database, which the stand-in program runs without.
#include "Pictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace standin {

namespace {

// The gold in 0xd4, 0xaf, 0x37 is 212, 175, 55 in decimal. The frames below spell out that triple
// with an alpha of their own, so a new shade has to be entered there as well.
const QColor kGold(0xd4, 0xaf, 0x37);
const QColor kPaleGold(0xf3, 0xd9, 0x8b);

// The buffer writes straight into the local array, so no file on disk is involved. The format has
// to be named because a buffer has no file suffix to infer it from.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The gradient runs between opposite corners, so top is the colour of the upper left corner and
// bottom that of the lower right one, not of whole edges.
void ground(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Both stops are the same gold and differ in alpha alone, reaching zero exactly where the ellipse
// ends, so no rim shows. The painter is left without a pen and with the gradient as its brush;
// callers set their own before they draw on.
void glow(QPainter& p, const QPointF& centre, qreal radius, int alpha)
{
    QRadialGradient g(centre, radius);
    QColor inner = kGold;
    inner.setAlpha(alpha);
    QColor outer = kGold;
    outer.setAlpha(0);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// Walks points * 2 corners that alternate between the outer and the inner radius. For 5 points
// that is 10 corners, 36 degrees apart. With y growing downwards, the quarter turn subtracted puts
// the first tip straight up. Fill and outline are whatever brush and pen the caller has set.
void star(QPainter& p, const QPointF& centre, qreal outer, qreal inner, int points, qreal turn = 0)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal angle = turn + M_PI * i / points - M_PI / 2;
        const qreal r = i % 2 ? inner : outer;
        const QPointF at(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
        i ? path.lineTo(at) : path.moveTo(at);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// Six arms stand 60 degrees apart, and each carries two twigs turned 36 degrees to either side.
// With r = 38 the twigs start 22.8 from the centre and are 11.4 long. Only lines are drawn, so the
// caller's pen decides colour and width.
void snowflake(QPainter& p, const QPointF& c, qreal r)
{
    for (int arm = 0; arm < 6; ++arm) {
        const qreal a = M_PI * arm / 3;
        const QPointF tip(c.x() + r * qCos(a), c.y() + r * qSin(a));
        p.drawLine(c, tip);
        const QPointF mid(c.x() + r * 0.6 * qCos(a), c.y() + r * 0.6 * qSin(a));
        for (int side : {-1, 1}) {
            const qreal b = a + side * M_PI / 5;
            p.drawLine(mid, QPointF(mid.x() + r * 0.3 * qCos(b), mid.y() + r * 0.3 * qSin(b)));
        }
    }
}

// A gold rule along the bottom and a fine frame: the banners share them.
void frame(QPainter& p, const QRect& r)
{
    // Without this the rectangle would be filled with the brush left over from the banner's last
    // shape and cover the picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(212, 175, 55, 90), 2));
    // The outline of an integer rectangle falls one past its right and bottom, hence 11 there
    // against 10. At a width of 1280 the strokes lie at x = 10 and x = 1269, equally far from
    // columns 0 and 1279.
    p.drawRect(r.adjusted(10, 10, -11, -11));
    QLinearGradient rule(r.left(), 0, r.right(), 0);
    rule.setColorAt(0, QColor(212, 175, 55, 0));
    rule.setColorAt(0.5, kGold);
    rule.setColorAt(1, QColor(212, 175, 55, 0));
    p.fillRect(QRect(r.left() + 60, r.bottom() - 40, r.width() - 120, 3), rule);
}

// Winter: a night-blue ground, gold snowflakes, a moon's glow.
QImage winterBanner(const QSize& size)
{
    // A new image holds uninitialised pixels, so ground() has to cover the whole rectangle before
    // anything translucent is blended onto it.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = image.rect();
    ground(p, r, QColor(0x16, 0x1d, 0x2b), QColor(0x0a, 0x0c, 0x12));
    glow(p, QPointF(r.width() * 0.78, r.height() * 0.42), r.height() * 0.9, 110);
    p.setBrush(kPaleGold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.width() * 0.78, r.height() * 0.42), 52, 52);
    // A smaller disc in the ground's starting colour, shifted right and up, covers part of the
    // pale one and leaves a crescent at the lower left.
    p.setBrush(QColor(0x16, 0x1d, 0x2b));
    p.drawEllipse(QPointF(r.width() * 0.78 + 24, r.height() * 0.42 - 14), 46, 46);
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    // Positions are fractions of the banner, so 0.10, 0.30 lands at 128, 102 on 1280 x 340. They
    // pair by index with the radii in sizes, and the loop's count of 6 has to match both arrays.
    const QPointF flakes[] = {{0.10, 0.30}, {0.22, 0.62}, {0.35, 0.25},
                              {0.47, 0.58}, {0.60, 0.30}, {0.92, 0.70}};
    const qreal sizes[] = {38, 26, 44, 30, 22, 28};
    for (int i = 0; i < 6; ++i)
        snowflake(p, QPointF(flakes[i].x() * r.width(), flakes[i].y() * r.height()), sizes[i]);
    frame(p, r);
    return image;
}

// Newcomers: a warm dark ground crossed by a band of gold stripes, a ring.
QImage newcomerBanner(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = image.rect();
    ground(p, r, QColor(0x24, 0x1b, 0x10), QColor(0x0d, 0x0a, 0x07));
    glow(p, QPointF(r.width() * 0.28, r.height() * 0.5), r.height() * 0.8, 90);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        QColor stripe = kGold;
        // Opacity climbs from 60 on the first stripe to 220 on the ninth. More stripes at this
        // step would pass the limit of 255.
        stripe.setAlpha(60 + i * 20);
        p.setBrush(stripe);
        const qreal x = r.width() * 0.45 + i * 46;
        QPolygonF band;
        // The corners go round the outline: bottom left, bottom right, top right, top left.
        // Another order would make it cross itself. At a height of 340 the top is shifted right by
        // 204.
        band << QPointF(x, r.height()) << QPointF(x + 22, r.height()) << QPointF(x + 22 + r.height() * 0.6, 0)
             << QPointF(x + r.height() * 0.6, 0);
        p.drawPolygon(band);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 10));
    p.drawEllipse(QPointF(r.width() * 0.28, r.height() * 0.5), 90, 90);
    p.setPen(QPen(kPaleGold, 3));
    p.drawEllipse(QPointF(r.width() * 0.28, r.height() * 0.5), 66, 66);
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    star(p, QPointF(r.width() * 0.28, r.height() * 0.5), 42, 17, 5);
    frame(p, r);
    return image;
}

// Period cards: three cards fanned out, the front one gold.
QImage cardBanner(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = image.rect();
    ground(p, r, QColor(0x1c, 0x17, 0x22), QColor(0x0b, 0x09, 0x0e));
    glow(p, QPointF(r.width() * 0.62, r.height() * 0.55), r.height() * 0.85, 100);
    const QSizeF card(260, 160);
    const QPointF centre(r.width() * 0.62, r.height() * 0.52);
    const qreal angles[] = {-16, -4, 8};
    // Cards are painted from back to front, so the gold one, drawn last, lies on top. Their
    // offsets from the centre are -120, 0 and 120.
    for (int i = 0; i < 3; ++i) {
        // Saving and restoring around each card keeps its shift and turn from adding to those of
        // the next.
        p.save();
        p.translate(centre + QPointF((i - 1) * 120, 0));
        p.rotate(angles[i]);
        // The card is centred on the origin, so the rotation turns it about its own middle rather
        // than a corner.
        const QRectF shape(-card.width() / 2, -card.height() / 2, card.width(), card.height());
        if (i == 2) {
            QLinearGradient fill(shape.topLeft(), shape.bottomRight());
            fill.setColorAt(0, kPaleGold);
            fill.setColorAt(1, QColor(0xa8, 0x82, 0x1e));
            p.setBrush(fill);
            p.setPen(Qt::NoPen);
        } else {
            p.setBrush(QColor(0x2a, 0x24, 0x30));
            p.setPen(QPen(kGold, 3));
        }
        p.drawRoundedRect(shape, 16, 16);
        p.setPen(QPen(i == 2 ? QColor(0x3a, 0x2a, 0x08) : kGold, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(shape.left() + 28, shape.bottom() - 36),
                   QPointF(shape.left() + 140, shape.bottom() - 36));
        p.setBrush(i == 2 ? QColor(0x3a, 0x2a, 0x08) : kGold);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(shape.left() + 28, shape.top() + 30, 46, 34), 6, 6);
        p.restore();
    }
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i)
        star(p, QPointF(r.width() * (0.08 + i * 0.06), r.height() * (i % 2 ? 0.68 : 0.34)), 14, 5, 4);
    frame(p, r);
    return image;
}

QImage cover(int gameId)
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = image.rect();
    // Each game its own ground and emblem.
    const QColor grounds[][2] = {{QColor(0x10, 0x26, 0x2a), QColor(0x06, 0x0d, 0x0f)},
                                 {QColor(0x14, 0x1b, 0x33), QColor(0x07, 0x09, 0x12)},
                                 {QColor(0x33, 0x12, 0x14), QColor(0x10, 0x06, 0x07)}};
    // The sign goes first, since the remainder of a negative number is negative and would index
    // before the array. Ids three apart share a look: 4 and 7 both give kind 1.
    const int kind = qAbs(gameId) % 3;
    ground(p, r, grounds[kind][0], grounds[kind][1]);
    glow(p, r.center(), 150, 120);
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    if (kind == 0) {
        star(p, c, 92, 22, 4);
        p.setBrush(kPaleGold);
        // Turned by 45 degrees, the small star's tips fall between those of the large one.
        star(p, c, 40, 10, 4, M_PI / 4);
    } else if (kind == 1) {
        QPolygonF shield;
        for (int i = 0; i < 6; ++i)
            shield << QPointF(c.x() + 90 * qCos(M_PI / 3 * i - M_PI / 2),
                              c.y() + 90 * qSin(M_PI / 3 * i - M_PI / 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGold, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(shield);
        p.setPen(Qt::NoPen);
        p.setBrush(kPaleGold);
        star(p, c, 46, 20, 5);
    } else {
        p.setPen(QPen(kGold, 14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - 80, c.y() + 80), QPointF(c.x() + 80, c.y() - 80));
        p.drawLine(QPointF(c.x() + 80, c.y() + 80), QPointF(c.x() - 80, c.y() - 80));
        p.setPen(QPen(kPaleGold, 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - 60, c.y() + 36), QPointF(c.x() - 36, c.y() + 60));
        p.drawLine(QPointF(c.x() + 60, c.y() + 36), QPointF(c.x() + 36, c.y() + 60));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(212, 175, 55, 110), 3));
    p.drawRoundedRect(QRectF(r).adjusted(8, 8, -8, -8), 24, 24);
    return image;
}

} // namespace

// Each number is drawn and encoded once and then served from the hash. A number other than 1 or 2
// gets the card picture, stored under its own key. The hash has no lock, so calls must not
// overlap.
QByteArray bannerPicture(int number)
{
    static QHash<int, QByteArray> made;
    auto found = made.find(number);
    if (found != made.end())
        return *found;
    const QSize size(1280, 340);
    const QImage image = number == 1   ? winterBanner(size)
                         : number == 2 ? newcomerBanner(size)
                                       : cardBanner(size);
    return *made.insert(number, png(image));
}

// The cache is keyed by the id and not by the look, so ids 4 and 7 each keep an entry with the
// same picture. As with the banners, calls must not overlap.
QByteArray coverPicture(int gameId)
{
    static QHash<int, QByteArray> made;
    auto found = made.find(gameId);
    if (found != made.end())
        return *found;
    return *made.insert(gameId, png(cover(gameId)));
}

} // namespace standin
