#include "ViewRenderer.h"

#include "InkSpans.h"
#include "MappedPixels.h"
#include "RowBands.h"
#include "ShadowPainter.h"
#include "View.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace ui
{

namespace
{

constexpr int kMaxExtentDepth = 4;
constexpr int kMaxCullDepth = 8; // deeper unclipped subtrees are always drawn
constexpr size_t kRasterSweepAt = 64; // cached pictures before dropped views' are swept
constexpr size_t kCachedRoundMasks = 8;
// Round-clipped views' pictures kept at most, and the largest kept (device
// pixels): small rounded things (faces, badges) stay still for many frames;
// a large card is drawn afresh.
constexpr size_t kClippedSweepAt = 64;
constexpr qint64 kLargestClippedPixels = 256 * 256;
// Pixels a background must cover before the renderer checks whether its
// subviews hide it.
constexpr qreal kCoverCheckPixels = 128 * 128;
// A background left partly to show is filled by at most this many
// rectangles; a more broken one is filled whole.
constexpr int kMostShownRects = 8;

// The backdrop pass in progress: where it stops and whether it got there.
struct Backdrop {
    const View *stopAt = nullptr;
    bool reached = false;
};
Backdrop g_backdrop;

// A rasterized layer's picture being made, and the views it leaves out to be
// drawn over it (see View::drawnOverAncestorPictures). Inside a group (alpha,
// a mask) such a view cannot be left out: it is drawn in place, and the
// picture is then made anew every frame.
struct PictureBuild {
    std::vector<std::weak_ptr<View>> drawnOver;
    int groups = 0;
    bool everyFrame = false;
};
PictureBuild *g_build = nullptr;

// Views drawn over ancestors' pictures met so far: such a view moves without
// telling its ancestors, so a picture that holds one cannot be kept.
quint64 g_drawnOverMet = 0;

// Clips of paths (rounded bounds, masks) the pass has set and not yet taken
// off: while any is, a painter's clip is not known to be a plain rectangle.
int g_pathClips = 0;

// The painter's clip as one rectangle of its image's pixels, as far as the
// pass can tell: known where it has no clip (clipped false), or where every
// clip set is a rectangle that lands on whole pixels.
struct KnownClip {
    bool known = false;
    bool clipped = false;
    QRect pixels;
};

KnownClip knownClip(const QPainter &painter)
{
    if (!painter.hasClipping())
        return { .known = true };
    if (g_pathClips > 0 || painter.transform().type() > QTransform::TxScale
        || painter.clipRegion().rectCount() != 1)
        return {};
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRectF mapped = painter.transform().mapRect(painter.clipBoundingRect());
    const QRectF pixels(mapped.topLeft() * dpr, mapped.size() * dpr);
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(pixels.left()) || !whole(pixels.top()) || !whole(pixels.right())
        || !whole(pixels.bottom()))
        return {};
    const QPoint topLeft(int(std::round(pixels.left())), int(std::round(pixels.top())));
    const QPoint end(int(std::round(pixels.right())), int(std::round(pixels.bottom())));
    return { .known = true, .clipped = true, .pixels = QRect(topLeft, end - QPoint(1, 1)) };
}

// A kept picture blended by its pieces' runs (see InkSpans), at a pixel of
// the painter's image; false, drawing nothing, where the runs cannot stand for
// the painter's blend (its clip not known to be a rectangle, another engine).
bool blendByRuns(QPainter &painter, QPoint pixel, const QImage &image,
    const std::vector<QRect> &pieces, const std::vector<InkSpans> &ink)
{
    if (ink.size() != pieces.size() || ink.empty())
        return false;
    const KnownClip clip = knownClip(painter);
    if (!clip.known)
        return false;
    // Each piece asks the same of the painter: the first answers for all.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QPoint at = pixel + pieces[i].topLeft();
        const bool blended = clip.clipped ? ink[i].blendClipped(painter, at, image, clip.pixels)
                                          : ink[i].blend(painter, at, image);
        if (!blended)
            return false;
    }
    return true;
}

// Path clips set on a painter, counted until the painter state that holds
// them is restored (this goes first, so that it lives as long).
class PathClips
{
public:
    PathClips() = default;
    ~PathClips() { g_pathClips -= m_set; }
    PathClips(const PathClips &) = delete;
    PathClips &operator=(const PathClips &) = delete;

    void set(QPainter &painter, const QPainterPath &path)
    {
        painter.setClipPath(path, Qt::IntersectClip);
        ++m_set;
        ++g_pathClips;
    }

private:
    int m_set = 0;
};

quint64 g_picturesMade = 0;
quint64 g_picturePixelsDrawn = 0;
quint64 g_contentsDrawn = 0;

// Whether the view's background is to be filled: not where its own opaque
// drawing fills its bounds, which hides it at any opacity and scale (the two
// share their edges).
bool drawsBackground(const View &view, const LayerState &state)
{
    if (!state.backgroundColor.isValid() || state.backgroundColor.alpha() == 0)
        return false;
    const QRectF whole(QPointF(0, 0), state.bounds.size());
    return !view.opaqueContentRect(whole).contains(whole);
}

// Whether the layer draws nothing of its own around its view's drawing.
bool addsNothing(const View &view, const LayerState &state)
{
    return view.subviews().empty() && !state.masksToBounds && !state.shouldRasterize
        && !drawsBackground(view, state)
        && !(state.borderWidth > 0 && state.borderColor.alpha() > 0)
        && !(state.shadowOpacity > 0 && state.shadowColor.alpha() > 0) && !view.maskView()
        && state.maskPath.isEmpty();
}

// Marks the picture being made, if any, as inside a group while it lives.
struct InGroup {
    InGroup()
    {
        if (g_build)
            ++g_build->groups;
    }
    ~InGroup()
    {
        if (g_build)
            --g_build->groups;
    }
    InGroup(const InGroup &) = delete;
    InGroup &operator=(const InGroup &) = delete;
};

QPainterPath roundedBounds(const QRectF &bounds, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(bounds, radius, radius);
    else
        path.addRect(bounds);
    return path;
}

qreal transformScale(const QTransform &t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// An off-screen buffer covering what a local rectangle takes on the device.
struct Offscreen {
    QImage image;
    QRectF deviceRect; // in the painter's device coordinates (logical)
    QTransform transform;

    // Where the buffer would lie, without its pixels.
    static std::optional<Offscreen> place(const QPainter &painter, const QRectF &local)
    {
        const QRect deviceRect
            = (painter.transform().mapRect(local) & ViewRenderer::visibleArea(painter))
                  .toAlignedRect();
        if (deviceRect.isEmpty())
            return std::nullopt;
        Offscreen off;
        off.deviceRect = deviceRect;
        off.transform
            = painter.transform() * QTransform::fromTranslate(-deviceRect.x(), -deviceRect.y());
        return off;
    }

    static std::optional<Offscreen> begin(const QPainter &painter, const QRectF &local)
    {
        auto off = place(painter, local);
        if (off)
            off->allocate(painter.device()->devicePixelRatioF());
        return off;
    }

    void allocate(qreal dpr)
    {
        image = blankImage((QSizeF(deviceRect.size()) * dpr).toSize());
        image.setDevicePixelRatio(dpr);
    }

    void drawInto(QPainter &painter, qreal opacity) const
    {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        RowBands::drawDeviceImage(painter, deviceRect.topLeft(), image);
        painter.restore();
    }
};

// A mask's coverage in a group's buffer, with the parts it changes (not
// wholly opaque) known.
struct MaskCoverage {
    QImage image;
    std::vector<QRect> notOpaque; // RowBands::partsNotOpaque

    explicit MaskCoverage(QImage coverage)
        : image(std::move(coverage))
        , notOpaque(RowBands::partsNotOpaque(image))
    {
    }
    // Cuts what the painter's device holds by the coverage (laid at its origin).
    void cut(QPainter &painter) const
    {
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        RowBands::drawDeviceImage(painter, QPointF(0, 0), image, notOpaque);
    }
};

// A rounded rectangle's coverage, opaque white inside, for one shape at one
// place in a buffer of one size (the painter is upright, so the shape is the
// mapped rectangle with its corners scaled); the last few are kept, so a view
// that stays, or moves by whole pixels, reuses its own.
struct RoundMask {
    QSize size;
    QRectF shape;
    QSizeF radii;
    MaskCoverage coverage;
};

const MaskCoverage &roundMask(const Offscreen &off, const QRectF &bounds, qreal radius)
{
    static std::list<RoundMask> masks; // the last used first
    const QSize size = off.image.size();
    const QRectF shape = off.transform.mapRect(bounds);
    const QSizeF radii(
        radius * std::abs(off.transform.m11()), radius * std::abs(off.transform.m22()));
    const auto it = std::find_if(masks.begin(), masks.end(),
        [&](const RoundMask &m) { return m.size == size && m.shape == shape && m.radii == radii; });
    if (it != masks.end()) {
        masks.splice(masks.begin(), masks, it);
        return masks.front().coverage;
    }
    QImage image = blankImage(size);
    image.setDevicePixelRatio(off.image.devicePixelRatio());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(shape, radii.width(), radii.height());
        p.fillPath(path, Qt::white);
    }
    masks.push_front({ size, shape, radii, MaskCoverage(std::move(image)) });
    if (masks.size() > kCachedRoundMasks)
        masks.pop_back();
    return masks.front().coverage;
}

// Whether one unit of the painter lands on whole device pixels, so that
// rectangles in whole units meet without seams.
bool onWholePixels(const QPainter &painter)
{
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && whole(t.m11() * dpr)
        && whole(t.m22() * dpr) && whole(t.dx() * dpr) && whole(t.dy() * dpr);
}

// What of rect shows outside cover (whole units of rect's, which paint them
// opaque), in parts whose edges within rect lie between device pixels: a
// pixel cover paints only in part (its edges off the pixel grid) is left to
// the parts, so that filling them draws what filling rect whole would.
// Painters that place rect upright only; rect itself when it takes more
// than a few parts.
std::vector<QRectF> partsOutside(const QPainter &painter, const QRectF &rect, const QRegion &cover)
{
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QTransform toDevice = painter.transform() * QTransform::fromScale(dpr, dpr);
    constexpr qreal kSlack = 1e-6; // an edge within rounding of a pixel's edge is on it
    QRegion painted;
    for (const QRect &part : cover) {
        const QRectF on = toDevice.mapRect(QRectF(part));
        const QPoint from(int(std::ceil(on.left() - kSlack)), int(std::ceil(on.top() - kSlack)));
        const QPoint to(
            int(std::floor(on.right() + kSlack)), int(std::floor(on.bottom() + kSlack)));
        if (to.x() > from.x() && to.y() > from.y())
            painted |= QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
    }
    const QRegion shown = QRegion(toDevice.mapRect(rect).toAlignedRect()).subtracted(painted);
    if (shown.rectCount() > kMostShownRects)
        return { rect };
    const QTransform fromDevice = toDevice.inverted();
    std::vector<QRectF> parts;
    for (const QRect &part : shown) {
        const QRectF within = fromDevice.mapRect(QRectF(part)) & rect;
        if (!within.isEmpty())
            parts.push_back(within);
    }
    return parts;
}

// Where a rasterized layer's units land in its picture of extent, made of
// pixels at a pixel ratio of dpr (which scales the picture's painter already).
QTransform pictureTransform(const QSize &pixels, const QRectF &extent, qreal dpr)
{
    return QTransform::fromScale(
        pixels.width() / extent.width() / dpr, pixels.height() / extent.height() / dpr)
        .translate(-extent.left(), -extent.top());
}

// A rasterized layer's picture, valid for one state of its subtree at one scale.
struct Raster {
    std::weak_ptr<const View> owner;
    quint64 generation = 0;
    qreal scale = 0;
    QRectF extent;
    QImage image;
    std::vector<QRect> pieces; // what of image holds anything
    std::vector<InkSpans> ink; // each piece's runs, once found
    std::vector<std::weak_ptr<View>> drawnOver;
    bool everyFrame = false;
    bool piecesFound = false;
    // The subtree's state when the picture was last drawn or passed over, and
    // whether it was made anew then: a picture that changes frame after frame.
    quint64 seenGeneration = 0;
    bool madeLastTime = false;
    // Frames in a row, up to the last one drawn, in which the subtree
    // changed, and whether its last run of changes lasted more than a frame:
    // a list that scrolls after each batch of rows changes in runs, and a
    // picture made at the start of a run is drawn once and thrown away.
    int changedFrames = 0;
    bool changesInRuns = false;

    // Notes whether the subtree changed since the last frame it was drawn.
    void noteChange(bool changed)
    {
        if (!changed && changedFrames > 0)
            changesInRuns = changedFrames > 1;
        changedFrames = changed ? changedFrames + 1 : 0;
    }
};

// Finds what of the picture holds anything, and each part's runs.
void findPieces(Raster &raster)
{
    raster.pieces = RowBands::visibleParts(raster.image);
    raster.ink.clear();
    for (const QRect &piece : raster.pieces)
        raster.ink.emplace_back(raster.image, piece);
    raster.piecesFound = true;
}

std::unordered_map<const View *, Raster> &rasters()
{
    static std::unordered_map<const View *, Raster> cache;
    return cache;
}

void preparePainter(QPainter &painter, const Offscreen &off)
{
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.setTransform(off.transform);
}

// What draw paints into an allocated buffer.
template <class Draw> void drawInto(Offscreen &off, const Draw &draw)
{
    const InGroup group;
    QPainter inner(&off.image);
    preparePainter(inner, off);
    draw(inner, off);
}

// What draw paints, placed by the painter, into a buffer covering local,
// composed with alpha: a group.
template <class Draw>
void drawAsGroup(QPainter &painter, const QRectF &local, qreal alpha, const Draw &draw)
{
    auto off = Offscreen::begin(painter, local);
    if (!off)
        return;
    drawInto(*off, draw);
    off->drawInto(painter, alpha);
}

// A round-clipped view's picture, valid for one state of its subtree at one
// placement on the device, or, when it holds the whole view, wherever the
// view lies whole at the same sub-pixel place (a move by whole pixels).
struct ClippedPicture {
    std::weak_ptr<const View> owner;
    quint64 generation = 0;
    QRectF deviceRect;
    QTransform transform; // where the view's units land in the picture
    bool whole = false; // not cut by the edge of what the painter may touch
    QImage image;

    bool fits(const View &view, const Offscreen &off, bool offWhole, qreal dpr) const
    {
        const bool place = deviceRect == off.deviceRect
            || (whole && offWhole && deviceRect.size() == off.deviceRect.size());
        return owner.lock().get() == &view && generation == view.displayGeneration() && place
            && transform == off.transform && image.devicePixelRatio() == dpr;
    }
};

std::unordered_map<const View *, ClippedPicture> &clippedPictures()
{
    static std::unordered_map<const View *, ClippedPicture> cache;
    return cache;
}

// A mask view's coverage in one group's buffer. Masks rarely change while
// their group redraws (a list scrolling under a fade), so the last few are
// kept per mask state, buffer size and placement.
struct MaskPicture {
    std::weak_ptr<const View> owner;
    quint64 generation = 0;
    QRectF frame;
    QSize size;
    QTransform transform;
    MaskCoverage coverage;
};

// size and dpr: the buffer's; transform: where the view's units land in it.
const MaskCoverage &maskPicture(QSize size, qreal dpr, const QTransform &transform, View &mask)
{
    static std::list<MaskPicture> pictures; // the last used first
    const LayerState &state = mask.presentationLayer();
    const QRectF frame = state.toSuperview().mapRect(state.bounds);
    const auto it = std::find_if(pictures.begin(), pictures.end(), [&](const MaskPicture &m) {
        return m.owner.lock().get() == &mask && m.generation == mask.displayGeneration()
            && m.frame == frame && m.size == size && m.coverage.image.devicePixelRatio() == dpr
            && m.transform == transform;
    });
    if (it != pictures.end()) {
        pictures.splice(pictures.begin(), pictures, it);
        return pictures.front().coverage;
    }
    QImage image = blankImage(size);
    image.setDevicePixelRatio(dpr);
    {
        const InGroup group;
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        painter.setTransform(transform);
        ViewRenderer::renderSubview(painter, mask);
    }
    pictures.push_front({ mask.weak_from_this(), mask.displayGeneration(), frame, size, transform,
        MaskCoverage(std::move(image)) });
    if (pictures.size() > kCachedRoundMasks)
        pictures.pop_back();
    return pictures.front().coverage;
}

// Buffers for the parts of a mask drawn without a picture, kept from frame
// to frame: a new buffer, and the paint engine Qt makes for it, cost more
// than the blend of a thin edge. Taken out while in use (drawing the part may
// draw other masked views).
constexpr size_t kKeptPartBuffers = 8;
std::vector<QImage> &partBuffers()
{
    static std::vector<QImage> kept;
    return kept;
}

// A clear buffer of size at dpr.
QImage takePartBuffer(QSize size, qreal dpr)
{
    auto &kept = partBuffers();
    const auto it = std::find_if(kept.begin(), kept.end(),
        [&](const QImage &b) { return b.size() == size && b.devicePixelRatio() == dpr; });
    QImage buffer;
    if (it != kept.end()) {
        buffer = std::move(*it);
        kept.erase(it);
        buffer.fill(Qt::transparent);
    } else {
        buffer = blankImage(size);
        buffer.setDevicePixelRatio(dpr);
    }
    return buffer;
}

// Whether every pixel of a premultiplied picture is clear (all zero).
bool whollyClear(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        if (std::any_of(line, line + picture.width(), [](quint32 p) { return p != 0; }))
            return false;
    }
    return true;
}

void givePartBuffer(QImage buffer)
{
    auto &kept = partBuffers();
    kept.push_back(std::move(buffer));
    if (kept.size() > kKeptPartBuffers)
        kept.erase(kept.begin());
}

} // namespace

void ViewRenderer::dropGonePictures()
{
    const auto gone = [](const auto &entry) { return entry.second.owner.expired(); };
    std::erase_if(rasters(), gone);
    std::erase_if(clippedPictures(), gone);
}

quint64 ViewRenderer::picturesMade()
{
    return g_picturesMade;
}

quint64 ViewRenderer::picturePixelsDrawn()
{
    return g_picturePixelsDrawn;
}

quint64 ViewRenderer::contentsDrawn()
{
    return g_contentsDrawn;
}

QRectF ViewRenderer::visibleArea(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    QRectF visible(0, 0, device->width(), device->height());
    if (painter.hasClipping() && !painter.clipBoundingRect().isEmpty())
        visible &= painter.transform().mapRect(painter.clipBoundingRect());
    return visible;
}

void ViewRenderer::render(QPainter &painter, View &view)
{
    const LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    painter.save();
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    renderLayer(painter, view, state);
    painter.restore();
}

void ViewRenderer::renderBackdrop(QPainter &painter, View &root, const View &stopAt)
{
    const Backdrop outer = g_backdrop;
    g_backdrop = { &stopAt, false };
    render(painter, root);
    g_backdrop = outer;
}

void ViewRenderer::renderSubview(QPainter &painter, View &view)
{
    if (g_backdrop.stopAt && (g_backdrop.reached || &view == g_backdrop.stopAt)) {
        g_backdrop.reached = true;
        return;
    }
    if (view.drawnOverAncestorPictures())
        ++g_drawnOverMet;
    if (g_build && !g_backdrop.stopAt && view.drawnOverAncestorPictures()) {
        if (!g_build->groups) {
            g_build->drawnOver.push_back(view.weak_from_this());
            return;
        }
        g_build->everyFrame = true;
    }
    const LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    if (addsNothing(view, state) && renderPlaced(painter, view, state))
        return;
    painter.save();
    painter.setTransform(state.toSuperview(), true);
    if (!offDevice(painter, view, state))
        renderLayer(painter, view, state);
    painter.restore();
}

// A few hundred small pictures (falling hearts) each placed by a saved and
// restored painter spend as long copying painter states as blending: such a
// view draws itself placed by the transform the painter would have had.
bool ViewRenderer::renderPlaced(QPainter &painter, View &view, const LayerState &state)
{
    if (painter.viewTransformEnabled())
        return false;
    // As the painter would: the view's placement, then its bounds' origin.
    QTransform placed = state.toSuperview() * painter.transform();
    if (!g_backdrop.stopAt && !placed.mapRect(state.bounds).intersects(visibleArea(painter)))
        return true;
    placed.translate(state.bounds.left(), state.bounds.top());
    // A device of more pixels than points is scaled after the world, as the painter does;
    // where the painter's own steps differ, the view is drawn the usual way.
    const qreal dpr = std::max<qreal>(1, painter.device()->devicePixelRatio());
    if (dpr != 1
        && painter.deviceTransform() != painter.transform() * QTransform::fromScale(dpr, dpr))
        return false;
    const QTransform toDevice = dpr == 1 ? placed : placed * QTransform::fromScale(dpr, dpr);
    const QRectF local(QPointF(0, 0), state.bounds.size());
    // Wholly inside a clip known to be a rectangle (a scrolling page's
    // bounds), the view draws the same pixels unclipped, and a sprite then
    // blends only its ink instead of the engine's blend of its whole square.
    const KnownClip clip = knownClip(painter);
    const bool unclip = clip.clipped
        && clip.pixels.contains(toDevice.mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1));
    const qreal opacity = painter.opacity();
    if (state.alpha < 1)
        painter.setOpacity(opacity * state.alpha);
    if (unclip)
        painter.setClipping(false);
    const bool drawn = view.drawPlaced(painter, toDevice, local);
    if (unclip)
        painter.setClipping(true);
    if (state.alpha < 1)
        painter.setOpacity(opacity);
    if (drawn)
        ++g_contentsDrawn;
    return drawn;
}

void ViewRenderer::renderLayer(QPainter &painter, View &view, const LayerState &state)
{
    if (state.shouldRasterize && !g_backdrop.stopAt) {
        renderRasterized(painter, view, state);
        return;
    }
    const bool group = view.maskView() || (state.alpha < 1 && !view.subviews().empty());
    if (group) {
        renderGroup(painter, view, state);
        return;
    }
    painter.setOpacity(painter.opacity() * state.alpha);
    if (state.masksToBounds && state.cornerRadius > 0 && state.maskPath.isEmpty()
        && !g_backdrop.stopAt && painter.transform().type() <= QTransform::TxScale) {
        renderRoundClipped(painter, view, state);
        return;
    }
    paint(painter, view, state, true);
}

// A rounded clip splits every row into spans of their own coverage, so even a
// small clipped drawing makes a threaded span blend (see RowBands): the view
// is drawn unclipped off screen, cut by its rounded mask and composed back.
// Its shadow falls outside the mask, so it is drawn first. A small picture is
// kept while its subtree and its sub-pixel place on the device stay.
void ViewRenderer::renderRoundClipped(QPainter &painter, View &view, const LayerState &state)
{
    if (state.shadowOpacity > 0 && state.shadowColor.alpha() > 0)
        ShadowPainter::paint(
            painter, state, painter.opacity() >= 1 ? opaqueCover(view, state) : QRegion());
    auto off = Offscreen::place(painter, state.bounds);
    if (!off)
        return;
    const qreal dpr = painter.device()->devicePixelRatioF();
    // A view inside a list that scrolls moves by whole pixels as often as not:
    // its picture is drawn where it lies now. Its transform into the picture
    // is the same exactly when the move kept the sub-pixel place.
    const bool whole
        = off->deviceRect == QRectF(painter.transform().mapRect(state.bounds).toAlignedRect());
    auto &cache = clippedPictures();
    const auto cached = cache.find(&view);
    if (cached != cache.end() && cached->second.fits(view, *off, whole, dpr)) {
        off->image = cached->second.image;
        off->drawInto(painter, 1);
        return;
    }
    off->allocate(dpr);
    const quint64 drawnOverBefore = g_drawnOverMet;
    drawInto(*off, [&](QPainter &inner, const Offscreen &placed) {
        paintContent(inner, view, state, false);
        roundMask(placed, state.bounds, state.cornerRadius).cut(inner);
    });
    off->drawInto(painter, 1);
    const bool keeps = g_drawnOverMet == drawnOverBefore
        && qint64(off->image.width()) * off->image.height() <= kLargestClippedPixels;
    // By key: drawing the subtree may have kept other views' pictures meanwhile.
    if (!keeps) {
        cache.erase(&view);
        return;
    }
    if (cache.size() >= kClippedSweepAt) {
        std::erase_if(cache, [](const auto &entry) { return entry.second.owner.expired(); });
        if (cache.size() >= kClippedSweepAt)
            cache.clear(); // that many living ones: start again rather than grow
    }
    cache[&view] = { view.weak_from_this(), view.displayGeneration(), off->deviceRect,
        off->transform, whole, std::move(off->image) };
}

// The whole view drawn off screen, masked, then composed with its alpha.
void ViewRenderer::renderGroup(QPainter &painter, View &view, const LayerState &state)
{
    drawAsGroup(painter, visualExtent(view, state), state.alpha,
        [&](QPainter &inner, const Offscreen &off) {
            paint(inner, view, state, true);
            if (View *mask = view.maskView())
                maskPicture(off.image.size(), off.image.devicePixelRatio(), off.transform, *mask)
                    .cut(inner);
        });
}

// The subtree drawn once into a picture at the painter's scale, then drawn
// from it, with the layer's alpha, until the subtree changes.
void ViewRenderer::renderRasterized(QPainter &painter, View &view, const LayerState &state)
{
    const qreal scale = transformScale(painter.transform()) * painter.device()->devicePixelRatioF();
    QRectF extent = visualExtent(view, state, false);
    if (state.shadowOpacity > 0 && state.shadowColor.alpha() > 0) {
        const qreal reach = ShadowPainter::reach(painter, state);
        const QRectF shape
            = state.shadowPath.isEmpty() ? state.bounds : state.shadowPath.boundingRect();
        extent |= shape.translated(state.shadowOffset).adjusted(-reach, -reach, reach, reach);
    }
    if (extent.isEmpty() || scale <= 0)
        return;
    // Whole pixels at this scale, so the picture can be drawn one to one.
    extent = QRectF(
        QPointF(std::floor(extent.left() * scale), std::floor(extent.top() * scale)) / scale,
        QPointF(std::ceil(extent.right() * scale), std::ceil(extent.bottom() * scale)) / scale);
    auto &cache = rasters();
    const auto cached = cache.find(&view);
    const bool known = cached != cache.end() && cached->second.owner.lock().get() == &view;
    const bool fresh = known && cached->second.generation == view.displayGeneration()
        && cached->second.scale == scale && cached->second.extent == extent
        && !cached->second.everyFrame;
    const bool changed = known && cached->second.seenGeneration != view.displayGeneration();
    if (known)
        cached->second.noteChange(changed);
    // Changing again since the last frame, as it did then, or starting a run
    // of changes as it did last time: drawn without a picture, which is made
    // once the subtree stays as it is.
    if (!fresh && changed && (cached->second.madeLastTime || cached->second.changesInRuns)
        && renderWithoutPicture(painter, view, state, extent, scale)) {
        cached->second.seenGeneration = view.displayGeneration();
        return;
    }
    if (!fresh) {
        // Kept across the new picture; taken now, as drawing the subtree may move the entry.
        const int changedFrames = known ? cached->second.changedFrames : 0;
        const bool changesInRuns = known && cached->second.changesInRuns;
        const bool madeLastTime = known && cached->second.madeLastTime;
        const QSize pixels = (extent.size() * scale).toSize().expandedTo(QSize(1, 1));
        // The old picture's buffer, where it fits: a new one costs its pages again.
        const bool reused = known && cached->second.image.size() == pixels;
        QImage image = reused ? std::move(cached->second.image) : blankImage(pixels);
        if (reused)
            image.fill(Qt::transparent);
        image.setDevicePixelRatio(painter.device()->devicePixelRatioF());
        PictureBuild build;
        // The mask cuts the whole picture, the views drawn over it too.
        build.groups = view.maskView() ? 1 : 0;
        PictureBuild *const outer = std::exchange(g_build, &build);
        {
            QPainter inner(&image);
            inner.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                | QPainter::TextAntialiasing);
            const qreal imageDpr = image.devicePixelRatio();
            inner.setTransform(pictureTransform(pixels, extent, imageDpr));
            paint(inner, view, state, true);
            // A mask applies to the whole picture, as it does to a group.
            if (View *mask = view.maskView())
                maskPicture(pixels, imageDpr, inner.transform(), *mask).cut(inner);
        }
        g_build = outer;
        if (outer && build.everyFrame)
            outer->everyFrame = true;
        // Found again: a rasterized subview may have swept this view's old
        // entry (left by a view gone from the same address) meanwhile.
        // A picture made anew every frame is not worth looking into: drawn
        // whole. One made after frames drawn from the last (a new row, a
        // reused one) is likely kept: its parts are found now, while its
        // pixels are still in the cache, and spare its first blend too.
        const bool likelyKept = !madeLastTime && !build.everyFrame;
        Raster made { .owner = view.weak_from_this(),
            .generation = view.displayGeneration(),
            .scale = scale,
            .extent = extent,
            .image = std::move(image),
            .drawnOver = std::move(build.drawnOver),
            .everyFrame = build.everyFrame };
        if (likelyKept)
            findPieces(made);
        else
            made.pieces = { made.image.rect() };
        made.changedFrames = changedFrames;
        made.changesInRuns = changesInRuns;
        cache[&view] = std::move(made);
        ++g_picturesMade;
        if (cache.size() > kRasterSweepAt)
            std::erase_if(cache, [](const auto &entry) { return entry.second.owner.expired(); });
    }
    Raster &raster = cache.at(&view);
    raster.madeLastTime = !fresh;
    raster.seenGeneration = view.displayGeneration();
    if (fresh && !raster.piecesFound)
        findPieces(raster);
    // Copied: drawing them may make other pictures, which moves the cache's entries.
    const std::vector<std::weak_ptr<View>> drawnOver = raster.drawnOver;
    if (drawnOver.empty()) {
        drawPicture(painter, raster.image, raster.pieces, raster.ink, extent, scale, state.alpha);
        return;
    }
    if (g_build && !g_build->groups && state.alpha >= 1) {
        // The picture being made leaves them out too.
        g_build->drawnOver.insert(g_build->drawnOver.end(), drawnOver.begin(), drawnOver.end());
        drawPicture(painter, raster.image, raster.pieces, raster.ink, extent, scale, 1);
        return;
    }
    if (g_build)
        g_build->everyFrame = true;
    if (state.alpha >= 1) {
        drawPicture(painter, raster.image, raster.pieces, raster.ink, extent, scale, 1);
        renderDrawnOver(painter, view, drawnOver);
        return;
    }
    // Faded as one, as the plain drawing fades the subtree.
    drawAsGroup(painter, visualExtent(view, state) | extent, state.alpha,
        [&](QPainter &inner, const Offscreen &) {
            drawPicture(inner, raster.image, raster.pieces, raster.ink, extent, scale, 1);
            renderDrawnOver(inner, view, drawnOver);
        });
}

// A rasterized layer that changes frame after frame (a list scrolling under
// its edge fade, a strip fading) is drawn as its picture would be, without
// one: making the picture draws the same and more. A mask cuts it through
// small buffers where it is not wholly opaque; elsewhere the layer goes
// straight to the device. Only opaque, upright and on whole pixels, outside
// other pictures; false where it does not apply (the picture is made).
bool ViewRenderer::renderWithoutPicture(
    QPainter &painter, View &view, const LayerState &state, const QRectF &extent, qreal scale)
{
    View *mask = view.maskView();
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QPointF origin = t.map(extent.topLeft()) * dpr;
    const QSize pixels = (extent.size() * scale).toSize();
    if (g_build || state.alpha < 1 || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !onWholePixels(painter) || std::abs(t.m11() * dpr - scale) > 1e-9
        || std::abs(t.m22() * dpr - scale) > 1e-9
        || std::abs(origin.x() - std::round(origin.x())) > 1e-6
        || std::abs(origin.y() - std::round(origin.y())) > 1e-6 || pixels.isEmpty())
        return false;
    if (!mask) {
        paint(painter, view, state, true);
        return true;
    }
    const QTransform toPicture = pictureTransform(pixels, extent, dpr);
    const MaskCoverage &coverage = maskPicture(pixels, dpr, toPicture, *mask);
    const QPointF at = QPointF(std::round(origin.x()), std::round(origin.y())) / dpr;
    QRegion direct(QRect(QPoint(0, 0), pixels));
    for (const QRect &part : coverage.notOpaque)
        direct -= part;
    for (const QRect &rect : direct) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRectF(at + QPointF(rect.topLeft()) / dpr, QSizeF(rect.size()) / dpr),
            Qt::IntersectClip);
        painter.setTransform(t);
        paint(painter, view, state, true);
        painter.restore();
    }
    const KnownClip clip = knownClip(painter);
    for (const QRect &part : coverage.notOpaque) {
        QImage buffer = takePartBuffer(part.size(), dpr);
        const QPointF partOrigin = QPointF(part.topLeft()) / dpr;
        {
            const InGroup group;
            QPainter inner(&buffer);
            inner.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                | QPainter::TextAntialiasing);
            inner.setTransform(
                toPicture * QTransform::fromTranslate(-partOrigin.x(), -partOrigin.y()));
            paint(inner, view, state, true);
        }
        // Cut and blended in one pass; else cut by the engine, then drawn,
        // unless nothing reached the edge (rows yet to scroll in): then the
        // part would change no pixel.
        const QPoint devicePixel = (at * dpr).toPoint() + part.topLeft();
        if (!(clip.known
                && blendCutByCoverage(painter, devicePixel, buffer, coverage.image, part.topLeft(),
                    clip.clipped ? &clip.pixels : nullptr))
            && !whollyClear(buffer)) {
            {
                QPainter inner(&buffer);
                inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                RowBands::drawDeviceImage(inner, -partOrigin, coverage.image, { part });
            }
            RowBands::drawDeviceImage(painter, at + partOrigin, buffer);
        }
        givePartBuffer(std::move(buffer));
    }
    return true;
}

// A rasterized layer's picture of extent, made at scale, drawn with alpha.
void ViewRenderer::drawPicture(QPainter &painter, const QImage &image,
    const std::vector<QRect> &pieces, const std::vector<InkSpans> &ink, const QRectF &extent,
    qreal scale, qreal alpha)
{
    // Clear pixels change nothing only where the picture goes over what is there.
    const bool over = painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (over && pieces.empty())
        return; // wholly clear
    painter.save();
    painter.setOpacity(painter.opacity() * alpha);
    // Upright at its own scale: a plain blit instead of a scaled draw. One
    // that lands between device pixels (a list mid-scroll, a sliding bar) is
    // blitted at the nearest whole pixel, as a prescaled picture is: a
    // resampled draw blends the whole picture, clear parts too, several times
    // slower, and only softens it.
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QPointF origin = t.map(extent.topLeft());
    const auto same = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && same(t.m11() * dpr, scale)
        && same(t.m22() * dpr, scale) && image.devicePixelRatio() == dpr
        && image.size() == (extent.size() * scale).toSize()) {
        const QPointF at
            = QPointF(std::round(origin.x() * dpr), std::round(origin.y() * dpr)) / dpr;
        if (over && blendByRuns(painter, (at * dpr).toPoint(), image, pieces, ink)) {
            for (const InkSpans &runs : ink)
                g_picturePixelsDrawn += quint64(runs.pixels());
        } else if (over) {
            RowBands::drawDeviceImage(painter, at, image, pieces);
            for (const QRect &piece : pieces)
                g_picturePixelsDrawn += quint64(piece.width()) * quint64(piece.height());
        } else {
            RowBands::drawDeviceImage(painter, at, image);
            g_picturePixelsDrawn += quint64(image.width()) * quint64(image.height());
        }
    } else {
        RowBands::drawImage(painter, extent, image, QRectF(image.rect()));
        g_picturePixelsDrawn += quint64(image.width()) * quint64(image.height());
    }
    painter.restore();
}

void ViewRenderer::renderDrawnOver(
    QPainter &painter, const View &ancestor, const std::vector<std::weak_ptr<View>> &views)
{
    for (const auto &weak : views)
        if (const auto view = weak.lock())
            renderDrawnOver(painter, ancestor, *view);
}

// Draws a view that ancestor's picture left out, placed and clipped by the
// views between them as the plain drawing would (none of them is a group:
// the picture would have kept the view).
void ViewRenderer::renderDrawnOver(QPainter &painter, const View &ancestor, View &view)
{
    std::vector<const View *> chain; // from view's superview up to ancestor
    for (const View *v = view.superview(); v != &ancestor; v = v->superview()) {
        if (!v)
            return; // no longer under it
        chain.push_back(v);
    }
    chain.push_back(&ancestor);
    PathClips pathClips;
    painter.save();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const LayerState &state = (*it)->presentationLayer();
        if (*it != &ancestor) {
            if (state.hidden || state.alpha <= 0) {
                painter.restore();
                return;
            }
            painter.setTransform(state.toSuperview(), true);
        }
        if (!state.maskPath.isEmpty())
            pathClips.set(painter, state.maskPath);
        if (!state.masksToBounds)
            continue;
        if (state.cornerRadius > 0)
            pathClips.set(painter, roundedBounds(state.bounds, state.cornerRadius));
        else
            painter.setClipRect(state.bounds, Qt::IntersectClip);
    }
    renderSubview(painter, view);
    painter.restore();
}

// A painter's state is saved only where something here changes it (a clip,
// a view's own drawing): a frame of a few hundred small pictures otherwise
// spends as long copying painter states as blending.
void ViewRenderer::paint(QPainter &painter, View &view, const LayerState &state, bool withShadow)
{
    const bool masked = !state.maskPath.isEmpty();
    PathClips pathClips;
    if (masked) {
        painter.save();
        pathClips.set(painter, state.maskPath);
    }
    // The shadow keeps the painter as it found it.
    if (withShadow && state.shadowOpacity > 0 && state.shadowColor.alpha() > 0)
        ShadowPainter::paint(
            painter, state, painter.opacity() >= 1 ? opaqueCover(view, state) : QRegion());
    paintContent(painter, view, state, true);
    if (masked)
        painter.restore();
}

void ViewRenderer::paintContent(QPainter &painter, View &view, const LayerState &state, bool clip)
{
    if (drawsBackground(view, state)) {
        const std::vector<QRectF> shown = shownBackground(painter, view, state);
        // A plain rectangle takes the engine's rectangle fill, not its path rasterizer.
        if (state.cornerRadius > 0 && !shown.empty())
            RowBands::fillRoundedRect(
                painter, state.bounds, state.cornerRadius, state.backgroundColor);
        else
            for (const QRectF &part : shown)
                RowBands::fillRect(painter, part, state.backgroundColor);
    }

    const bool clips = state.masksToBounds && clip;
    PathClips pathClips;
    if (clips) {
        painter.save();
        if (state.cornerRadius > 0)
            pathClips.set(painter, roundedBounds(state.bounds, state.cornerRadius));
        else
            painter.setClipRect(state.bounds, Qt::IntersectClip);
    }
    // Own content does not scroll with the bounds' origin; subviews do.
    painter.save();
    painter.translate(state.bounds.topLeft());
    view.draw(painter, QRectF(QPointF(0, 0), state.bounds.size()));
    ++g_contentsDrawn;
    painter.restore();
    for (const auto &subview : std::vector<View::Ptr>(view.subviews()))
        renderSubview(painter, *subview);
    if (clips)
        painter.restore();

    if (state.borderWidth > 0 && state.borderColor.alpha() > 0 && !g_backdrop.reached) {
        const qreal half = state.borderWidth / 2;
        painter.save();
        painter.setPen(QPen(state.borderColor, state.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedBounds(state.bounds.adjusted(half, half, -half, -half),
            std::max(0.0, state.cornerRadius - half)));
        painter.restore();
    }
}

// What a view and its unclipped subviews may cover, in its bounds coordinates.
QRectF ViewRenderer::visualExtent(const View &view, const LayerState &state, bool withDrawnOver)
{
    const auto extentOf = [withDrawnOver](const auto &self, const View &v, const LayerState &s,
                              int depth) -> QRectF {
        QRectF extent = s.bounds;
        if (s.masksToBounds || depth >= kMaxExtentDepth)
            return extent;
        for (const auto &subview : v.subviews()) {
            const LayerState &sub = subview->presentationLayer();
            if (sub.hidden || (!withDrawnOver && subview->drawnOverAncestorPictures()))
                continue;
            extent |= sub.toSuperview().mapRect(self(self, *subview, sub, depth + 1));
        }
        return extent;
    };
    QRectF extent = extentOf(extentOf, view, state, 0);
    if (!state.maskPath.isEmpty())
        extent &= state.maskPath.boundingRect();
    return extent;
}

// Whole units of the bounds that the view's own drawing surely makes opaque
// (its background, its subviews'), or an empty region.
QRegion ViewRenderer::opaqueCover(
    const View &view, const LayerState &state, int depth, bool ownBackground, bool content)
{
    if (!state.maskPath.isEmpty() || view.maskView())
        return {};
    const auto inner = [](const QRectF &r) {
        return QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
            QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    };
    const qreal inset = state.cornerRadius * (1 - M_SQRT1_2); // inside the rounded corners
    const QRectF inside = state.bounds.adjusted(inset, inset, -inset, -inset);
    QRegion cover;
    if (ownBackground && state.backgroundColor.isValid() && state.backgroundColor.alpha() == 255)
        cover = inner(inside);
    if (content) {
        // Own content is placed at the bounds' origin, whatever the origin.
        const QRectF own = view.opaqueContentRect(QRectF(QPointF(0, 0), state.bounds.size()));
        if (!own.isEmpty())
            cover |= inner(own.translated(state.bounds.topLeft()) & inside);
    }
    if (depth >= kMaxExtentDepth)
        return cover;
    for (const auto &subview : view.subviews()) {
        const LayerState &sub = subview->presentationLayer();
        // A view drawn over pictures moves without telling them: it covers nothing for sure.
        if (sub.hidden || sub.alpha < 1 || subview->drawnOverAncestorPictures())
            continue;
        QRegion part = opaqueCover(*subview, sub, depth + 1, true, content);
        if (part.isEmpty())
            continue; // most views: placing them is not worth its cost
        const QTransform toSuper = sub.toSuperview();
        if (toSuper.type() > QTransform::TxTranslate || toSuper.dx() != std::round(toSuper.dx())
            || toSuper.dy() != std::round(toSuper.dy()))
            continue;
        part.translate(int(toSuper.dx()), int(toSuper.dy()));
        if (state.masksToBounds)
            part &= inner(inside);
        cover |= part;
    }
    return cover;
}

// Whether the view's subviews draw opaque over all of its (large) background,
// so that filling it would be wasted.
bool ViewRenderer::hiddenBySubviews(
    const QPainter &painter, const View &view, const LayerState &state)
{
    if (view.subviews().empty() || !coverWorthChecking(painter, state))
        return false;
    const QRegion cover = opaqueCover(view, state, 0, false);
    return !cover.isEmpty() && partsOutside(painter, state.bounds, cover).empty();
}

// Whether to look for what hides a background: only a large one, placed
// upright (the covers are found as rectangles).
bool ViewRenderer::coverWorthChecking(const QPainter &painter, const LayerState &state)
{
    const QTransform t = painter.transform();
    if (g_backdrop.stopAt || painter.opacity() < 1 || t.type() > QTransform::TxScale || t.m11() <= 0
        || t.m22() <= 0)
        return false;
    const QRectF device = t.mapRect(state.bounds);
    const qreal dpr = painter.device()->devicePixelRatioF();
    return device.width() * device.height() * dpr * dpr >= kCoverCheckPixels;
}

std::vector<QRectF> ViewRenderer::shownBackground(
    const QPainter &painter, const View &view, const LayerState &state)
{
    const QRectF whole = state.bounds;
    if (!coverWorthChecking(painter, state))
        return { whole };
    const QRegion cover = opaqueCover(view, state, 0, false, true);
    if (cover.isEmpty())
        return { whole };
    return partsOutside(painter, whole, cover);
}

// Whether nothing of the view, its unclipped subviews or their shadows can
// reach what the painter may touch (all placed by the painter's transform).
bool ViewRenderer::offDevice(const QPainter &painter, const View &view, const LayerState &state)
{
    const QTransform t = painter.transform();
    const QRectF visible = visibleArea(painter);
    if (t.mapRect(state.bounds).intersects(visible) || g_backdrop.stopAt)
        return false;
    const qreal scale = transformScale(t) * painter.device()->devicePixelRatioF();
    if (scale <= 0)
        return false;
    // Each view's reach in its own units; nullopt where the tree is too deep to tell.
    const auto extentOf = [](const auto &self, const View &v, const LayerState &s, qreal unitPx,
                              int depth) -> std::optional<QRectF> {
        QRectF extent = s.bounds;
        if (s.shadowOpacity > 0 && s.shadowColor.alpha() > 0) {
            // Three box passes of half the radius each way, and a pixel for rounding.
            const qreal reach = (3 * (s.shadowRadius * unitPx / 2 + 1) + 1) / unitPx;
            const QRectF shape = s.shadowPath.isEmpty() ? s.bounds : s.shadowPath.boundingRect();
            extent |= shape.translated(s.shadowOffset).adjusted(-reach, -reach, reach, reach);
        }
        if (s.masksToBounds || v.subviews().empty())
            return extent;
        if (depth >= kMaxCullDepth)
            return std::nullopt;
        for (const auto &subview : v.subviews()) {
            const LayerState &sub = subview->presentationLayer();
            if (sub.hidden || sub.alpha <= 0)
                continue;
            const QTransform toSuper = sub.toSuperview();
            const qreal subScale = transformScale(toSuper);
            if (subScale <= 0)
                continue; // flattened to nothing
            const auto part = self(self, *subview, sub, unitPx * subScale, depth + 1);
            if (!part)
                return std::nullopt;
            extent |= toSuper.mapRect(*part);
        }
        return extent;
    };
    const auto extent = extentOf(extentOf, view, state, scale, 0);
    return extent && !t.mapRect(*extent).intersects(visible);
}

} // namespace ui
