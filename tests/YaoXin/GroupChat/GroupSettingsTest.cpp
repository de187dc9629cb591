// The group settings screen: its sections, rows, header and members grid.
#include "GroupChatTestSupport.h"

#include "CollectionViewFlowLayout.h"
#include "LQGroupMuteTableViewCell.h"
#include "LQGroupSettingFooterView.h"
#include "LQGroupSettingGroupNameTableViewCell.h"
#include "LQGroupSettingTableUsersTableViewCell.h"
#include "LQGroupSettingsTableHeaderView.h"
#include "LQGroupSettingsViewController.h"
#include "LQGroupUsersCollectionView.h"
#include "LQNameLevelView.h"
#include "Label.h"
#include "NavigationController.h"

using namespace groupchattest;

namespace
{

class GroupSettingsTest : public GroupChatTest
{
protected:
    void SetUp() override
    {
        GroupChatTest::SetUp();
        cachePicture(LQGroupSettingsTableHeaderView::kSampleHeadKey, QColor(0x66, 0x99, 0xCC),
            QStringLiteral("群"));
        screen = std::make_shared<LQGroupSettingsViewController>();
        auto nav = std::make_shared<ui::NavigationController>(screen);
        // As under the group chat, whose screens make the bar opaque.
        nav->navigationBar().setTranslucent(false);
        root->presentViewController(nav, false);
        settle();
    }
    ui::TableView &table() const { return *screen->settingsTableView(); }
    template <class Cell> Cell *cellAt(int section)
    {
        return dynamic_cast<Cell *>(
            table().cellForRowAtIndexPath(ui::IndexPath { section, 0 }).get());
    }
    std::shared_ptr<LQGroupSettingsViewController> screen;
};

TEST_F(GroupSettingsTest, AManagerSeesThreeRowsUnderTheHeader)
{
    EXPECT_TRUE(screen->isGroupManager);
    ASSERT_EQ(table().numberOfSections(), 3);
    EXPECT_TRUE(cellAt<LQGroupSettingTableUsersTableViewCell>(0));
    EXPECT_TRUE(cellAt<LQGroupSettingGroupNameTableViewCell>(1));
    EXPECT_TRUE(cellAt<LQGroupMuteTableViewCell>(2));
    const qreal heights[] = { 200, 70, 70 };
    for (int section = 0; section < 3; ++section) {
        EXPECT_EQ(table().rectForRowAtIndexPath({ section, 0 }).height(), heights[section]);
        EXPECT_EQ(table().rectForHeaderInSection(section).height(), 10) << section;
    }
    EXPECT_EQ(screen->settingTableHeaderView()->frame(), QRectF(0, 0, 375, 140));
    EXPECT_EQ(screen->settingTableFooterView()->frame(), QRectF(0, 0, 375, 100));
    EXPECT_EQ(screen->settingTableHeaderView()->nameLevelView().nameLabel()->text(),
        LQGroupSettingsTableHeaderView::kSampleNickname);
    EXPECT_EQ(screen->settingTableFooterView()->quitGroupBtn().title(), QStringLiteral("退出该群"));
    snap(*window, "group-settings");

    tapView(*cellAt<LQGroupSettingGroupNameTableViewCell>(1));
    settle();
    EXPECT_FALSE(table().indexPathForSelectedRow()) << "a tap only flashes the row";

    screen->isGroupManager = false;
    table().reloadData();
    EXPECT_EQ(table().numberOfSections(), 2);
}

TEST_F(GroupSettingsTest, MembersGridHasSevenSquareItemsToARow)
{
    auto *users = cellAt<LQGroupSettingTableUsersTableViewCell>(0);
    ASSERT_TRUE(users);
    auto *layout
        = dynamic_cast<ui::CollectionViewFlowLayout *>(&users->usersView().collectionViewLayout());
    ASSERT_TRUE(layout);
    EXPECT_NEAR(layout->itemSize().width(), 46.571, 0.001);
    EXPECT_EQ(layout->itemSize().width(), layout->itemSize().height());
    EXPECT_EQ(layout->minimumLineSpacing(), 1);
    EXPECT_EQ(layout->minimumInteritemSpacing(), 1);
}

} // namespace
