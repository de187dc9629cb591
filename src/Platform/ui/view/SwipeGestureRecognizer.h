/*
 * Keeps the set of allowed directions and the start of the current stroke, against which each
 * later move is measured.
 */
#pragma once

#include "GestureRecognizer.h"

namespace ui
{

// Recognises a quick stroke in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer
{
public:
    // Bits, so that setDirection can take several at once, as Right | Left = 3.
    enum Direction : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
    using GestureRecognizer::GestureRecognizer;

    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction; }

protected:
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;

private:
    unsigned m_direction = Right;
    QPointF m_start;
    qint64 m_startMs = 0;
};

} // namespace ui
