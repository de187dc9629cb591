// A friend request's whole road against the stand-in: 10001 signed in through
// the login pipeline (real message socket, push filing and reactions) on the
// messages tab; 小红 (10002) and then 阿杰 (10003) apply, each from a device
// of their own, and hear the answer there.
#include "../Account/AccountFixture.h"
#include "../tools/standin/StandinTestSupport.h"
#include "StandinPeerDevice.h"

#include "Button.h"
#include "FriendsApplyTableViewCell.h"
#include "LQBadgeCounts.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQFriendsApplyViewController.h"
#include "LQNotificationObserver.h"
#include "LQSharedViews.h"
#include "LQSingleChatTableViewCell.h"
#include "LQSocketMessageModel.h"
#include "LQTarvoViewController.h"
#include "LQTitleView.h"
#include "LQUnreadBadge.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinTableView.h"
#include "LQYaoYouTableHeaderView.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Screen.h"
#include "StandinMessageSocketServer.h"
#include "Window.h"
#include "YaoYouGroupTableView.h"
#include "YaoYouSetSectionHeaderView.h"

namespace
{

constexpr qint64 kRoadSettleMs = 600;
const QString kRoadMe = QStringLiteral("10001");

class FriendRoadStandinTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        window->makeKeyAndVisible();
        LQRouter::shared().chat = [this](const QString &uid, const QString &) {
            chats << uid;
            nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        };
        counter.observe(
            "FriendRequestCountChanged", [this](const LQNotification &) { ++countChanges; });
        // What the app fills: the friends page inside the messages tab and the
        // applications the tab's request row opens.
        LQSharedViews::shared().friendsPage
            = [](const QRectF &frame, LQSharedViews::FriendsPageHost host) {
                  auto page = std::make_shared<YaoYouGroupTableView>(frame);
                  page->isPushedToOtherVC = std::move(host.isPushedToOtherVC);
                  page->setIsPushedToOtherVC = std::move(host.setIsPushedToOtherVC);
                  return std::shared_ptr<ui::View>(page);
              };
        LQRouter::shared().friendApplications = [](ui::NavigationController &stack) {
            stack.pushViewController(std::make_shared<LQFriendsApplyViewController>(), true);
        };
    }
    void TearDown() override
    {
        LQSharedViews::reset();
        advance(kRoadSettleMs);
        LQDialogView::dismissDialog();
        window->setRootViewController(nullptr);
        window.reset();
        AccountTest::TearDown();
    }

    bool pumpUntil(const std::function<bool()> &pred, int limitMs = 8000)
    {
        return AccountTest::pumpUntil(pred, limitMs, 20);
    }
    // A person's tap on the view's middle, through the window's hit test.
    void tap(const ui::View &view)
    {
        window->layoutIfNeeded();
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
        advance(kRoadSettleMs);
    }

    YaoYouGroupTableView &page() const
    {
        return *dynamic_cast<YaoYouGroupTableView *>(tab->friendsPage());
    }
    LQYaoYouTableHeaderView &header() const { return page().headerStrip(); }
    QString counterValue() const
    {
        return LQUserDefaultsStore::readUserDefaultsWithKey(
            LQBadgeCounts::friendRequestCountKey(kRoadMe))
            .toString();
    }
    // The conversation list's "FriendRequest" row as drawn, or null.
    LQSingleChatTableViewCell *requestRow() const
    {
        LQYaoXinTableView &list = *tab->yaoxinTableView();
        list.layoutIfNeeded();
        const auto &rows = list.dataArray();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i)->typeId == "FriendRequest")
                return dynamic_cast<LQSingleChatTableViewCell *>(
                    list.cellForRowAtIndexPath({ 0, i }).get());
        }
        return nullptr;
    }
    // What the tab bar shows: the visible rows and the two counters.
    static LQUnreadBadge tabBadge()
    {
        return LQUnreadBadge::forTotal(LQUnreadBadge::unreadTotal(kRoadMe));
    }
    static QStringList members(const LQFriendInfosList &list)
    {
        QStringList shown;
        for (const auto &model : list)
            shown << model->uid + ":" + model->nickname;
        return shown;
    }
    FriendsApplyTableViewCell *applicationRow(LQFriendsApplyViewController &screen, int row) const
    {
        screen.xTableView()->layoutIfNeeded();
        return dynamic_cast<FriendsApplyTableViewCell *>(
            screen.xTableView()->cellForRowAtIndexPath({ 0, row }).get());
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQTarvoViewController> tab;
    std::shared_ptr<ui::NavigationController> nav;
    LQNotificationObserver counter;
    QStringList chats;
    int countChanges = 0;
};

TEST_F(FriendRoadStandinTest, ARequestIsPushedCountedAcceptedAndTheNewFriendListed)
{
    signInAsXiaoming();
    ASSERT_TRUE(pumpUntil([] {
        return !LQCacheDataShare::shareStore()->yaoYouSetArray().isEmpty();
    })) << "the login's groups";
    tab = std::make_shared<LQTarvoViewController>();
    nav = std::make_shared<ui::NavigationController>(tab);
    window->setRootViewController(nav);
    advance(kRoadSettleMs);
    EXPECT_TRUE(header().badgeButton()->isHidden());
    EXPECT_TRUE(tabBadge().hidden) << "nothing unread yet";

    // Two applicants, one after the other, each opening the applications
    // the way the page offers: the header's entry, then the message centre's row.
    const struct {
        QString uid;
        QString nickname;
        bool fromHeader;
    } roads[] = { { "10002", "小红", true }, { "10003", "阿杰", false } };
    int members4 = int(page().sectionList(3).size());
    for (const auto &road : roads) {
        SCOPED_TRACE(road.uid.toStdString());
        const int changesBefore = countChanges;
        tap(*tab->titleView()->buttons().at(road.fromHeader ? 1 : 0));

        StandinPeerDevice applicant(service.port("message"), road.uid.toLongLong());
        ASSERT_TRUE(pumpUntil([&] { return !applicant.frames.isEmpty(); }))
            << "the applicant's device verified";
        const QVariantMap applied = standintest::postForm(service, "friend/apply.html",
            { { "fid", kRoadMe }, { "reason", "一起看直播" }, { "from", "1" } }, road.uid);
        ASSERT_EQ(applied.value("code").toInt(), 1);

        // The push raises the counter; the header, the row and the tab follow it.
        ASSERT_TRUE(pumpUntil([&] { return counterValue() == "1"; }));
        EXPECT_EQ(countChanges, changesBefore + 1);
        header().layoutIfNeeded();
        EXPECT_FALSE(header().badgeButton()->isHidden());
        EXPECT_EQ(header().badgeButton()->currentTitle(), "1");
        ASSERT_TRUE(pumpUntil([&] {
            return requestRow() && requestRow()->nameLabel().text() == road.nickname;
        })) << "the batch writer files the row";
        EXPECT_FALSE(requestRow()->unreadCountBtn().isHidden());
        EXPECT_EQ(requestRow()->unreadCountBtn().currentTitle(), "1");
        EXPECT_FALSE(tabBadge().hidden);
        EXPECT_EQ(tabBadge().title, "1");

        // Opening the applications puts the counter back to 0 at once.
        tap(road.fromHeader ? static_cast<const ui::View &>(*header().entry(2))
                            : static_cast<const ui::View &>(*requestRow()));
        auto *screen = dynamic_cast<LQFriendsApplyViewController *>(nav->topViewController());
        ASSERT_TRUE(screen);
        EXPECT_EQ(counterValue(), "0");
        EXPECT_EQ(countChanges, changesBefore + 2);
        EXPECT_TRUE(header().badgeButton()->isHidden());
        ASSERT_TRUE(pumpUntil([&] { return !screen->dataArray().isEmpty(); }));
        ASSERT_EQ(screen->dataArray().first()->uid, road.uid) << "the newest application first";
        EXPECT_EQ(screen->dataArray().first()->reason, "一起看直播");
        FriendsApplyTableViewCell *row = applicationRow(*screen, 0);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->acceptBtn()->isHidden());

        // Accepting: the server makes them friends and tells the applicant; the chat opens.
        service.api().clearReceived();
        chats.clear();
        tap(*row->acceptBtn());
        ASSERT_TRUE(pumpUntil([&] { return chats == QStringList { road.uid }; }));
        const auto added = sent("friend/add.html");
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.at(0).value("fid").toString(), road.uid);
        EXPECT_EQ(added.at(0).value("result").toString(), "1");
        ASSERT_TRUE(pumpUntil([&] { return !applicant.framesOf(2011).isEmpty(); }));
        EXPECT_EQ(applicant.framesOf(2011)
                      .first()
                      ->getJsonDict()
                      .value("userinfo")
                      .toMap()
                      .value("uid")
                      .toString(),
            kRoadMe);

        // Back from the chat the row is still accepted; back on the tab the
        // friend is listed in the group the server chose and the badges are down.
        nav->popViewController(false);
        advance(kRoadSettleMs);
        row = applicationRow(*screen, 0);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->acceptBtn()->isHidden());
        EXPECT_FALSE(row->agreedLabel()->isHidden());
        nav->popViewController(false);
        ASSERT_TRUE(pumpUntil([&] {
            return members(page().sectionList(3)).contains(road.uid + ":" + road.nickname);
        })) << members(page().sectionList(3)).join(' ').toStdString();
        EXPECT_EQ(page().sectionHeader(3).friendCountLabel()->text(), QString::number(++members4));
        EXPECT_TRUE(header().badgeButton()->isHidden());
        EXPECT_TRUE(tabBadge().hidden);
        ASSERT_TRUE(requestRow());
        EXPECT_TRUE(requestRow()->unreadCountBtn().isHidden());
    }
}

} // namespace
