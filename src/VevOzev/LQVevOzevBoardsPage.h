#pragma once

#include "View.h"

namespace ui
{
class ScrollView;
}

// The rankings page beside the rooms home's lists. The home knows it only
// through this: it reloads it after a tap on its title and hands the
// status-bar scroll-to-top to the board table on show. App gives the home one.
class LQVevOzevBoardsPage : public ui::View
{
public:
    using ui::View::View;

    // Back to the first board, reloaded from its first page.
    virtual void reloadData() = 0;
    // 1 while the charm board was chosen last (its table answers the
    // status-bar tap), otherwise the rich board's table does.
    virtual int selectedIndex() const = 0;
    virtual ui::ScrollView &tableView() const = 0;
    virtual ui::ScrollView &richMenTableView() const = 0;
};
