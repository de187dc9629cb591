/*
 * Tests the app delegate from launch through pushes and opened URLs to the routes that join
 * separate screens. LQAppRoutes::install fills hooks in the router, the web page, the broadcast
 * view, the shared views and the gift request with the delegate and real screens; uninstall
 * empties them again. The tests use a hook after install and check that it is gone after
 * uninstall, because the hooks are shared by the whole process. Each test starts with the
 * application already launched in the test window.
 */
#include "AppDelegate.h"
#include "AlertView.h"
#include "AppScreenTestSupport.h"
#include "LQAppRoutes.h"
#include "LQChangeNameViewController.h"
#include "LQFriendsApplyViewController.h"
#include "LQGiftChatRequest.h"
#include "LQLaunchDefaults.h"
#include "LQLiveHelper.h"
#include "LQLivePushPrepareView.h"
#include "LQRecommendedHosterView.h"
#include "LQRouter.h"
#include "LQSearchViewController.h"
#include "LQSharedViews.h"
#include "LQStartPageViewController.h"
#include "LQTabBarViewController.h"
#include "LQUserDefaultsStore.h"
#include "LQVerifyPersonalIDViewController.h"
#include "LQWebViewController.h"
#include "LQYaoYouMainViewController.h"
#include "NavigationController.h"
#include "Settings.h"
#include "SocialAggregator.h"
#include "StandinService.h"
#include "YaoYouGroupTableView.h"

namespace
{

// Launches the application with its own delegate for each test and takes both apart afterwards.
class AppDelegateTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // The delegate must exist and be set before launch, since it builds the first screen in
        // this window.
        delegate = std::make_unique<AppDelegate>(window);
        ui::Application::shared().setDelegate(delegate.get());
        ui::Application::shared().launch();
    }
    void TearDown() override
    {
        // The application and the routes refer to the delegate without owning it, so both let go
        // of it before it is destroyed. The routes go here as well, in case a failed ASSERT left a
        // test before its own uninstall.
        ui::Application::shared().setDelegate(nullptr);
        LQAppRoutes::uninstall();
        delegate.reset();
        AppScreenTest::TearDown();
    }
    // Wraps the fields under "json", where the delegate looks for a push's content.
    static QVariantMap push(const QVariantMap &json) { return { { "json", json } }; }
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

// The launch itself ran in SetUp; this only looks at what it left behind.
TEST_F(AppDelegateTest, LaunchShowsTheStartPageAndWritesTheDefaults)
{
    auto *nav = dynamic_cast<ui::NavigationController *>(window->rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<LQStartPageViewController *>(nav->topViewController()));
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey("NotFirstLaunchBool"), QVariant(true));
}

TEST_F(AppDelegateTest, TheRoutesTurnTheRoutersShellOperationsToTheDelegate)
{
    LQAppRoutes::install(*delegate);
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    // Drops a live helper left by an earlier test, whose liveVC would break the check below.
    LQLiveHelper::resetInstance();
    LQRouter::showMainInterface();
    EXPECT_TRUE(helper.tabBarController());
    EXPECT_FALSE(LQLiveHelper::getInstance().liveVC) << "the live screen waits for a room";
    LQRouter::dismissMainInterface();
    EXPECT_FALSE(helper.tabBarController());

    LQRouter::showStartPage(QStringLiteral("您的账号已在别处登录"));
    settle();
    auto *nav = dynamic_cast<ui::NavigationController *>(window->rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<LQStartPageViewController *>(nav->topViewController()));
    // Alerts are direct children of the window, so this finds each one; exactly one with the given
    // text must be there.
    QStringList shown;
    for (const auto &child : window->subviews())
        if (auto *alert = dynamic_cast<ui::AlertView *>(child.get()))
            shown << alert->message();
    EXPECT_EQ(shown, QStringList { QStringLiteral("您的账号已在别处登录") });
    LQAppRoutes::uninstall();
    EXPECT_FALSE(LQRouter::shared().mainInterface);
}

// The same push is sent twice: once while the app stays active, where the tab remains 1, and once
// with the app going to the background, where the tab turns to 0.
TEST_F(AppDelegateTest, TappedPushOpensTheMessagesTabOnlyWhenNotActive)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    delegate->createMainViewController();
    // Puts a second screen on the rooms tab, so that the return to its root shows as a count of 1.
    helper.navVevOzev()->pushViewController(std::make_shared<LQBaseViewController>(), false);
    settle();

    ui::Application::shared().handleRemoteNotification(push({ { "type", 0 } }));
    // Waits past two seconds, so a delayed change of tab would have happened by now.
    settle(2100);
    EXPECT_EQ(helper.tabBarController()->selectedIndex(), 1)
        << "ignored while the user is in the client";

    ui::Application::shared().handleRemoteNotification(push({ { "type", 0 } }));
    // The push arrives while the app is active and the tab still changes, so being active is
    // judged after the arrival and not at it.
    ui::Application::shared().enterBackground();
    settle(2100);
    EXPECT_EQ(helper.tabBarController()->selectedIndex(), 0);
    EXPECT_EQ(helper.currentNavigationContrller(), 0);
    EXPECT_EQ(helper.navVevOzev()->viewControllers().size(), 1u)
        << "the rooms tab went back to its root";

    // Clears earlier lines, so the ignored note found below belongs to this push.
    logLines.clear();
    ui::Application::shared().handleRemoteNotification(push({ { "type", 2033 }, { "uid", "x" } }));
    settle(2100);
    EXPECT_FALSE(logLines.filter("已忽略").isEmpty());
}

// With no handler set, a payment URL is taken and logged but reaches no payment. With one set, the
// handler's answer becomes the result of the call, and a URL of another kind does not reach it.
TEST_F(AppDelegateTest, PaymentUrlsGoToThePaymentFlowNeverStraightToAResult)
{
    QList<LQOpenURLRoute::Kind> seen;
    EXPECT_TRUE(
        ui::Application::shared().handleOpenURL(QUrl("lqalipay://safepay/?ResultStatus=9000")));
    EXPECT_FALSE(logLines.filter("已忽略").isEmpty()) << "no payment waits: nothing counts as paid";
    delegate->setPaymentURLHandler([&](LQOpenURLRoute::Kind kind, const QUrl &) {
        seen << kind;
        return false;
    });
    EXPECT_FALSE(ui::Application::shared().handleOpenURL(QUrl("wx://pay/?ret=0")));
    EXPECT_TRUE(ui::Application::shared().handleOpenURL(QUrl("https://elsewhere.example/")));
    // Only the WeChat URL is seen: the first URL came before the handler was set, and the last one
    // is no payment.
    EXPECT_EQ(seen, QList<LQOpenURLRoute::Kind>({ LQOpenURLRoute::Kind::WeChat }));
}

TEST_F(AppDelegateTest, TheWebPagesWechatBindingSignsInWithWechatFirst)
{
    platform::SocialAggregator::resetShared();
    LQAppRoutes::install(*delegate);
    const auto &bind = LQWebViewController::linkActions().bindWechat;
    ASSERT_TRUE(bind);
    // Makes the coming WeChat login end as cancelled, so the binding stops at its first step.
    platform::SocialAggregator::Identity cancelled;
    cancelled.outcome = platform::SocialAggregator::Cancel;
    platform::SocialAggregator::shared().setIdentity(
        platform::SocialAggregator::Platform::WeChat, cancelled);
    LQWebViewController page;
    // Keeps each answer, so a second call of the callback would show up as well.
    QList<QVariantList> answers;
    bind(page, [&answers](bool bound, const QString &message) {
        answers << QVariantList { bound, message };
    });
    settle(100);
    EXPECT_EQ(answers, (QList<QVariantList> { { false, QString() } }))
        << "a WeChat login cancelled binds nothing";
    LQAppRoutes::uninstall();
    EXPECT_FALSE(LQWebViewController::linkActions().bindWechat);
    // The aggregator is shared too; the reset keeps the cancelled login out of later tests.
    platform::SocialAggregator::resetShared();
}

// The hook is a factory: calling it gives the identity form for the broadcast view to show, and
// the view need not know that class.
TEST_F(AppDelegateTest, TheBroadcastChecksVerifyFirstAnswerOpensTheIdentityForm)
{
    LQAppRoutes::install(*delegate);
    const auto &open = LQLivePushPrepareView::services().identityVerification;
    ASSERT_TRUE(open);
    EXPECT_TRUE(std::dynamic_pointer_cast<LQVerifyPersonalIDViewController>(open()));
    LQAppRoutes::uninstall();
    EXPECT_FALSE(LQLivePushPrepareView::services().identityVerification);
}

TEST_F(AppDelegateTest, TheFriendScreensAndSharedViewsComeFromTheirOwnFolders)
{
    LQAppRoutes::install(*delegate);
    // A plain root screen, so each router call below must push its own screen to become the top
    // one.
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    LQRouter::openFriendApplications(*nav);
    EXPECT_TRUE(dynamic_cast<LQFriendsApplyViewController *>(nav->topViewController()));

    QString saved;
    LQRouter::openRemarkEditor(
        *nav, "10102", "阿猫", [&saved](const QString &remark) { saved = remark; });
    auto *editor = dynamic_cast<LQChangeNameViewController *>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->changeType, 1) << "a friend's remark, not the own nickname";
    EXPECT_EQ(editor->fid + ":" + editor->name, "10102:阿猫");
    // Runs the editor's save callback by hand; the text must reach the function given to the
    // router.
    editor->clickBlock("猫哥");
    EXPECT_EQ(saved, "猫哥");
    LQRouter::openLocalSearch(*nav);
    EXPECT_TRUE(dynamic_cast<LQSearchViewController *>(nav->topViewController()));
    LQRouter::openOlderFriends(*nav);
    EXPECT_TRUE(dynamic_cast<LQYaoYouMainViewController *>(nav->topViewController()));

    // The page gets a function and not a value, so it can ask for the current state whenever it
    // needs it.
    bool pushed = true;
    auto page = std::dynamic_pointer_cast<YaoYouGroupTableView>(LQSharedViews::makeFriendsPage(
        { 0, 0, 375, 500 }, { .isPushedToOtherVC = [&pushed] { return pushed; } }));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isPushedToOtherVC());
    int followed = 0;
    auto grid
        = std::dynamic_pointer_cast<LQRecommendedHosterView>(LQSharedViews::makeRecommendedHosts(
            { 0, 0, 375, 500 }, QVariantList {}, [&followed] { ++followed; }));
    ASSERT_TRUE(grid);
    // Reports one followed host, which must run the given callback once.
    grid->successHandler({ "10002" });
    EXPECT_EQ(followed, 1);

    LQAppRoutes::uninstall();
    // Without the routes the factory gives null, so callers have to check its result.
    EXPECT_FALSE(LQSharedViews::makeFriendsPage({ 0, 0, 375, 500 }, {}));
    EXPECT_FALSE(LQRouter::shared().remarkEditor);
}

// Sends a gift from a chat, outside a room, and reads the request that reached the local service.
TEST_F(AppDelegateTest, TheGiftPanelsChatModePaysThroughTheChatsRequest)
{
    StandinService service;
    ASSERT_TRUE(service.start());
    // The service must be running first, because its address is known only then; requests go to
    // this base from here on.
    platform::Settings::shared().set("api-base", service.httpBase());
    // Signs in user 10001, so the gift has a sender.
    LQCacheDataShare::shareStore()->setUserVerifyInfo(
        LQUserVerifyModel::initWithUUID({}, {}, "13800000001", "10001", "standin-token-10001"));
    EXPECT_FALSE(LQGiftChatRequest::installed());
    LQAppRoutes::install(*delegate);
    const auto request = LQGiftChatRequest::installed();
    ASSERT_TRUE(request);

    // Counts success and failure alike: the test is about the request sent, and the wait must end
    // on either reply.
    int answers = 0;
    request->sendGiftToFid(
        "10002", "20008", "1", [&answers](const QVariantMap &) { ++answers; },
        [&answers](const QString &, int) { ++answers; });
    ASSERT_TRUE(lqtest::waitUntil([&answers] { return answers > 0; }));
    QStringList forms;
    // Other requests may have reached the service too, so only the gift path is kept. The 0 before
    // the slash is atRoom, which marks a gift sent outside a room.
    for (const StandinHttpRequest &sent : service.api().received()) {
        if (sent.path == QLatin1String("gift/send.html"))
            forms << sent.params.value("atRoom").toString() + "/"
                    + sent.params.value("fid").toString();
    }
    EXPECT_EQ(forms, QStringList { "0/10002" });
    LQAppRoutes::uninstall();
    EXPECT_FALSE(LQGiftChatRequest::installed());
}
