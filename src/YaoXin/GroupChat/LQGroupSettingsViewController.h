#pragma once

#include "TableView.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "ViewController.h"

class LQGroupSettingFooterView;
class LQGroupSettingsTableHeaderView;

// One group's settings: a grouped list under a header (a member's head
// picture and name), with the members row, the group-name row and, for a
// manager, the mute row; the quit button below. Sample data: the group has
// no service behind it yet.
class LQGroupSettingsViewController : public ui::ViewController,
                                      private ui::TableViewDataSource,
                                      private ui::TableViewDelegate
{
public:
    static constexpr qreal kHeaderHeight = 140;
    static constexpr qreal kFooterHeight = 100;
    static constexpr qreal kSectionGap = 10;
    static constexpr qreal kSectionViewHeight = 50;
    static inline const QString kUserCell = QStringLiteral("userCell");
    static inline const QString kNameCell = QStringLiteral("nameCell");
    static inline const QString kMuteCell = QStringLiteral("muteCell");

    ui::TableView *settingsTableView() const { return m_settingsTableView.get(); }
    bool isGroupManager = false;
    LQGroupSettingsTableHeaderView *settingTableHeaderView() const
    {
        return m_settingTableHeaderView.get();
    }
    LQGroupSettingFooterView *settingTableFooterView() const
    {
        return m_settingTableFooterView.get();
    }

    using ui::ViewController::view;

protected:
    void viewDidLoad() override;

private:
    void initTableView();
    int numberOfSectionsInTableView(ui::TableView &) override { return isGroupManager ? 3 : 2; }
    int numberOfRowsInSection(ui::TableView &, int) override { return 1; }
    qreal heightForHeaderInSection(ui::TableView &, int) override { return kSectionGap; }
    ui::View::Ptr viewForHeaderInSection(ui::TableView &, int) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    std::shared_ptr<ui::TableView> m_settingsTableView;
    std::shared_ptr<LQGroupSettingsTableHeaderView> m_settingTableHeaderView;
    std::shared_ptr<LQGroupSettingFooterView> m_settingTableFooterView;
};
