#pragma once

#include "LQBaseViewController.h"
#include "LQLeftMenuItem.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <vector>

namespace ui {
class Button;
class TableView;
} // namespace ui
class LQLeftFunctionTableHeaderView;

// The left drawer: the user's header, the menu and the settings and
// recharge buttons. Each item opens its screen on the current tab and
// closes the drawer; in review mode only missions, the user number and
// customer service are listed.
class LQLeftSliderMainViewController : public LQBaseViewController,
                                       private ui::TableViewDataSource,
                                       private ui::TableViewDelegate {
public:
    static constexpr qreal kBottomButtonHeight = 40;
    static constexpr qreal kBottomButtonWidth = 80;
    static constexpr qreal kRechargeRightInset = 85;

    LQLeftSliderMainViewController();
    ~LQLeftSliderMainViewController() override;

    LQLeftFunctionTableHeaderView *headerView();
    ui::TableView *tableView() const { return m_table.get(); }
    const std::vector<LQLeftMenuItem> &items() const { return m_items; }
    bool isInAppStoreReview() const { return m_isInAppStoreReview; }
    ui::Button *settingButton() const { return m_settingButton.get(); }
    ui::Button *rechargeButton() const { return m_rechargeButton.get(); }

    // Opens a screen from the menu on the current tab and closes the drawer.
    void pushVC(std::shared_ptr<ui::ViewController> controller);

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(ui::TableView &, int) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;

    void setGroups();
    void initBottomButton();
    std::shared_ptr<ui::Button> makeBottomButton(const QString &title, const QString &image, qreal x);
    void refreshHeader();
    void copyUserNumber();
    void closeDrawer();
    // Menu targets that other parts of the client have not built yet.
    void notYetBuilt(const QString &title);
    void pushWebPage(const QString &address);

    std::shared_ptr<LQLeftFunctionTableHeaderView> m_headerView;
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::Button> m_settingButton;
    std::shared_ptr<ui::Button> m_rechargeButton;
    std::vector<LQLeftMenuItem> m_items;
    bool m_isInAppStoreReview = false;
};
