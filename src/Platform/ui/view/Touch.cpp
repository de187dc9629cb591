/*
 * Filters an event's touches by view and converts a touch's window points into a view's
 * coordinates when asked, so a view that moves during a touch gets positions by its present place.
 */
#include "Touch.h"

#include "View.h"
#include "Window.h"

#include <algorithm>

namespace ui
{

TouchSet Event::touchesForView(const View *view) const
{
    TouchSet result;
    std::copy_if(allTouches.begin(), allTouches.end(), std::back_inserter(result),
        [view](const auto &touch) { return touch->view() == view; });
    return result;
}

// Both locations start equal, so a new touch shows no movement.
Touch::Touch(int identifier, Window *window, const QPointF &windowPoint, qint64 timestampMs)
    : m_identifier(identifier)
    , m_window(window)
    , m_location(windowPoint)
    , m_previousLocation(windowPoint)
    , m_timestampMs(timestampMs)
{
}

QPointF Touch::convert(const QPointF &windowPoint, const View *view) const
{
    if (!view || !m_window)
        return windowPoint;
    return view->convertPointFrom(windowPoint, m_window);
}

QPointF Touch::locationInView(const View *view) const
{
    return convert(m_location, view);
}

QPointF Touch::previousLocationInView(const View *view) const
{
    return convert(m_previousLocation, view);
}

} // namespace ui
