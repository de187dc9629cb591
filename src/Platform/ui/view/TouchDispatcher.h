#pragma once

#include "Event.h"
#include "Touch.h"

#include <QPointF>

#include <map>
#include <memory>

namespace ui
{

class Window;

// Turns finger downs, moves and ups into touches of one window: the view
// under a new finger (hit test) keeps the touch; recognisers on that view
// and its ancestors see each phase first, then the view, unless a
// recogniser has taken the touch over.
class TouchDispatcher
{
public:
    explicit TouchDispatcher(Window &window)
        : m_window(window)
    {
    }

    void touchDown(int identifier, const QPointF &windowPoint);
    void touchMove(int identifier, const QPointF &windowPoint);
    void touchUp(int identifier, const QPointF &windowPoint);
    void touchCancel(int identifier);
    void cancelAll();
    int activeTouchCount() const { return int(m_touches.size()); }

private:
    Event makeEvent() const;
    std::shared_ptr<Touch> find(int identifier) const;
    void moveTo(Touch &touch, const QPointF &windowPoint, Touch::Phase phase);
    void finish(const std::shared_ptr<Touch> &touch, bool cancelled);

    Window &m_window;
    std::map<int, std::shared_ptr<Touch>> m_touches;
    qint64 m_lastTapEndMs = -1;
    QPointF m_lastTapPoint;
    int m_lastTapCount = 0;
};

} // namespace ui
