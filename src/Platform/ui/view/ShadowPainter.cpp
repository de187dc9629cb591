/*
 * Draws a view's shadow as a blurred, coloured mask of its shape. paint() works out the blur in
 * device pixels, gives up early when nothing would show, then takes one of two routes: a large
 * enough upright rectangle, rounded or not, is pieced together from a small square tile, while
 * anything else is blurred whole and laid down as one picture. Both kinds of mask live in one list
 * ordered by last use. reach() supplies the margin that paint() allows round the shape, both to
 * test what is visible and to size a whole mask.
 */
#include "ShadowPainter.h"

#include "Blur.h"
#include "MappedPixels.h"
#include "RowBands.h"
#include "ViewRenderer.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>

namespace ui
{

namespace
{

constexpr size_t kCachedMasks = 32;
constexpr int kStripLength = 64; // edges are drawn in untransformed runs of this many pixels

// A blurred mask: a square tile of a rounded rectangle (no path), or the
// whole blurred path.
struct MaskKey {
    QPainterPath path;
    QSizeF size; // path masks: unused
    qreal cornerPx = 0;
    qreal blurPx = 0;
    qreal scale = 1;
    QRgb colour = 0;
    bool operator==(const MaskKey &o) const
    {
        return size == o.size && cornerPx == o.cornerPx && blurPx == o.blurPx && scale == o.scale
            && colour == o.colour && path == o.path;
    }
};

// A tile fills down and across and leaves local null; a whole mask fills local and leaves both
// strips null.
struct Mask {
    MaskKey key;
    QImage image;
    QRectF local; // path masks: what the image covers, in path coordinates
    QImage down; // tiles: the middle row repeated, for the left and right edges
    QImage across; // tiles: the middle column repeated, for the top and bottom edges
};

std::list<Mask> &cache()
{
    static std::list<Mask> masks; // the last used first
    return masks;
}

// A hit is spliced to the front, which copies no image and keeps references to the other masks
// valid.
const Mask *cached(const MaskKey &key)
{
    auto &masks = cache();
    const auto it
        = std::find_if(masks.begin(), masks.end(), [&](const Mask &m) { return m.key == key; });
    if (it == masks.end())
        return nullptr;
    masks.splice(masks.begin(), masks, it);
    return &masks.front();
}

// Tiles and whole masks share the limit, so a 33rd mask pushes out the one unused longest. The
// returned reference lasts until its own mask is evicted or clearCache() runs.
const Mask &store(Mask mask)
{
    auto &masks = cache();
    masks.push_front(std::move(mask));
    if (masks.size() > kCachedMasks)
        masks.pop_back();
    return masks.front();
}

// A blur of 10 gives 5; 0.6 would round to 0 but is raised to 1; anything under 0.5 means no
// spread at all.
int boxOf(qreal blurPx)
{
    return blurPx < 0.5 ? 0 : std::max(1, int(std::lround(blurPx / 2.0)));
}

// The square root of the area factor: a plain turn gives 1, an uneven 1 by 4 scaling gives 2.
// Mirroring makes the determinant negative, hence the absolute value; a collapsed transform gives
// 0, on which reach() and paint() stop.
qreal transformScale(const QTransform &t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// The square tile: a rounded rectangle reach pixels in from each side, whose
// middle row and column are far enough from the corners to be the edges' profile.
const Mask &tile(qreal cornerPx, qreal blurPx, QRgb colour, int *middle)
{
    // With a blur of 10 and a corner of 12, reachPx is 15, the middle 42 and the side 85. The
    // corner ends at pixel 27 and its blur spreads 15 further, so pixel 42 is the first that
    // depends on straight edges alone.
    const int reachPx = 3 * boxOf(blurPx);
    const int corner = int(std::ceil(cornerPx));
    *middle = 2 * reachPx + corner;
    // Lengths are already in pixels, so scale is 1, and size stays unset so that one tile serves
    // views of many sizes. The middle is set before this lookup because the caller needs it on a
    // hit too.
    const MaskKey key { {}, {}, cornerPx, blurPx, 1, colour };
    if (const Mask *hit = cached(key))
        return *hit;
    const int side = 2 * *middle + 1;
    QImage image = blankImage(QSize(side, side));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colour));
        const QRectF shape(reachPx, reachPx, side - 2 * reachPx, side - 2 * reachPx);
        if (cornerPx > 0)
            p.drawRoundedRect(shape, cornerPx, cornerPx);
        else
            p.drawRect(shape);
    }
    Blur::apply(image, blurPx);
    QImage down(side, kStripLength, QImage::Format_ARGB32_Premultiplied);
    QImage across(kStripLength, side, QImage::Format_ARGB32_Premultiplied);
    const auto *middleRow = reinterpret_cast<const QRgb *>(image.constScanLine(*middle));
    for (int y = 0; y < kStripLength; ++y)
        std::copy(middleRow, middleRow + side, reinterpret_cast<QRgb *>(down.scanLine(y)));
    for (int y = 0; y < side; ++y)
        std::fill_n(
            reinterpret_cast<QRgb *>(across.scanLine(y)), kStripLength, image.pixel(*middle, y));
    return store({ key, image, {}, down, across });
}

// The shape blurred whole, at scale pixels a unit (paths, turned views, small shapes).
const Mask &wholeMask(const LayerState &state, qreal scale, qreal blurPx, qreal reach)
{
    const bool usesPath = !state.shadowPath.isEmpty();
    const QSizeF size = usesPath ? QSizeF() : state.bounds.size();
    // The position of the bounds and the reach are left out of the key: paint() adds the position
    // when drawing, and the reach follows from blurPx and scale.
    const MaskKey key { state.shadowPath, size, usesPath ? 0 : state.cornerRadius, blurPx, scale,
        state.shadowColor.rgba() };
    if (const Mask *hit = cached(key))
        return *hit;
    const QRectF shape = usesPath ? state.shadowPath.boundingRect() : QRectF(QPointF(0, 0), size);
    const QRectF local = shape.adjusted(-reach, -reach, reach, reach);
    const QSize pixels = (local.size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage image = blankImage(pixels);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The pixel size was rounded, so the scale is taken back from it: 100.3 units at 2 become
        // 201 pixels, and the drawing is stretched slightly to fill them exactly.
        p.scale(qreal(pixels.width()) / local.width(), qreal(pixels.height()) / local.height());
        p.translate(-local.topLeft());
        QPainterPath path = state.shadowPath;
        if (!usesPath) {
            path = QPainterPath();
            if (state.cornerRadius > 0)
                path.addRoundedRect(shape, state.cornerRadius, state.cornerRadius);
            else
                path.addRect(shape);
        }
        p.fillPath(path, QColor::fromRgba(key.colour));
    }
    Blur::apply(image, blurPx);
    return store({ key, image, local, {}, {} });
}

} // namespace

// The result is in the view's own units: a radius of 5 at scale 2 blurs by 10 pixels, so the box
// is 5 and the reach (15 + 1) / 2 = 8.
qreal ShadowPainter::reach(const QPainter &painter, const LayerState &state)
{
    const qreal scale = transformScale(painter.transform()) * painter.device()->devicePixelRatioF();
    if (scale <= 0)
        return 0;
    // Three box passes spread a pixel 3 boxes each way; one more for rounding.
    return (3 * boxOf(state.shadowRadius * scale) + 1) / scale;
}

void ShadowPainter::paint(QPainter &painter, const LayerState &state, const QRegion &cover)
{
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const qreal scale = transformScale(t) * dpr;
    if (scale <= 0)
        return;
    const qreal blurPx = state.shadowRadius * scale;
    const qreal margin = reach(painter, state);
    const bool usesPath = !state.shadowPath.isEmpty();
    const QRectF shape = (usesPath ? state.shadowPath.boundingRect() : state.bounds)
                             .translated(state.shadowOffset);
    const QRectF visible = ViewRenderer::visibleArea(painter);
    const QRectF shown = t.mapRect(shape.adjusted(-margin, -margin, margin, margin)) & visible;
    if (shown.isEmpty())
        return; // off screen
    // Neither turned, sheared nor mirrored. Otherwise the covered region stays empty, so no part
    // counts as hidden, and the tile route is ruled out.
    const bool upright = t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
    const QRegion covered = upright && !cover.isEmpty() ? t.map(cover) : QRegion();
    // Whether all of a device rectangle lies under the view's opaque drawing.
    const auto hidden = [&covered](const QRectF &r) {
        // The rectangle is rounded outwards, so a part is skipped only if every pixel it touches
        // is covered.
        return !covered.isEmpty() && QRegion(r.toAlignedRect()).subtracted(covered).isEmpty();
    };
    if (hidden(shown))
        return; // wholly under the view's own opaque drawing

    painter.save();
    painter.setOpacity(painter.opacity() * state.shadowOpacity);
    const int reachPx = 3 * boxOf(blurPx);
    // A radius cannot exceed half the shorter side: 30 on a 40 by 20 shape at scale 2 is cut from
    // 60 to 20 pixels.
    const qreal cornerPx
        = std::min(state.cornerRadius * scale, std::min(shape.width(), shape.height()) * scale / 2);
    const QRectF shapeOnDevice = t.mapRect(shape);
    QRectF shapePx(shapeOnDevice.topLeft() * dpr, shapeOnDevice.size() * dpr);
    // A shape that reaches an edge of what is visible goes on past it (the
    // screen's edge cuts it), so its shadow does not fade along that edge.
    const QRectF visiblePx(visible.topLeft() * dpr, visible.size() * dpr);
    // One pixel more than the blur spreads. With a reach of 15, an edge at 0 moves to -16 and its
    // fade ends at -1, just outside the visible area. Only the tile route uses the moved edges.
    const qreal beyond = reachPx + 1;
    if (shapePx.left() <= visiblePx.left())
        shapePx.setLeft(std::min(shapePx.left(), visiblePx.left() - beyond));
    if (shapePx.top() <= visiblePx.top())
        shapePx.setTop(std::min(shapePx.top(), visiblePx.top() - beyond));
    if (shapePx.right() >= visiblePx.right())
        shapePx.setRight(std::max(shapePx.right(), visiblePx.right() + beyond));
    if (shapePx.bottom() >= visiblePx.bottom())
        shapePx.setBottom(std::max(shapePx.bottom(), visiblePx.bottom() + beyond));
    const int corner = int(std::ceil(cornerPx));
    // The least size at which the stretched middle is still one pixel wide. For a reach of 15 and
    // a corner of 12 that is 55 pixels, which with the reach on both sides makes the tile's 85.
    const bool nine = !usesPath && upright && shapePx.width() >= 2 * (reachPx + corner) + 1
        && shapePx.height() >= 2 * (reachPx + corner) + 1;
    if (nine) {
        int middle = 0;
        const Mask &mask = tile(cornerPx, blurPx, state.shadowColor.rgba(), &middle);
        const int side = mask.image.width();
        // Columns and rows of the pieces, in pixels: [outer, inner) edge, middle, [inner, outer)
        // edge.
        const qreal xs[4] = { shapePx.left() - reachPx, shapePx.left() - reachPx + middle,
            shapePx.right() + reachPx - (side - middle - 1), shapePx.right() + reachPx };
        const qreal ys[4] = { shapePx.top() - reachPx, shapePx.top() - reachPx + middle,
            shapePx.bottom() + reachPx - (side - middle - 1), shapePx.bottom() + reachPx };
        const int src[4] = { 0, middle, middle + 1, side };
        // The targets are already in device coordinates, so the view's transform must not apply
        // again; restore() brings it back.
        painter.resetTransform();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const QRectF target(
                    QPointF(xs[col], ys[row]) / dpr, QPointF(xs[col + 1], ys[row + 1]) / dpr);
                if (!target.intersects(visible) || hidden(target))
                    continue;
                // A QRect built from two points includes its second point, hence the - 1.
                const QRect source(
                    QPoint(src[col], src[row]), QPoint(src[col + 1] - 1, src[row + 1] - 1));
                if (row == 1 && col == 1) {
                    // The inside is one flat colour, so it is filled rather than scaled from a
                    // pixel. Covered and invisible parts are taken out first, and the intersection
                    // with target undoes the outward rounding.
                    const QColor inside = mask.image.pixelColor(middle, middle);
                    for (const QRect &r : QRegion(target.toAlignedRect()).subtracted(covered)
                            & visible.toAlignedRect())
                        RowBands::fillRect(painter, QRectF(r) & target, inside);
                } else if (row == 1 || col == 1) {
                    // An edge: the same profile all along, drawn in runs from a strip.
                    const bool vertical = col != 1;
                    const QImage &strip = vertical ? mask.down : mask.across;
                    const qreal length = vertical ? ys[2] - ys[1] : xs[2] - xs[1];
                    // An edge 146 pixels long is drawn as runs of 64, 64 and 18. Each is tested
                    // separately, so runs that are off screen or covered cost no drawing.
                    for (qreal done = 0; done < length; done += kStripLength) {
                        const qreal run = std::min<qreal>(kStripLength, length - done);
                        const QRectF part = vertical ? QRectF(QPointF(xs[col], ys[1] + done) / dpr,
                                                QSizeF(source.width(), run) / dpr)
                                                     : QRectF(QPointF(xs[1] + done, ys[row]) / dpr,
                                                         QSizeF(run, source.height()) / dpr);
                        if (!part.intersects(visible) || hidden(part))
                            continue;
                        const QRectF from = vertical ? QRectF(source.x(), 0, source.width(), run)
                                                     : QRectF(0, source.y(), run, source.height());
                        painter.drawImage(part, strip, from);
                    }
                } else {
                    painter.drawImage(target, mask.image, source);
                }
            }
        }
    } else {
        // The painter's transform stays in force here, so it turns or shears the upright mask.
        // Smoothing is on because mask pixels need not land on device pixels.
        const Mask &mask = wholeMask(state, scale, blurPx, margin);
        // A path mask carries its own coordinates, while a bounds mask was made at the origin and
        // has to be moved to the view's place.
        const QPointF origin = usesPath ? QPointF() : state.bounds.topLeft();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        RowBands::drawImage(
            painter, mask.local.translated(origin + state.shadowOffset), mask.image);
    }
    painter.restore();
}

void ShadowPainter::clearCache()
{
    cache().clear();
}

} // namespace ui
