#pragma once

#include "LQBaseSettingTableViewController.h"

#include <vector>

namespace ui
{
class Button;
class TableView;
} // namespace ui
class LQLeftFunctionTableHeaderView;

// The left drawer: the user's header, the menu and the settings and
// recharge buttons. Each item opens its screen on the current tab and
// closes the drawer; in review mode only missions, the user number and
// customer service are listed.
class LQLeftSliderMainViewController : public LQBaseSettingTableViewController
{
public:
    static constexpr qreal kBottomButtonHeight = 40;
    static constexpr qreal kBottomButtonWidth = 80;
    static constexpr qreal kRechargeRightInset = 85;

    LQLeftSliderMainViewController();
    ~LQLeftSliderMainViewController() override;

    LQLeftFunctionTableHeaderView *headerView();
    // The menu's rows, in order.
    const std::vector<LQCustomSettingItem::Ptr> &items();
    bool isInAppStoreReview() const { return m_isInAppStoreReview; }
    ui::Button *settingButton() const { return m_settingButton.get(); }
    ui::Button *rechargeButton() const { return m_rechargeButton.get(); }

    // Opens a screen from the menu on the current tab and closes the drawer.
    void pushVC(std::shared_ptr<ui::ViewController> controller);

protected:
    void viewDidLoad() override;
    std::shared_ptr<LQCustomSettingCell> settingCell(
        ui::TableView &table, int style, const QColor &bgColor) override;

private:
    void setGroups();
    void initBottomButton();
    std::shared_ptr<ui::Button> makeBottomButton(
        const QString &title, const QString &image, qreal x);
    void refreshHeader();
    void copyUserNumber();
    void closeDrawer();
    void pushSettings();
    void pushRecharge();
    void pushWebPage(const QString &address);

    std::shared_ptr<LQLeftFunctionTableHeaderView> m_headerView;
    std::shared_ptr<ui::Button> m_settingButton;
    std::shared_ptr<ui::Button> m_rechargeButton;
    bool m_isInAppStoreReview = false;
};
