#pragma once

#include "LQScrollViewDelegate.h"
#include "ScrollView.h"

// A scroll view that also hands its touches to a touch delegate (a screen
// that closes its keyboard or panel on any touch of the list).
class LQScrollView : public ui::ScrollView
{
public:
    using ScrollView::ScrollView;

    // Not owned; the owner clears it before it goes.
    LQScrollViewDelegate *touchDelegate = nullptr;

protected:
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesMoved(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesEnded(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesCancelled(const ui::TouchSet &touches, const ui::Event &event) override;
};
