#include "RowBands.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{

// The spans Qt still blends on this thread in one call: a row of a plain
// drawing is one span, but an antialiased edge between pixels splits it into
// up to three (edge, inside, edge).
constexpr int kUnthreadedSpans = 95;
constexpr int kEdgedSpansPerRow = 3;

bool onWholePixel(qreal v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

bool near(qreal a, qreal b)
{
    // A resampling by a hair costs a whole scaled blend and changes nothing one sees.
    return std::abs(a - b) <= RowBands::kOwnPixelsSlack;
}

// Calls draw once per band of whole device rows across the device rectangle
// the drawing covers, or once when no band is needed.
template <class Draw> void inBands(QPainter &painter, const QRectF &deviceRect, Draw &&draw)
{
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const qreal top = std::floor(deviceRect.top() * dpr);
    const qreal bottom = std::ceil(deviceRect.bottom() * dpr);
    const bool edged = painter.testRenderHint(QPainter::Antialiasing)
        && !(onWholePixel(deviceRect.left() * dpr) && onWholePixel(deviceRect.right() * dpr)
            && onWholePixel(deviceRect.top() * dpr) && onWholePixel(deviceRect.bottom() * dpr));
    const int unthreadedRows = edged ? kUnthreadedSpans / kEdgedSpansPerRow - 1 : kUnthreadedSpans;
    const int bandRows = std::min(RowBands::kRows, unthreadedRows);
    if (bottom - top <= unthreadedRows || t.type() > QTransform::TxScale || dpr <= 0) {
        draw();
        return;
    }
    const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    const qreal left = std::floor(std::max(deviceRect.left(), device.left()));
    const qreal right = std::ceil(std::min(deviceRect.right(), device.right()));
    for (qreal row = std::max(top, 0.0); row < bottom && row < device.bottom() * dpr;
         row += bandRows) {
        painter.save();
        painter.resetTransform(); // the clip in device units, whole rows
        painter.setClipRect(
            QRectF(left, row / dpr, right - left, bandRows / dpr), Qt::IntersectClip);
        painter.setTransform(t);
        draw();
        painter.restore();
    }
}

bool blendsOpaque(const QPainter &painter, const QColor &color)
{
    return color.alpha() == 255 && painter.opacity() >= 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace

void RowBands::fillRect(QPainter &painter, const QRectF &rect, const QColor &color)
{
    // An opaque fill is a plain memory fill, which Qt never threads.
    if (blendsOpaque(painter, color)) {
        painter.fillRect(rect, color);
        return;
    }
    inBands(painter, painter.transform().mapRect(rect), [&] { painter.fillRect(rect, color); });
}

void RowBands::drawImage(
    QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    const QRectF from = source.isEmpty() ? QRectF(image.rect()) : source;
    const QTransform t = painter.transform();
    const QRectF deviceRect = t.mapRect(target);
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRectF pixels(deviceRect.topLeft() * dpr, deviceRect.size() * dpr);
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && dpr > 0
        && image.devicePixelRatio() == 1 && from == from.toRect()
        && near(pixels.width(), from.width()) && near(pixels.height(), from.height())
        && near(pixels.left(), std::round(pixels.left()))
        && near(pixels.top(), std::round(pixels.top()))) {
        const QPointF at(std::round(pixels.left()), std::round(pixels.top()));
        painter.save();
        painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr)); // in device pixels
        inBands(painter, QRectF(at / dpr, from.size() / dpr),
            [&] { painter.drawImage(at, image, from); });
        painter.restore();
        return;
    }
    inBands(painter, deviceRect, [&] { painter.drawImage(target, image, from); });
}

void RowBands::drawDeviceImage(
    QPainter &painter, const QPointF &devicePosition, const QImage &image)
{
    // The transform alone is put back: a whole saved state costs more than a small picture's blend.
    const QTransform transform = painter.transform();
    painter.resetTransform();
    const QRectF target(devicePosition, image.deviceIndependentSize());
    inBands(painter, target, [&] { painter.drawImage(devicePosition, image); });
    painter.setTransform(transform);
}

} // namespace ui
