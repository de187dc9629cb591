/*
 * Lays a progress ring over the whole button and turns off its touches, so taps reach the button
 * itself.
 */
#include "LQLiveActivityProgressButton.h"

#include "LQActivityRingView.h"

LQLiveActivityProgressButton::LQLiveActivityProgressButton(
    const QRectF &frame, qreal progressLineWidth)
    : ui::Button(frame)
{
    m_ring
        = std::make_shared<LQActivityRingView>(QRectF(QPointF(), frame.size()), progressLineWidth);
    m_ring->setUserInteractionEnabled(false);
    addSubview(m_ring);
}
