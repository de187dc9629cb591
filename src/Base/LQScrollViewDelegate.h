#pragma once

#include "Event.h"

class LQScrollView;

// Told of the touches an LQScrollView sees, after the scroll view handled
// them. Every operation is optional.
class LQScrollViewDelegate
{
public:
    virtual ~LQScrollViewDelegate() = default;
    virtual void scrollViewTouchesBegan(LQScrollView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void scrollViewTouchesMoved(LQScrollView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void scrollViewTouchesEnded(LQScrollView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void scrollViewTouchesCancelled(LQScrollView &, const ui::TouchSet &, const ui::Event &)
    {
    }
};
