/*
 * Keeps an on/off state and paints it as a pill-shaped track with a round thumb. The constructor
 * and setFrame take only the position from a frame, so the size stays kSize.
 */
#include "Switch.h"

#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kThumbInset = 2;
const QColor kOffTrack(0xE5, 0xE5, 0xEA);
const QColor kThumbShadow(0, 0, 0, 50);
} // namespace

Switch::Switch(const QRectF &frame)
    : Control(QRectF(frame.topLeft(), kSize))
{
}

void Switch::setFrame(const QRectF &frame)
{
    // The size is fixed, as on the platform.
    Control::setFrame(QRectF(frame.topLeft(), kSize));
}

// Changes the state silently: ValueChanged is sent only from endTracking.
void Switch::setOn(bool on)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const QColor &color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch &, bool inside)
{
    if (!inside)
        return;
    // The state flips before the action goes out, so that handlers read the new value from isOn().
    m_on = !m_on;
    setNeedsDisplay();
    sendActionsForControlEvents(ValueChanged);
}

void Switch::draw(QPainter &painter, const QRectF &rect)
{
    const qreal radius = rect.height() / 2;
    painter.save();
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? m_onTint : kOffTrack);
    painter.drawRoundedRect(rect, radius, radius);
    const qreal d = rect.height() - 2 * kThumbInset;
    // In a track of 51 x 31 the thumb is 27 wide and starts at x = 2 when off and at x = 22 when
    // on.
    const qreal x = m_on ? rect.right() - kThumbInset - d : rect.left() + kThumbInset;
    const QRectF thumb(x, rect.top() + kThumbInset, d, d);
    painter.setBrush(kThumbShadow);
    painter.drawEllipse(thumb.translated(0, 1));
    painter.setBrush(m_thumbTint);
    painter.drawEllipse(thumb);
    painter.restore();
}

} // namespace ui
