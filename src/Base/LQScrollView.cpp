/*
 * Passes each of the four touch phases to the base scroll view first and then, if touchDelegate is
 * set, to the delegate with the same touches and event. The pointer is read after the base call,
 * so a delegate cleared during that call is not called.
 */
#include "LQScrollView.h"

void LQScrollView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    ScrollView::touchesBegan(touches, event);
    if (touchDelegate)
        touchDelegate->scrollViewTouchesBegan(*this, touches, event);
}

void LQScrollView::touchesMoved(const ui::TouchSet &touches, const ui::Event &event)
{
    ScrollView::touchesMoved(touches, event);
    if (touchDelegate)
        touchDelegate->scrollViewTouchesMoved(*this, touches, event);
}

void LQScrollView::touchesEnded(const ui::TouchSet &touches, const ui::Event &event)
{
    ScrollView::touchesEnded(touches, event);
    if (touchDelegate)
        touchDelegate->scrollViewTouchesEnded(*this, touches, event);
}

void LQScrollView::touchesCancelled(const ui::TouchSet &touches, const ui::Event &event)
{
    ScrollView::touchesCancelled(touches, event);
    if (touchDelegate)
        touchDelegate->scrollViewTouchesCancelled(*this, touches, event);
}
