/*
 * Scales by the distance between two fingers, measured afresh on each move against a start
 * distance. That distance is set when the second finger lands, and zero means no pinch is under
 * way.
 */
#include "PinchGestureRecognizer.h"

#include "Touch.h"

#include <QLineF>

#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kStartScaleChange = 0.05;
}

qreal PinchGestureRecognizer::distance() const
{
    const auto &touches = trackedTouches();
    if (touches.size() < 2)
        return 0;
    return QLineF(touches[0]->windowLocation(), touches[1]->windowLocation()).length();
}

// Rebases the start distance: started at 100 and now at scale 2, setting 1 makes it 200, so
// fingers 300 apart then give 1.5.
void PinchGestureRecognizer::setScale(qreal scale)
{
    // Later moves scale from the given value.
    if (m_scale > 0)
        m_startDistance = m_startDistance * m_scale / scale;
    m_scale = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet &, const Event &)
{
    // A third finger fails a pinch not yet begun and ends one that has.
    if (numberOfTouches() == 2)
        m_startDistance = distance();
    else if (numberOfTouches() > 2)
        setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PinchGestureRecognizer::touchesMoved(const TouchSet &, const Event &)
{
    if (numberOfTouches() != 2 || m_startDistance <= 0)
        return;
    m_scale = distance() / m_startDistance;
    if (state() == State::Possible) {
        // From a start of 200, a distance of 212 begins the pinch and 205 does not.
        if (std::abs(m_scale - 1) >= kStartScaleChange)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet &, const Event &)
{
    if (numberOfTouches() == 2 && state() != State::Possible)
        setState(State::Ended);
    else if (state() == State::Possible && numberOfTouches() <= 1)
        setState(State::Failed);
}

void PinchGestureRecognizer::reset()
{
    m_startDistance = 0;
    m_scale = 1;
}

} // namespace ui
