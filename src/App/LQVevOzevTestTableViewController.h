/*
 * Declares a screen that is its own table's data source and delegate; both bases are private, so
 * only the class itself can hand itself to the table in those roles.
 */
#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQVevOzevAnchorModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

namespace ui
{
class TableView;
}

// A developer screen: one page of hot rooms as cards, nothing else. No menu
// leads here; the tour pushes it.
class LQVevOzevTestTableViewController : public LQBaseViewController,
                                         private ui::TableViewDataSource,
                                         private ui::TableViewDelegate
{
public:
    // Every row has this height, so a list of 30 rooms is 30 x 430 = 12900 high.
    static constexpr qreal kRowHeight = 430;

    LQVevOzevTestTableViewController();
    ~LQVevOzevTestTableViewController() override;

    const LQVevOzevAnchorList &dataSource() const { return m_dataSource; }
    // Call only after viewDidLoad, which creates the table; before that the pointer is null.
    ui::TableView &tableView() const { return *m_tableView; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }

    std::shared_ptr<ui::TableView> m_tableView;
    LQVevOzevAnchorList m_dataSource;
    // Its token tells a late room reply whether this controller still exists.
    platform::Guard m_guard;
};
