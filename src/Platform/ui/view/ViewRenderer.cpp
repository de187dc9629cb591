#include "ViewRenderer.h"

#include "Blur.h"
#include "View.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <optional>

namespace ui {

namespace {

constexpr int kMaxExtentDepth = 4;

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

void ViewRenderer::paint(QPainter &painter, View &view, const LayerState &state, bool withShadow)
{
    painter.save();
    if (!state.maskPath.isEmpty())
        painter.setClipPath(state.maskPath, Qt::IntersectClip);
    if (withShadow && state.shadowOpacity > 0 && state.shadowColor.alpha() > 0)
        paintShadow(painter, view, state);
    paintContent(painter, view, state);
    painter.restore();
}

void ViewRenderer::paintContent(QPainter &painter, View &view, const LayerState &state)
{
    const QPainterPath shape = roundedBounds(state.bounds, state.cornerRadius);
    if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0)
        painter.fillPath(shape, state.backgroundColor);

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

// The shadow follows the shadow path, the rounded bounds when there is a
// background, or else the alpha of whatever the view draws.
void ViewRenderer::paintShadow(QPainter &painter, View &view, const LayerState &state)
{
    const qreal margin = state.shadowRadius * 2 + 1;
    const QRectF extent = (state.shadowPath.isEmpty() ? visualExtent(view, state)
                                                      : state.shadowPath.boundingRect())
                              .translated(state.shadowOffset)
                              .adjusted(-margin, -margin, margin, margin);
    auto off = Offscreen::begin(painter, extent);
    if (!off)
        return;
    QImage image = off->image;
    {
        QPainter inner(&image);
        preparePainter(inner, *off);
        inner.translate(state.shadowOffset);
        if (!state.shadowPath.isEmpty()) {
            inner.fillPath(state.shadowPath, Qt::black);
        } else if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0) {
            inner.fillPath(roundedBounds(state.bounds, state.cornerRadius), Qt::black);
        } else {
            paintContent(inner, view, state);
        }
        inner.resetTransform();
        inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
        inner.fillRect(image.rect(), state.shadowColor);
    }
    const qreal scale = transformScale(painter.transform()) * image.devicePixelRatio();
    Blur::apply(image, state.shadowRadius * scale);
    image.setDevicePixelRatio(off->image.devicePixelRatio());
    off->image = image;
    off->drawInto(painter, state.shadowOpacity);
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

} // namespace ui
