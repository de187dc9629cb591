#pragma once

#include "GestureRecognizer.h"
#include "RunLoop.h"

namespace ui
{

// Begins once a finger has stayed down, nearly still, for the minimum
// duration; then reports moves and ends when the finger lifts.
class LongPressGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;

    qint64 minimumPressDurationMs() const { return m_minimumMs; }
    void setMinimumPressDurationMs(qint64 ms) { m_minimumMs = ms; }
    qreal allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(qreal points) { m_allowableMovement = points; }

protected:
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void reset() override;

private:
    qint64 m_minimumMs = 500;
    qreal m_allowableMovement = 10;
    QPointF m_start;
    platform::TimerHandle m_timer;
};

} // namespace ui
