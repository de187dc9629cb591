#pragma once

#include "Event.h"

#include <QPointF>

#include <memory>
#include <vector>

namespace ui
{

class GestureRecognizer;
class View;
class Window;

// One finger on the screen, from down to up. The view it began on keeps it
// for its whole life, wherever it moves.
class Touch
{
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Touch(int identifier, Window *window, const QPointF &windowPoint, qint64 timestampMs);

    int identifier() const { return m_identifier; }
    Phase phase() const { return m_phase; }
    qint64 timestampMs() const { return m_timestampMs; }
    int tapCount() const { return m_tapCount; }
    View *view() const { return m_view.lock().get(); }
    Window *window() const { return m_window; }

    // Locations in a view's coordinates; nullptr means the window's.
    QPointF locationInView(const View *view) const;
    QPointF previousLocationInView(const View *view) const;
    QPointF windowLocation() const { return m_location; }

    const std::vector<std::weak_ptr<GestureRecognizer>> &gestureRecognizers() const
    {
        return m_recognizers;
    }

private:
    friend class TouchDispatcher;
    friend class GestureRecognizer;
    QPointF convert(const QPointF &windowPoint, const View *view) const;

    int m_identifier = 0;
    Window *m_window = nullptr;
    Phase m_phase = Phase::Began;
    QPointF m_location;
    QPointF m_previousLocation;
    qint64 m_timestampMs = 0;
    int m_tapCount = 1;
    std::weak_ptr<View> m_view;
    std::vector<std::weak_ptr<GestureRecognizer>> m_recognizers;
    bool m_deliversToView = true;
};

} // namespace ui
