#pragma once

#include "Event.h"

class LQTableView;

// Told of the touches an LQTableView sees, after the table view handled
// them. Every operation is optional.
class LQTableViewDelegate
{
public:
    virtual ~LQTableViewDelegate() = default;
    virtual void tableViewTouchesBegan(LQTableView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void tableViewTouchesMoved(LQTableView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void tableViewTouchesEnded(LQTableView &, const ui::TouchSet &, const ui::Event &) { }
    virtual void tableViewTouchesCancelled(LQTableView &, const ui::TouchSet &, const ui::Event &)
    {
    }
};
