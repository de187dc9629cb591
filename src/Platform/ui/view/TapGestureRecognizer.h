#pragma once

#include "GestureRecognizer.h"
#include "RunLoop.h"

namespace ui
{

// Recognises when the fingers lift for the required tap count, each tap
// staying near where it began and following the last within a short time.
class TapGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = std::max(1, taps); }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = std::max(1, touches); }

protected:
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void reset() override;

private:
    int m_tapsRequired = 1;
    int m_touchesRequired = 1;
    int m_tapsDone = 0;
    int m_maxTouches = 0;
    QPointF m_start;
    platform::TimerHandle m_nextTapTimer;
};

} // namespace ui
