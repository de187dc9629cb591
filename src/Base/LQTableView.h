#pragma once

#include "LQTableViewDelegate.h"
#include "TableView.h"

// A table view that also hands its touches to a touch delegate (a screen
// that closes its keyboard or panel on any touch of the list).
class LQTableView : public ui::TableView
{
public:
    using TableView::TableView;

    // Not owned; the owner clears it before it goes.
    LQTableViewDelegate *touchDelegate = nullptr;

protected:
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesMoved(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesEnded(const ui::TouchSet &touches, const ui::Event &event) override;
    void touchesCancelled(const ui::TouchSet &touches, const ui::Event &event) override;
};
