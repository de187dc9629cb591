// The friends page: the header badge, the section headers, the groups read
// from the stand-in (10001: 小鹿 in 亲密, 阿猫 and Lucky in 好友, 老王 in 熟人,
// Mia and the profile-less 10199 in 初识), the group chooser and the remark.
#include "Button.h"
#include "GroupSetTableViewCell.h"
#include "ImageView.h"
#include "LQRouter.h"
#include "LQYaoYouTableHeaderView.h"
#include "Label.h"
#include "YaoYouGroupTableView.h"
#include "YaoYouSetSectionHeaderView.h"
#include "YaoYouTableViewCell.h"
#include "YaoYouTestSupport.h"

namespace
{

TEST(YaoYouSetSectionHeaderViewTest, TypesSetTitleStripTagAndArrowsFollowTheTag)
{
    struct Case {
        int type;
        QString title;
        QString strip;
        // The tag is the type plus one, and it numbers the strip and arrow pictures as well: type
        // 2 gives tag 3 and indicator_right_3.
        int tag;
    } cases[] = {
        { 0, "亲密", "yaoyou_item_head_bg_1", 1 },
        { 1, "好友", "yaoyou_item_head_bg_2", 2 },
        { 2, "熟人", "yaoyou_item_head_bg_3", 3 },
        { 3, "初识", "yaoyou_item_head_bg_4", 4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        YaoYouSetSectionHeaderView header({ 0, 0, 375, 60 });
        header.initSectionHeaderwithSectionType(c.type);
        EXPECT_EQ(header.setNameLabel()->text(), c.title);
        EXPECT_EQ(header.stripImageName(), c.strip);
        EXPECT_EQ(header.coverButton()->tag(), c.tag);
        EXPECT_EQ(header.arrowImageName(), QStringLiteral("indicator_right_%1").arg(c.tag));
        // Opening turns the arrow down and closing turns it back to the right, with the number
        // unchanged.
        header.setIsStrentch(true);
        EXPECT_EQ(header.arrowImageName(), QStringLiteral("indicator_down_%1").arg(c.tag));
        header.setIsStrentch(false);
        EXPECT_EQ(header.arrowImageName(), QStringLiteral("indicator_right_%1").arg(c.tag));
    }
    YaoYouSetSectionHeaderView unknown({ 0, 0, 375, 60 });
    // A title is set first, so that an unknown type can be seen to clear it. Type 4 is the first
    // one past the known range, and the tag stays 0.
    unknown.setNameLabel()->setText("x");
    unknown.initSectionHeaderwithSectionType(4);
    EXPECT_TRUE(unknown.setNameLabel()->text().isEmpty());
    EXPECT_EQ(unknown.coverButton()->tag(), 0);
}

TEST(YaoYouTableViewCellTest, NameAndPlaceholderRules)
{
    struct Case {
        const char *markname;
        const char *sex;
        QString shown;
        QString placeholder;
        // Rows that leave this out get the nickname 阿猫; the last two set it empty to stand for a
        // friend without a profile.
        const char *nickname = "阿猫";
    } cases[] = {
        { "", "0", "阿猫", "icon_head_girl" },
        { "猫哥", "1", "猫哥", "icon_head_boy" },
        { "  ", "2", "  ", "icon_head_boy" },
        { "", "", "阿猫", "icon_head_girl" },
        { "", "1", "耀号:10199", "icon_head_boy", "" }, // linked, no profile yet
        { "老朋友", "1", "老朋友", "icon_head_boy", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markname);
        LQFriendInfosTableModel model;
        model.uid = "10199";
        model.nickname = c.nickname;
        model.markname = c.markname;
        // The remark wins, then the nickname, then 耀号 with the uid. A remark of two spaces is not
        // empty, so it is shown as it is.
        EXPECT_EQ(YaoYouTableViewCell::shownName(model), c.shown);
        // Both 1 and 2 give the boy picture; 0 and an empty value give the girl picture.
        EXPECT_EQ(YaoYouTableViewCell::placeholderName(c.sex), c.placeholder);
    }
}

class YaoYouPageTest : public YaoYouScreenTest
{
protected:
    // The page on a screen of its own, with the host's pushed flag.
    std::shared_ptr<YaoYouGroupTableView> makePage()
    {
        auto host = std::make_shared<ui::ViewController>();
        nav = show(host);
        auto page = std::make_shared<YaoYouGroupTableView>(host->view()->bounds());
        // The page is a plain view that asks its host whether another screen is pushed. Here both
        // callbacks work on the fixture's flag, so the fixture must outlive the page.
        page->isPushedToOtherVC = [this] { return pushed; };
        page->setIsPushedToOtherVC = [this](bool on) { pushed = on; };
        host->view()->addSubview(page);
        return page;
    }
    // Waits for the friend sync before the layout, so the section lists are filled when a test
    // starts. Tests that check the page before its data use makePage instead.
    std::shared_ptr<YaoYouGroupTableView> loadedPage()
    {
        auto page = makePage();
        answered("sync/friend.html");
        page->layoutIfNeeded();
        return page;
    }
    void open(YaoYouGroupTableView &page, int section)
    {
        // The cover button toggles the section, so a second call closes it again.
        page.sectionHeader(section).coverButton()->sendActionsForControlEvents(
            ui::Control::TouchUpInside);
        advance(kSettleMs);
        page.layoutIfNeeded();
    }
    std::shared_ptr<YaoYouTableViewCell> friendCell(
        YaoYouGroupTableView &page, const ui::IndexPath &path)
    {
        // A row outside the visible part may have no cell, so it is scrolled into view first. The
        // cast gives null for a row of another kind, such as the chooser.
        page.scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::None, false);
        page.layoutIfNeeded();
        return std::dynamic_pointer_cast<YaoYouTableViewCell>(page.cellForRowAtIndexPath(path));
    }
    // What the swipe button of that index does.
    void swipeButton(YaoYouGroupTableView &page, const ui::IndexPath &path, int index)
    {
        auto cell = friendCell(page, path);
        ASSERT_TRUE(cell);
        // Calls the cell's block directly instead of swiping. Index 0 opens the group chooser,
        // index 1 the remark editor.
        cell->buttonClickBlock(*cell, index);
        advance(kSettleMs);
    }
    static QStringList uids(const LQFriendInfosList &list)
    {
        QStringList values;
        for (const auto &model : list)
            values << model->uid;
        return values;
    }
    // Every section shows exactly its list (or nothing while closed).
    static void expectScreenMatchesLists(YaoYouGroupTableView &page)
    {
        for (int s = 0; s < 4; ++s) {
            // While a chooser is open it has an entry in the section list too, so list and rows
            // must agree with it counted in.
            const int expected
                = page.sectionHeader(s).isStrentch() ? int(page.sectionList(s).size()) : 0;
            EXPECT_EQ(page.numberOfRowsInSection(s), expected) << "section " << s;
        }
    }

    std::shared_ptr<ui::NavigationController> nav;
    // Lives in the fixture rather than the page; the page reads and writes it through the
    // callbacks set in makePage.
    bool pushed = false;
};

TEST_F(YaoYouPageTest, HeaderBadgeFollowsTheCounter)
{
    auto page = makePage();
    LQYaoYouTableHeaderView &strip = page->headerStrip();
    EXPECT_TRUE(strip.badgeButton()->isHidden()) << "no stored count";
    struct Case {
        const char *stored;
        bool hidden;
        QString image;
        QString title;
        qreal extra;
    } cases[] = {
        { "1", false, "YaoXin_Cell_Unread_Circle", "1", 0 },
        { "99", false, "YaoXin_Cell_Unread_Circle", "99", 0 },
        { "100", false, "icon_ellipse", "100", 2 },
        { "250", false, "icon_ellipse", "250", 2 },
        { "0", true, "icon_ellipse", "250", 2 }, // hidden, picture and title kept
        { "-3", true, "icon_ellipse", "250", 2 },
        { "7", false, "YaoXin_Cell_Unread_Circle", "7", 0 },
    };
    // The order of the cases matters: 0 and -3 follow 250, so the hidden badge still has the
    // ellipse and the title 250, and 7 then has to bring back the circle.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        LQUserDefaultsStore::addUserDefaultsWithKey(counterKey(), c.stored);
        LQNotificationCenter::sendNotificationWithName("FriendRequestCountChanged");
        // The layout has to run before the width is read, since the title may have changed it.
        strip.layoutIfNeeded();
        EXPECT_EQ(strip.badgeButton()->isHidden(), c.hidden);
        EXPECT_EQ(strip.badgeImageName(), c.image);
        EXPECT_EQ(strip.badgeButton()->currentTitle(), c.title);
        if (!c.hidden) {
            // A second button with the same font, title and picture gives the natural width. The
            // badge is at least 18 wide, and the ellipse adds 2: a natural width of 10 would give
            // 18 for the circle and 20 for the ellipse.
            ui::Button fitted;
            fitted.titleLabel()->setFont(strip.badgeButton()->titleLabel()->font());
            fitted.setTitle(c.title);
            fitted.setBackgroundImage(ui::Image::named(c.image));
            fitted.sizeToFit();
            EXPECT_EQ(strip.badgeButton()->frame().width(),
                std::max<qreal>(fitted.frame().width(), 18) + c.extra);
        }
    }
    QList<int> tags;
    strip.headerClickBlock = [&tags](int tag) { tags << tag; };
    // The entries are pressed out of number order, so the list shows that the tag comes from the
    // entry. A press and release together report one click, and the grey background lasts from one
    // to the other.
    for (int tag : { 2, 1, 3 }) {
        strip.entry(tag)->sendActionsForControlEvents(ui::Control::TouchDown);
        EXPECT_EQ(strip.entryBackgroundName(tag), "header_radius_gray");
        strip.entry(tag)->sendActionsForControlEvents(ui::Control::TouchUpInside);
        EXPECT_EQ(strip.entryBackgroundName(tag), "head_radius");
    }
    EXPECT_EQ(tags, (QList<int> { 2, 1, 3 }));
}

TEST_F(YaoYouPageTest, GroupsFoldAndCountMembersOnlyAndLinkedUidsWithoutProfileStayApart)
{
    auto page = makePage();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(page->numberOfRowsInSection(s), 0) << "nothing loaded yet";
    answered("sync/friend.html");
    page->layoutIfNeeded();
    // One member in 亲密, two in 好友, one in 熟人 and two in 初识, where the friend without a profile
    // counts as well.
    const QStringList counts { "1", "2", "1", "2" };
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(page->sectionHeader(s).friendCountLabel()->text(), counts[s]);
        EXPECT_EQ(page->numberOfRowsInSection(s), 0) << "closed";
    }
    EXPECT_EQ(uids(page->sectionList(3)), (QStringList { "10107", "10199" }))
        << "its own record, with its uid";
    open(*page, 3);
    EXPECT_EQ(page->sectionHeader(3).arrowImageName(), "indicator_down_4");
    EXPECT_EQ(page->numberOfRowsInSection(3), 2);
    ASSERT_TRUE(friendCell(*page, { 3, 1 }));
    page->selectRowAtIndexPath({ 3, 1 }, false, ui::TableView::ScrollPosition::None);
    // The delegate is called by hand after the selection. Exactly one chat is expected, so the
    // selection alone must not open one.
    static_cast<ui::TableViewDelegate *>(page->tableDelegate())
        ->didSelectRowAtIndexPath(*page, { 3, 1 });
    EXPECT_EQ(chats, QStringList { "10199" })
        << "the row opens a chat with that user, not with nobody";

    open(*page, 0);
    auto deer = friendCell(*page, { 0, 0 });
    ASSERT_TRUE(deer);
    EXPECT_EQ(deer->model()->markname, "小鹿姐");
    swipeButton(*page, { 0, 0 }, 0);
    // The chooser takes a row under the friend, so one friend makes two rows while the header goes
    // on counting 1.
    EXPECT_EQ(page->numberOfRowsInSection(0), 2) << "the chooser row";
    EXPECT_EQ(page->sectionHeader(0).friendCountLabel()->text(), "1") << "the chooser is no member";
    // Closing the section must remove the chooser with the rows; a leftover entry would make the
    // list and the screen differ at the next opening.
    open(*page, 0);
    EXPECT_EQ(page->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->selectIndexPath());
    expectScreenMatchesLists(*page);
}

TEST_F(YaoYouPageTest, AReloadDropsTheChooserAndClosingLaterTakesNoRowOffScreen)
{
    auto page = loadedPage();
    open(*page, 1);
    swipeButton(*page, { 1, 0 }, 0);
    ASSERT_TRUE(page->selectIndexPath());
    // Two friends and the chooser entry.
    EXPECT_EQ(page->sectionList(1).size(), 3);
    // Rebuilds the lists while the chooser is open. The remembered index path has to go with it,
    // as it would point into lists without a chooser.
    page->initDataFrom(2);
    advance(kSettleMs);
    EXPECT_FALSE(page->selectIndexPath()) << "the rebuilt lists hold no chooser";
    EXPECT_EQ(page->sectionList(1).size(), 2);
    // There is no chooser left to remove. Taking out the row after the old position here would
    // cost the section a friend, so the count must stay at 2.
    page->removeSelectData();
    advance(kSettleMs);
    expectScreenMatchesLists(*page);
    EXPECT_EQ(page->numberOfRowsInSection(1), 2) << "both friends are still on screen";

    // A second 换分组 while one is open changes nothing.
    swipeButton(*page, { 1, 0 }, 0);
    // Row 1 is the chooser, so the second friend is now in row 2. The remembered path keeps naming
    // the first friend's row 0, not the chooser's own row.
    swipeButton(*page, { 1, 2 }, 0);
    EXPECT_EQ(page->selectIndexPath()->row, 0);
    EXPECT_EQ(page->numberOfRowsInSection(1), 3);
}

TEST_F(YaoYouPageTest, AChosenGroupMovesTheFriendAndARefusalKeepsTheChooserWithAnAlert)
{
    auto page = loadedPage();
    open(*page, 1);
    open(*page, 2);
    swipeButton(*page, { 1, 0 }, 0);
    // The chooser sits right below the friend in row 0 and needs to be on screen for its cell to
    // exist.
    page->scrollToRowAtIndexPath({ 1, 1 }, ui::TableView::ScrollPosition::None, false);
    page->layoutIfNeeded();
    auto chooser
        = std::dynamic_pointer_cast<GroupSetTableViewCell>(page->cellForRowAtIndexPath({ 1, 1 }));
    ASSERT_TRUE(chooser);

    // Refuses one request, so the same button can be pressed again below and succeed.
    service.api().refuseNext("friend/upgroup.html", 1, -5010, "好友或分组不存在");
    chooser->button(2)->sendActionsForControlEvents(ui::Control::TouchUpInside);
    answered("friend/upgroup.html");
    EXPECT_EQ(alerts("好友或分组不存在"), 1);
    EXPECT_TRUE(page->selectIndexPath()) << "the chooser stays open";
    EXPECT_EQ(page->numberOfRowsInSection(1), 3);

    chooser->button(2)->sendActionsForControlEvents(ui::Control::TouchUpInside);
    // The 2 counts both requests, the refused one included; otherwise the wait would be met by the
    // first answer.
    answered("friend/upgroup.html", 2);
    EXPECT_EQ(sent("friend/upgroup.html").last().value("fid").toString(), "10102");
    // Button 2 is the third group, 熟人, and its id is the index plus one, so 3 is sent.
    EXPECT_EQ(sent("friend/upgroup.html").last().value("gid").toString(), "3");
    EXPECT_FALSE(page->selectIndexPath());
    EXPECT_EQ(uids(page->sectionList(1)), QStringList { "10103" });
    // The moved friend goes to the end of the new group, behind 10106, and the header counts are
    // updated without another sync.
    EXPECT_EQ(uids(page->sectionList(2)), (QStringList { "10106", "10102" }));
    EXPECT_EQ(page->sectionHeader(2).friendCountLabel()->text(), "2");
    expectScreenMatchesLists(*page);
}

TEST_F(YaoYouPageTest, TwoFastRemarkTapsPushOneEditorAndItsAnswerRenamesTheRow)
{
    // The editor is the account screens' own, opened through the router.
    QStringList asked;
    // Keeps the callback handed to the editor, so the test can save a remark at a moment of its
    // choosing.
    std::function<void(const QString &)> changed;
    LQRouter::shared().remarkEditor
        = [&](ui::NavigationController &stack, const QString &fid, const QString &remark,
              std::function<void(const QString &)> saved) {
              asked << fid + ":" + remark;
              changed = std::move(saved);
              // An empty controller takes the editor's place: the test needs just the push and the
              // callback.
              stack.pushViewController(std::make_shared<ui::ViewController>(), true);
          };
    auto page = loadedPage();
    open(*page, 1);
    swipeButton(*page, { 1, 0 }, 0);
    // The cell is fetched once and held, because the first remark tap closes the chooser and
    // changes the rows.
    auto cell = friendCell(*page, { 1, 0 });
    ASSERT_TRUE(cell);
    cell->buttonClickBlock(*cell, 1);
    // Nothing settles between the two taps, so the second comes while the first push is still
    // under way. The stack must hold 2 controllers, not 3.
    cell->buttonClickBlock(*cell, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(asked, QStringList { "10102:" });
    EXPECT_FALSE(page->selectIndexPath()) << "the remark button closes the chooser";
    ASSERT_TRUE(changed);
    changed("猫哥");
    EXPECT_EQ(YaoYouTableViewCell::shownName(*friendCell(*page, { 1, 0 })->model()), "猫哥");
    // An empty remark clears the stored one, and the name falls back to the nickname 阿猫.
    changed("");
    EXPECT_EQ(YaoYouTableViewCell::shownName(*friendCell(*page, { 1, 0 })->model()), "阿猫");
}

TEST_F(YaoYouPageTest, ASyncWhoseTwoHalvesFailShowsOneAlertAndKeepsTheList)
{
    auto page = loadedPage();
    // Both refusals are armed after the first load, so the page already has friends to keep. They
    // carry the same text, so two alerts would be counted as 2.
    service.api().refuseNext("friend/set.html", 1, -40, "服务器繁忙");
    service.api().refuseNext("sync/friend.html", 1, -40, "服务器繁忙");
    LQNotificationCenter::sendNotificationWithName("YaoYouRefresh");
    // The first sync answer belongs to loadedPage, so this waits for the second.
    answered("sync/friend.html", 2);
    EXPECT_EQ(alerts("服务器繁忙"), 1);
    EXPECT_EQ(page->sectionList(1).size(), 2);
}

} // namespace
