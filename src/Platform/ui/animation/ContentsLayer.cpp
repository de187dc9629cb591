/*
 * Draws an image placed by a gravity, preferring copies already scaled to the device's pixels. An
 * animated image, while one is set, is drawn in place of the model's without changing it, so
 * clearing it brings the model's back. The scaled copies are found by image and pixel size, which
 * lets a repeating sequence reuse its frames.
 */
#include "ContentsLayer.h"

#include "RowBands.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
constexpr size_t kScaledFrames = 64; // an image sequence of this many frames stays scaled
} // namespace

void ContentsLayer::setContents(const QImage &image)
{
    m_contents = image;
    m_scaled.clear();
    setNeedsDisplay();
}

void ContentsLayer::setContentsGravity(Gravity gravity)
{
    m_gravity = gravity;
    setNeedsDisplay();
}

void ContentsLayer::draw(QPainter &painter, const QRectF &rect)
{
    const QImage image = drawnContents();
    if (image.isNull())
        return;
    const QSizeF size = image.deviceIndependentSize();
    QRectF target = rect;
    switch (m_gravity) {
    case Gravity::Resize:
        break;
    case Gravity::ResizeAspect:
    case Gravity::ResizeAspectFill: {
        // A 200x100 image in a 100x100 rect becomes 100x50 with ResizeAspect and 200x100 with
        // ResizeAspectFill.
        const QSizeF scaled = size.scaled(rect.size(),
            m_gravity == Gravity::ResizeAspect ? Qt::KeepAspectRatio
                                               : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(), scaled);
        target.moveCenter(rect.center());
        break;
    }
    case Gravity::Center:
        target = QRectF(QPointF(), size);
        target.moveCenter(rect.center());
        break;
    }
    painter.save();
    // ResizeAspectFill and Center can reach past the rect; the clip cuts off what spills over.
    painter.setClipRect(rect, Qt::IntersectClip);
    const QTransform t = painter.transform();
    // Only moves and positive scales map the target to an upright pixel rectangle; turned or
    // mirrored painters take the plain drawImage below.
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        const qreal dpr = painter.device()->devicePixelRatioF();
        const QRectF onDevice = t.mapRect(target);
        // The edges are rounded, not the size: 10.4 to 20.6 covers pixels 10 to 21, so the width
        // is 11.
        const QPointF topLeft(std::round(onDevice.left() * dpr), std::round(onDevice.top() * dpr));
        const QPointF bottomRight(
            std::round(onDevice.right() * dpr), std::round(onDevice.bottom() * dpr));
        const QSize pixels = QRectF(topLeft, bottomRight).size().toSize();
        if (!pixels.isEmpty()) {
            // Tall pictures in bands: Qt would hand them to its thread pool and wait.
            RowBands::drawDeviceImage(painter, topLeft / dpr, scaled(image, pixels, dpr));
        }
    } else {
        painter.drawImage(target, image);
    }
    painter.restore();
}

// The reference points into the cache, so use it before the next call, which may reorder or evict
// entries.
const QImage &ContentsLayer::scaled(const QImage &image, const QSize &pixels, qreal dpr)
{
    const auto hit = std::find_if(m_scaled.begin(), m_scaled.end(),
        [&](const Scaled &s) { return s.cacheKey == image.cacheKey() && s.pixels == pixels; });
    if (hit != m_scaled.end()) {
        // Moves the hit to the front and keeps the order of the rest, so the back stays the least
        // recently used.
        if (hit != m_scaled.begin())
            std::rotate(m_scaled.begin(), hit, hit + 1);
    } else {
        QImage made = image.size() == pixels
            ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_scaled.push_front({ image.cacheKey(), pixels, std::move(made) });
        if (m_scaled.size() > kScaledFrames)
            m_scaled.pop_back();
    }
    // The ratio is not part of the lookup, so a reused copy must be given the one for this draw.
    m_scaled.front().image.setDevicePixelRatio(dpr);
    return m_scaled.front().image;
}

std::optional<AnimationValue> ContentsLayer::modelValue(const QString &keyPath) const
{
    if (keyPath == u"contents")
        return m_contents;
    return std::nullopt;
}

void ContentsLayer::setPresentationValue(const QString &keyPath, const AnimationValue &value)
{
    if (keyPath != u"contents")
        return;
    // A value that is not an image falls back to the model's.
    m_presented = animationvalue::get<QImage>(value, m_contents);
    setNeedsDisplay();
}

void ContentsLayer::clearPresentationValues()
{
    if (!m_presented)
        return;
    m_presented.reset();
    setNeedsDisplay();
}

} // namespace ui
