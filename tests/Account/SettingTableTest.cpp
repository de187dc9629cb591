/*
 * Drives a settings table through its cells and checks what a row looks like and does for its
 * item's type. A test builds items, wraps them in groups and hands them to a small screen class,
 * which feeds them to the table controller once the view has loaded. The fixture puts that screen
 * under a navigation controller in the window and reads cells back through the table view, so most
 * checks cover the controller, the table and the cell together. Two tests skip the table and set
 * items on a cell directly. The items stay shared between test and table, so a tap on the screen
 * can be read back from the item the test still holds.
 */
#include "BaseScreenTestSupport.h"
#include "Button.h"
#include "ImageView.h"
#include "LQBaseSettingTableViewController.h"
#include "LQCustomSettingCell.h"
#include "LQSettingThirdPartyTableViewCell.h"
#include "Label.h"
#include "NavigationController.h"
#include "Switch.h"
#include "TableView.h"

namespace
{

using Accessory = ui::TableViewCell::AccessoryType;
using Item = LQCustomSettingItem;

// Gets test groups into the controller through its own allGroups() list, so the inherited table
// code runs as it is. The groups wait in m_groups because the list is filled during viewDidLoad,
// which runs later than the constructor.
class SettingTableScreen : public LQBaseSettingTableViewController
{
public:
    explicit SettingTableScreen(std::vector<LQCustomSettingGroup::Ptr> groups)
        : m_groups(std::move(groups))
    {
    }

protected:
    void viewDidLoad() override
    {
        // The base goes first, so whatever it leaves in allGroups() is replaced by the test's
        // groups and not added to them.
        LQBaseSettingTableViewController::viewDidLoad();
        allGroups() = m_groups;
    }

private:
    // Copying this vector copies the handles and not the groups, so the table works on the very
    // items the test created.
    std::vector<LQCustomSettingGroup::Ptr> m_groups;
};

// With the default heights of 0 a section gets neither a header nor a footer view. A test that
// wants bands passes heights above 0.
LQCustomSettingGroup::Ptr settingGroupOf(
    std::vector<Item::Ptr> items, qreal header = 0, qreal footer = 0)
{
    auto group = LQCustomSettingGroup::settingGroup();
    group->items = std::move(items);
    group->groupHeaderHeight = header;
    group->groupFooterHeight = footer;
    return group;
}

// Shown here means being a direct child of the cell's content view. A null view, one without a
// parent or one nested deeper counts as not shown, while a hidden flag is not looked at.
bool isShownIn(const ui::TableViewCell &cell, const ui::View *view)
{
    return view && view->superview() == &cell.contentView();
}

// The openType picks the column the account fills. The picture address stays on the local machine,
// so the test depends on no outside server.
std::shared_ptr<LQThirdPartyAccountModel> boundAccount(
    const QString &openType, const QString &nickname)
{
    auto account = std::make_shared<LQThirdPartyAccountModel>();
    account->openType = openType;
    account->nickname = nickname;
    account->facePath = "http://127.0.0.1:1/face.png";
    return account;
}

class SettingTableTest : public basetest::ScreenTest
{
protected:
    // Builds a new screen on each call and makes it the root of the window. The groups have to be
    // complete in the sense of the test by now, or be changed through allGroups() followed by
    // reloadData(), as the reuse test does.
    SettingTableScreen &show(std::vector<LQCustomSettingGroup::Ptr> groups)
    {
        screen = std::make_shared<SettingTableScreen>(std::move(groups));
        nav = std::make_shared<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        advance(600);
        return *screen;
    }
    // Gives null if the table has no cell for that row or if the cell is of another class. Ask
    // again after a reload, since the table may answer with a different cell.
    std::shared_ptr<LQCustomSettingCell> cellAt(int section, int row)
    {
        return std::dynamic_pointer_cast<LQCustomSettingCell>(
            screen->tableView()->cellForRowAtIndexPath({ section, row }));
    }

    std::shared_ptr<SettingTableScreen> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace

// The table lists what each type number must produce. Type 3, for example, needs an arrow, the
// detail text and a highlight, while type 4 has accessory type None because its switch is set as
// the accessory view instead.
TEST_F(SettingTableTest, EachRowTypeSetsItsAccessoryDetailAndExtraView)
{
    struct Case {
        int type;
        Accessory accessory;
        bool switchShown;
        QString detail;
        bool pictureShown;
        bool stripShown;
        bool highlights;
    };
    const Case cases[] = {
        { 0, Accessory::None, false, "", false, false, true },
        { 1, Accessory::DisclosureIndicator, false, "", false, false, true },
        { 2, Accessory::None, false, "右边", false, false, false },
        { 3, Accessory::DisclosureIndicator, false, "右边", false, false, true },
        { 4, Accessory::None, true, "", false, false, false },
        { 5, Accessory::DisclosureIndicator, false, "", true, false, true },
        { 6, Accessory::Checkmark, false, "", false, false, true },
        { 7, Accessory::None, false, "", false, true, true },
    };
    // One cell walks through every type, so each type also undoes the last.
    auto cell
        = std::make_shared<LQCustomSettingCell>(ui::TableViewCell::Style::Value1, "settingID");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto item = Item::itemWithTitle("行", c.type);
        // Every item carries the right-hand text, but only types 2 and 3 may show it. The other
        // rows expect an empty label, so a text left over from the row before would be noticed.
        item->rightShowText = "右边";
        cell->setItem(item);
        EXPECT_EQ(cell->accessoryType(), c.accessory);
        EXPECT_EQ(cell->accessoryView() != nullptr, c.switchShown);
        // The check above proves only that some view is there, so this one makes sure it is the
        // cell's own switch.
        if (c.switchShown) {
            EXPECT_EQ(cell->accessoryView(), cell->theSwitch());
        }
        EXPECT_EQ(cell->detailTextLabel()->text(), c.detail);
        // The picture and strip views are tested by their parent, so a view the cell still keeps
        // but has taken out of its content view passes as not shown.
        EXPECT_EQ(isShownIn(*cell, cell->theImageView()), c.pictureShown);
        EXPECT_EQ(isShownIn(*cell, cell->thirdPartyCell()), c.stripShown);
        // Detail and switch rows, types 2 and 4, are the two that must not highlight, which the
        // cell expresses through a selection style other than Default.
        EXPECT_EQ(
            cell->selectionStyle() == ui::TableViewCell::SelectionStyle::Default, c.highlights);
        EXPECT_EQ(cell->textLabel()->text(), "行");
    }
}

// Covers the same clean-up as the walk through all types, but with the table doing the reuse. Each
// step swaps the group list, reloads and fetches row 0 again.
TEST_F(SettingTableTest, AReusedCellSwapsSwitchForArrowAndStripForPicture)
{
    auto toggle = Item::itemWithTitle("声音", Item::Switch);
    auto arrow = Item::itemWithTitle("黑名单", Item::Arrow);
    auto strip = Item::itemWithTitle("绑定", Item::Accounts);
    auto picture = Item::itemWithTitle("头像", Item::Picture);
    show({ settingGroupOf({ toggle }) });

    auto cell = cellAt(0, 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->accessoryView());
    screen->allGroups() = { settingGroupOf({ arrow }) };
    screen->tableView()->reloadData();
    advance(100);
    auto reused = cellAt(0, 0);
    // Comparing the pointers matters: with a fresh cell the checks below would pass without
    // showing that the old switch was removed.
    EXPECT_EQ(reused, cell) << "the table hands the same cell out again";
    EXPECT_FALSE(reused->accessoryView());
    EXPECT_EQ(reused->accessoryType(), Accessory::DisclosureIndicator);

    screen->allGroups() = { settingGroupOf({ strip }) };
    screen->tableView()->reloadData();
    advance(100);
    // Proves that the strip really was in place, because otherwise its absence after the next
    // reload would mean nothing.
    ASSERT_TRUE(isShownIn(*cellAt(0, 0), cellAt(0, 0)->thirdPartyCell()));
    screen->allGroups() = { settingGroupOf({ picture }) };
    screen->tableView()->reloadData();
    advance(100);
    reused = cellAt(0, 0);
    EXPECT_EQ(reused, cell);
    EXPECT_FALSE(isShownIn(*reused, reused->thirdPartyCell()));
    EXPECT_TRUE(isShownIn(*reused, reused->theImageView()));
}

// The callback records the state it reads from the item at the moment it runs. If the item were
// updated after the callback, the list would hold true instead of false.
TEST_F(SettingTableTest, AFlippedSwitchStoresItsStateBeforeItsCallback)
{
    auto toggle = Item::itemWithTitle("声音提醒", Item::Switch);
    // Starting from on makes the expected state after one tap false, and also shows that the
    // switch takes its first state from the item.
    toggle->switchState = true;
    QList<bool> seen;
    toggle->switchClick = [&seen](Item &item) { seen << item.currentSwitchState(); };
    show({ settingGroupOf({ toggle }) });
    ui::Switch *flip = cellAt(0, 0)->theSwitch();
    ASSERT_TRUE(flip->isOn()) << "the switch shows the item's state";
    tapView(*flip);
    advance(100);
    // One entry means that a single tap led to a single callback.
    EXPECT_EQ(seen, QList<bool> { false });
    EXPECT_FALSE(toggle->switchState);
}

// Row 0 is the detail row, which does not highlight, and rows 1 and 2 do. All three must run their
// callback, but the deselection that follows a tap is expected only for the last two.
TEST_F(SettingTableTest, EveryRowTypeRunsItsTapCallbackAndOnlyHighlightedRowsDeselect)
{
    std::vector<Item::Ptr> items;
    QList<int> tapped;
    for (int type : { Item::Detail, Item::Arrow, Item::Plain }) {
        auto item = Item::itemWithTitle(QString::number(type), type);
        // The type is captured by value because the loop variable is gone when the tap comes,
        // whereas the list is captured by reference and outlives the screen's use of it here.
        item->itemClick = [&tapped, type](Item &) { tapped << type; };
        items.push_back(item);
    }
    show({ settingGroupOf(items) });
    for (int row = 0; row < 3; ++row) {
        tapView(*cellAt(0, row));
        advance(600);
        const bool highlights = row > 0;
        EXPECT_EQ(cellAt(0, row)->isSelected(), !highlights)
            << "a detail row stays selected, unseen: " << row;
        EXPECT_FALSE(cellAt(0, row)->isHighlighted()) << row;
    }
    // The list matches the row order with one entry per row, so no callback ran twice or for
    // another row.
    EXPECT_EQ(tapped, (QList<int> { Item::Detail, Item::Arrow, Item::Plain }));
}

// Compares a section with heights of 0 against one with a 30 header and a 10 footer. The height
// decides whether a band exists, not the text: the second section sets no footer text and still
// gets its footer.
TEST_F(SettingTableTest, SectionBandsFollowTheirHeights)
{
    auto plain = settingGroupOf({ Item::itemWithTitle("a", 0) });
    auto banded = settingGroupOf({ Item::itemWithTitle("b", 0) }, 30, 10);
    banded->groupHeaderText = "账号安全";
    // Sets the row height of the whole group, which the last check reads back as 90.
    banded->itemsHeight = 90;
    show({ plain, banded });
    ui::TableView &table = *screen->tableView();
    EXPECT_FALSE(table.headerViewForSection(0));
    EXPECT_FALSE(table.footerViewForSection(0));
    EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(0).height(), 0);
    auto *header = dynamic_cast<ui::Label *>(table.headerViewForSection(1));
    ASSERT_TRUE(header);
    // The title is indented by three leading spaces in the text itself, so they belong to the
    // expected string.
    EXPECT_EQ(header->text(), "   账号安全");
    EXPECT_DOUBLE_EQ(table.rectForHeaderInSection(1).height(), 30);
    auto *footer = dynamic_cast<ui::Label *>(table.footerViewForSection(1));
    ASSERT_TRUE(footer) << "an empty footer text is still a band";
    EXPECT_EQ(footer->backgroundColor(), QColor(0xF4, 0xF4, 0xF4));
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath({ 1, 0 }).height(), 90);
}

// Both items go through one cell, the one with a picture first. The second item has none and must
// get the default, not the red square left from the first.
TEST_F(SettingTableTest, CircularPictureFallsBackToTheItemsPictureThenTheDefault)
{
    // A plain red square cannot be mistaken for the default picture.
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    struct Case {
        const char *name;
        QString key;
        ui::Image own;
        ui::Image expected;
    };
    const ui::Image fallback = ui::Image::named("icon_vevozev_default");
    const Case cases[] = {
        { "own picture", "", ui::Image(red), ui::Image(red) },
        { "nothing", "", ui::Image(), fallback },
    };
    auto cell
        = std::make_shared<LQCustomSettingCell>(ui::TableViewCell::Style::Value1, "settingID");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto item = Item::itemWithTitle("头像", Item::Picture);
        item->rightShowImageUrl = c.key;
        item->rightShowImage = c.own;
        cell->setItem(item);
        EXPECT_EQ(cell->theImageView()->image().bitmap(), c.expected.bitmap());
    }
    // On a width of 375 the picture takes 70 and the right margin is a twelfth of the width,
    // 31.25, which puts the left edge at 273.75. The radius of 35 checked next is half of 70,
    // which rounds the square into a circle.
    EXPECT_DOUBLE_EQ(cell->theImageView()->frame().x(), 375 - 70 - 375.0 / 12);
    EXPECT_DOUBLE_EQ(cell->theImageView()->cornerRadius(), 35);
}

// Of the two accounts, type 1 belongs to column 1 and type 9 to no column. Columns 2 and 3 must
// therefore look unbound, with the badge hidden and the button open to taps.
TEST_F(SettingTableTest, ABoundAccountFillsItsColumnAndOthersStayPressable)
{
    auto strip = Item::itemWithTitle("账号绑定", Item::Accounts);
    strip->thirdPartyAccountArr = { boundAccount("1", "QQ昵称"), boundAccount("9", "不认识") };
    QList<int> pressed;
    strip->thirdPartyAccountBtnClick = [&pressed](int tag) { pressed << tag; };
    show({ settingGroupOf({ strip }) });
    LQSettingThirdPartyTableViewCell &accounts = *cellAt(0, 0)->thirdPartyCell();
    EXPECT_FALSE(accounts.headerButton(1)->isUserInteractionEnabled());
    EXPECT_FALSE(accounts.badgeImageView(1)->isHidden());
    EXPECT_EQ(accounts.nameLabel(1)->text(), "QQ昵称");
    for (int tag : { 2, 3 }) {
        EXPECT_TRUE(accounts.headerButton(tag)->isUserInteractionEnabled()) << tag;
        EXPECT_TRUE(accounts.badgeImageView(tag)->isHidden()) << tag;
    }
    tapView(*accounts.headerButton(2));
    // Column 1 is bound and no longer takes taps, so this one must leave no entry behind the 2.
    tapView(*accounts.headerButton(1));
    advance(100);
    EXPECT_EQ(pressed, QList<int> { 2 });
}
