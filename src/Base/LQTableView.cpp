/*
 * Runs the table view's own handling of each touch phase first and then reports that phase to
 * touchDelegate, if one is set, passing itself along with the same touches and event.
 */
#include "LQTableView.h"

void LQTableView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    TableView::touchesBegan(touches, event);
    // Tested after the base call, so a delegate cleared during that handling is not called.
    if (touchDelegate)
        touchDelegate->tableViewTouchesBegan(*this, touches, event);
}

void LQTableView::touchesMoved(const ui::TouchSet &touches, const ui::Event &event)
{
    TableView::touchesMoved(touches, event);
    if (touchDelegate)
        touchDelegate->tableViewTouchesMoved(*this, touches, event);
}

void LQTableView::touchesEnded(const ui::TouchSet &touches, const ui::Event &event)
{
    TableView::touchesEnded(touches, event);
    if (touchDelegate)
        touchDelegate->tableViewTouchesEnded(*this, touches, event);
}

void LQTableView::touchesCancelled(const ui::TouchSet &touches, const ui::Event &event)
{
    TableView::touchesCancelled(touches, event);
    if (touchDelegate)
        touchDelegate->tableViewTouchesCancelled(*this, touches, event);
}
