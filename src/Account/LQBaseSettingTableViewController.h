#pragma once

#include "LQBaseViewController.h"
#include "LQCustomSettingGroup.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <vector>

namespace ui
{
class TableView;
}
class LQCustomSettingCell;

// A screen of settings rows described by data: a subclass calls this view
// loading first, fills allGroups() and reacts in the items' callbacks; after
// changing items later it reloads tableView().
class LQBaseSettingTableViewController : public LQBaseViewController,
                                         private ui::TableViewDataSource,
                                         private ui::TableViewDelegate
{
public:
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kSectionFontSize = 15;

    LQBaseSettingTableViewController();
    ~LQBaseSettingTableViewController() override;

    std::vector<LQCustomSettingGroup::Ptr> &allGroups() { return m_allGroups; }
    ui::TableView *tableView();

protected:
    void viewDidLoad() override;
    // The row's cell; a screen with its own row look answers a subclass of
    // the settings cell (the drawer's menu).
    virtual std::shared_ptr<LQCustomSettingCell> settingCell(
        ui::TableView &table, int style, const QColor &bgColor);

private:
    int numberOfSectionsInTableView(ui::TableView &) override;
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForHeaderInSection(ui::TableView &, int section) override;
    qreal heightForFooterInSection(ui::TableView &, int section) override;
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int section) override;
    ui::View::Ptr viewForFooterInSection(ui::TableView &, int section) override;
    void didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override;

    const LQCustomSettingGroup *group(int section) const;
    LQCustomSettingItem::Ptr item(const ui::IndexPath &path) const;

    std::vector<LQCustomSettingGroup::Ptr> m_allGroups;
    std::shared_ptr<ui::TableView> m_tableView;
};
