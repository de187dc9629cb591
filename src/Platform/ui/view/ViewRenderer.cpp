#include "ViewRenderer.h"

#include "ShadowPainter.h"
#include "View.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

namespace ui {

namespace {

constexpr int kMaxExtentDepth = 4;
constexpr size_t kRasterSweepAt = 64; // cached pictures before dropped views' are swept

// The backdrop pass in progress: where it stops and whether it got there.
struct Backdrop {
    const View *stopAt = nullptr;
    bool reached = false;
};
Backdrop g_backdrop;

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

    static std::optional<Offscreen> begin(const QPainter &painter, const QRectF &local)
    {
        const QPaintDevice *device = painter.device();
        QRectF visible(0, 0, device->width(), device->height());
        if (painter.hasClipping())
            visible &= painter.clipBoundingRect().isEmpty()
                ? visible
                : painter.transform().mapRect(painter.clipBoundingRect());
        const QRect deviceRect = (painter.transform().mapRect(local) & visible).toAlignedRect();
        if (deviceRect.isEmpty())
            return std::nullopt;
        const qreal dpr = device->devicePixelRatioF();
        Offscreen off;
        off.image = QImage((QSizeF(deviceRect.size()) * dpr).toSize(),
                           QImage::Format_ARGB32_Premultiplied);
        off.image.setDevicePixelRatio(dpr);
        off.image.fill(Qt::transparent);
        off.deviceRect = deviceRect;
        off.transform = painter.transform()
            * QTransform::fromTranslate(-deviceRect.x(), -deviceRect.y());
        return off;
    }

    void drawInto(QPainter &painter, qreal opacity) const
    {
        painter.save();
        painter.resetTransform();
        painter.setOpacity(painter.opacity() * opacity);
        painter.drawImage(deviceRect.topLeft(), image);
        painter.restore();
    }
};

// A rasterized layer's picture, valid for one state of its subtree at one scale.
struct Raster {
    std::weak_ptr<const View> owner;
    quint64 generation = 0;
    qreal scale = 0;
    QRectF extent;
    QImage image;
};

std::unordered_map<const View *, Raster> &rasters()
{
    static std::unordered_map<const View *, Raster> cache;
    return cache;
}

void preparePainter(QPainter &painter, const Offscreen &off)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::TextAntialiasing);
    painter.setTransform(off.transform);
}

} // namespace

void ViewRenderer::render(QPainter &painter, View &view)
{
    const LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                           | QPainter::TextAntialiasing);
    renderLayer(painter, view, state);
    painter.restore();
}

void ViewRenderer::renderBackdrop(QPainter &painter, View &root, const View &stopAt)
{
    const Backdrop outer = g_backdrop;
    g_backdrop = {&stopAt, false};
    render(painter, root);
    g_backdrop = outer;
}

void ViewRenderer::renderSubview(QPainter &painter, View &view)
{
    if (g_backdrop.stopAt && (g_backdrop.reached || &view == g_backdrop.stopAt)) {
        g_backdrop.reached = true;
        return;
    }
    const LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    painter.save();
    painter.setTransform(state.toSuperview(), true);
    renderLayer(painter, view, state);
    painter.restore();
}

void ViewRenderer::renderLayer(QPainter &painter, View &view, const LayerState &state)
{
    if (state.shouldRasterize && !view.maskView() && !g_backdrop.stopAt) {
        renderRasterized(painter, view, state);
        return;
    }
    const bool group = view.maskView() || (state.alpha < 1 && !view.subviews().empty());
    if (group) {
        renderGroup(painter, view, state);
        return;
    }
    painter.setOpacity(painter.opacity() * state.alpha);
    paint(painter, view, state, true);
}

// The whole view drawn off screen, masked, then composed with its alpha.
void ViewRenderer::renderGroup(QPainter &painter, View &view, const LayerState &state)
{
    const auto off = Offscreen::begin(painter, visualExtent(view, state));
    if (!off)
        return;
    QImage image = off->image;
    {
        QPainter inner(&image);
        preparePainter(inner, *off);
        paint(inner, view, state, true);
        if (View *mask = view.maskView()) {
            QImage maskImage = off->image; // a fresh transparent buffer of the same size
            maskImage.fill(Qt::transparent);
            QPainter maskPainter(&maskImage);
            preparePainter(maskPainter, *off);
            renderSubview(maskPainter, *mask);
            maskPainter.end();
            inner.resetTransform();
            inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            inner.drawImage(QPointF(0, 0), maskImage);
        }
    }
    Offscreen composed = *off;
    composed.image = image;
    composed.drawInto(painter, state.alpha);
}

// The subtree drawn once into a picture at the painter's scale, then drawn
// from it, with the layer's alpha, until the subtree changes.
void ViewRenderer::renderRasterized(QPainter &painter, View &view, const LayerState &state)
{
    const qreal scale = transformScale(painter.transform()) * painter.device()->devicePixelRatioF();
    QRectF extent = visualExtent(view, state);
    if (state.shadowOpacity > 0 && state.shadowColor.alpha() > 0) {
        const qreal reach = ShadowPainter::reach(painter, state);
        const QRectF shape = state.shadowPath.isEmpty() ? state.bounds : state.shadowPath.boundingRect();
        extent |= shape.translated(state.shadowOffset).adjusted(-reach, -reach, reach, reach);
    }
    if (extent.isEmpty() || scale <= 0)
        return;
    auto &cache = rasters();
    Raster &raster = cache[&view];
    const bool fresh = raster.owner.lock().get() == &view && raster.generation == view.displayGeneration()
        && raster.scale == scale && raster.extent == extent;
    if (!fresh) {
        const QSize pixels = (extent.size() * scale).toSize().expandedTo(QSize(1, 1));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter inner(&image);
            inner.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                                 | QPainter::TextAntialiasing);
            inner.scale(pixels.width() / extent.width(), pixels.height() / extent.height());
            inner.translate(-extent.topLeft());
            paint(inner, view, state, true);
        }
        raster = {view.weak_from_this(), view.displayGeneration(), scale, extent, image};
        if (cache.size() > kRasterSweepAt)
            std::erase_if(cache, [](const auto &entry) { return entry.second.owner.expired(); });
    }
    const QImage &image = cache.at(&view).image;
    painter.save();
    painter.setOpacity(painter.opacity() * state.alpha);
    painter.drawImage(extent, image);
    painter.restore();
}

void ViewRenderer::paint(QPainter &painter, View &view, const LayerState &state, bool withShadow)
{
    painter.save();
    if (!state.maskPath.isEmpty())
        painter.setClipPath(state.maskPath, Qt::IntersectClip);
    if (withShadow && state.shadowOpacity > 0 && state.shadowColor.alpha() > 0)
        ShadowPainter::paint(painter, state, painter.opacity() >= 1 ? opaqueCover(view, state) : QRegion());
    paintContent(painter, view, state);
    painter.restore();
}

void ViewRenderer::paintContent(QPainter &painter, View &view, const LayerState &state)
{
    const QPainterPath shape = roundedBounds(state.bounds, state.cornerRadius);
    if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0) {
        // A plain rectangle takes the engine's rectangle fill, not its path rasterizer.
        if (state.cornerRadius > 0)
            painter.fillPath(shape, state.backgroundColor);
        else
            painter.fillRect(state.bounds, state.backgroundColor);
    }

    painter.save();
    if (state.masksToBounds) {
        if (state.cornerRadius > 0)
            painter.setClipPath(shape, Qt::IntersectClip);
        else
            painter.setClipRect(state.bounds, Qt::IntersectClip);
    }
    // Own content does not scroll with the bounds' origin; subviews do.
    painter.save();
    painter.translate(state.bounds.topLeft());
    view.draw(painter, QRectF(QPointF(0, 0), state.bounds.size()));
    painter.restore();
    for (const auto &subview : std::vector<View::Ptr>(view.subviews()))
        renderSubview(painter, *subview);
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
QRectF ViewRenderer::visualExtent(const View &view, const LayerState &state)
{
    const auto extentOf = [](const auto &self, const View &v, const LayerState &s,
                             int depth) -> QRectF {
        QRectF extent = s.bounds;
        if (s.masksToBounds || depth >= kMaxExtentDepth)
            return extent;
        for (const auto &subview : v.subviews()) {
            const LayerState &sub = subview->presentationLayer();
            if (sub.hidden)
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
QRegion ViewRenderer::opaqueCover(const View &view, const LayerState &state, int depth)
{
    if (!state.maskPath.isEmpty() || view.maskView())
        return {};
    const auto inner = [](const QRectF &r) {
        return QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                     QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    };
    QRegion cover;
    if (state.backgroundColor.isValid() && state.backgroundColor.alpha() == 255) {
        const qreal inset = state.cornerRadius * (1 - M_SQRT1_2); // inside the rounded corners
        cover = inner(state.bounds.adjusted(inset, inset, -inset, -inset));
    }
    if (depth >= kMaxExtentDepth)
        return cover;
    for (const auto &subview : view.subviews()) {
        const LayerState &sub = subview->presentationLayer();
        const QTransform toSuper = sub.toSuperview();
        if (sub.hidden || sub.alpha < 1 || toSuper.type() > QTransform::TxTranslate
            || toSuper.dx() != std::round(toSuper.dx()) || toSuper.dy() != std::round(toSuper.dy()))
            continue;
        QRegion part = opaqueCover(*subview, sub, depth + 1).translated(int(toSuper.dx()), int(toSuper.dy()));
        if (state.masksToBounds)
            part &= inner(state.bounds);
        cover |= part;
    }
    return cover;
}

} // namespace ui
