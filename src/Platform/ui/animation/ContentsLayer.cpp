#include "ContentsLayer.h"

#include <QPainter>

namespace ui {

void ContentsLayer::setContents(const QImage &image)
{
    m_contents = image;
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
        const QSizeF scaled = size.scaled(rect.size(), m_gravity == Gravity::ResizeAspect
                                                           ? Qt::KeepAspectRatio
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
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(target, image);
    painter.restore();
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
