// Every opener of a personal space, with the routes the app installs and
// against the stand-in as 10001: each pushes the page for its user and none
// falls back to the router's log line.
#include "AddFriendViewController.h"
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "BarButtonItem.h"
#include "LQAppRoutes.h"
#include "LQBannerView.h"
#include "LQBlackListViewController.h"
#include "LQFriendsApplyViewController.h"
#include "LQGiftViewController.h"
#include "LQOnlineSearchViewController.h"
#include "LQRoomOpening.h"
#include "LQRouter.h"
#include "LQSingleChatViewController.h"
#include "LQUserVerifyModel.h"
#include "LQVevOzevAnchorModel.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevHomeViewController.h"
#include "LQWebViewController.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"
#include "SearchBar.h"
#include "Settings.h"
#include "StandinService.h"
#include "TableView.h"
#include "TextField.h"
#include "WebView.h"

namespace
{

class ZoneOpenersTest : public apptest::AppScreenTest
{
protected:
    // The order matters: the service must run before its address can be written to the settings,
    // and the settings and the signed-in user must be in place before the main interface is built
    // and starts to load. The log is cleared last, so lines from the start-up don't count against
    // the openers.
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // A fatal failure here skips the test body but still runs TearDown. The saved map is then
        // empty, so no setting is overwritten.
        ASSERT_TRUE(service.start());
        auto &settings = platform::Settings::shared();
        // The old value of each address is kept before it is replaced, because the settings are
        // shared by the whole process and TearDown has to put them back.
        for (const char *key : { "api-base", "accounts-base", "download-base", "web-base" }) {
            saved.insert(key, settings.value(key));
            settings.set(key, service.httpBase());
        }
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID("u", "s", "138", "10001", "standin-token-10001"));
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        LQRouter::showMainInterface();
        // Every case pushes onto this tab's stack and checks it through tab(), so it has to be the
        // current one.
        helper().setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
        settle();
        logLines.clear();
    }
    void TearDown() override
    {
        LQAppRoutes::uninstall();
        delegate.reset();
        for (auto it = saved.begin(); it != saved.end(); ++it)
            platform::Settings::shared().set(it.key(), it.value());
        AppScreenTest::TearDown();
    }
    static LQMainViewControllerHelper &helper()
    {
        return LQMainViewControllerHelper::defaultHelper();
    }
    static ui::NavigationController &tab() { return *helper().navVevOzev(); }
    // Pushes without animation and lets the screen settle, so that a case can use its views
    // straight away.
    void show(const std::shared_ptr<ui::ViewController> &screen)
    {
        tab().pushViewController(screen, false);
        settle();
    }
    // Taps a row as a person does, once the screen's rows have arrived.
    void tapRow(ui::TableView &table, int row)
    {
        // Rows arrive from the service some time after the push, and row 0 needs a count of at
        // least 1. A failed ASSERT leaves this helper alone, not the test: the caller goes on and
        // fails later, when no space is on top.
        ASSERT_TRUE(pumpUntil([&] { return table.numberOfRowsInSection(0) > row; }));
        table.layoutIfNeeded();
        // The row's rectangle is in the table's coordinates. Converting to nullptr gives window
        // coordinates, which is what the window's tap takes.
        window->tap(
            table.convertPointTo(table.rectForRowAtIndexPath({ 0, row }).center(), nullptr));
    }

    // As a member, the service is destroyed after TearDown has run, so it still answers while the
    // routes and the delegate are being taken down.
    StandinService service;
    QMap<QString, QString> saved;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(ZoneOpenersTest, EveryOpenerPushesTheSpaceOfItsUser)
{
    // Each case is a way to open a space and the user expected there. The openers run one after
    // another in the same app, so each must leave nothing behind that the loop's clean-up doesn't
    // undo.
    const struct {
        const char *name;
        std::function<void()> open;
        QString uid;
    } cases[] = {
        { "gift row",
            [this] {
                auto screen = std::make_shared<LQGiftViewController>();
                show(screen);
                tapRow(screen->tableView(), 0);
            },
            "10101" },
        { "friend application row",
            [this] {
                auto screen = std::make_shared<LQFriendsApplyViewController>();
                show(screen);
                tapRow(*screen->xTableView(), 0);
            },
            "10104" },
        { "blacklist row",
            [this] {
                auto screen = std::make_shared<LQBlackListViewController>();
                show(screen);
                tapRow(*screen->tableView(), 0);
            },
            "10301" },
        { "online search row",
            [this] {
                auto screen = std::make_shared<LQOnlineSearchViewController>();
                show(screen);
                screen->searchTextField().setText("2020");
                // The search is started directly instead of through a key, and the first hit for
                // 2020 is user 20201.
                screen->startSearch();
                tapRow(screen->searchTableView(), 0);
            },
            "20201" },
        { "search by number",
            [this] {
                auto screen = std::make_shared<AddFriendViewController>();
                show(screen);
                screen->searchBar().setText("10101");
                // Key presses sent to the window go to the first responder, so the field must have
                // the focus before Return is sent.
                screen->searchBar().searchField().becomeFirstResponder();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                window->sendKeyPress(&enter);
                // The page comes up only after the search has been answered, so this waits for it
                // on the stack. The result is dropped on purpose: the loop's own check reports a
                // page that never came.
                pumpUntil(
                    [] { return dynamic_cast<LQZoneViewController *>(tab().topViewController()); });
            },
            "10101" },
        { "room not live",
            [] {
                LQVevOzevAnchorModel room;
                room.uid = "10103";
                room.roomId = "10103";
                // The action is performed directly with a room filled in by hand, so this case
                // needs no row or live room from the service.
                LQRoomOpening::perform(LQRoomOpening::Action::Zone, room, &tab());
            },
            "10103" },
        { "banner of open type 2",
            [this] {
                LQBannerView *banner = helper().vevOzevHome()->banner();
                // The home page sets the block at a time of its own, so calling it at once could
                // hit an empty function. The check for a null banner comes first in the condition,
                // which keeps the wait from dereferencing it.
                ASSERT_TRUE(pumpUntil([banner] { return banner && banner->tapGestureBlock; }));
                banner->tapGestureBlock("10102", QString(), 2);
            },
            "10102" },
        { "chat's space button",
            [this] {
                auto chat = std::make_shared<LQSingleChatViewController>("10101");
                show(chat);
                // The space button is the last of the chat's right items.
                tapView(*chat->navigationItem().rightBarButtonItems().back()->customView());
            },
            "10101" },
        { "web link _zone",
            [this] {
                auto web = std::make_shared<LQWebViewController>();
                web->setWebUrlString(service.httpBase() + "web/activity.html");
                show(web);
                ui::WebView &page = *web->xWebView();
                // The links and their places are read after the page has loaded and settled.
                // Before that the loop below could find none, tap nothing and leave the web page
                // on top.
                ASSERT_TRUE(pumpUntil([&page] { return !page.isLoading(); }));
                settle();
                // The link is found by its address and tapped where it is drawn. Its number,
                // 10001, is the user the space must open for.
                for (const auto &link : page.links())
                    if (link.href == "/web/anchor_10001_zone")
                        window->tap(page.convertRectTo(link.rect, nullptr).center());
            },
            "10001" },
        { "boards page row",
            [this] {
                LQVevOzevHomeViewController &home = *helper().vevOzevHome();
                // One page width to the right brings the boards page into view, so that the tap
                // lands on its table.
                home.scrView().setContentOffset({ home.scrView().bounds().width(), 0 });
                settle();
                // Casting to a reference throws when the type doesn't match, so a different page
                // or table fails here and is not tapped by mistake.
                auto &page = dynamic_cast<LQVevOzevBoardView &>(*home.boardsPage());
                tapRow(dynamic_cast<ui::TableView &>(page.tableView()), 0);
            },
            "20004" }, // the first three stand in the header
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        settle();
        auto *zone = dynamic_cast<LQZoneViewController *>(tab().topViewController());
        // ASSERT ends the whole test, so the cases after a failed one don't run. It also guards
        // the use of the pointer below.
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->uid(), c.uid);
        // This text marks the router's fallback line. The log isn't cleared between cases, so a
        // line from one case shows up in the later ones too; the first case reported is the one to
        // look at.
        EXPECT_TRUE(logLines.filter("尚未接入").isEmpty()) << logLines.join('\n').toStdString();
        tab().popToRootViewController(false);
        // The boards page case scrolls the home view sideways, so the offset is reset along with
        // the stack and each case starts from the same screen.
        helper().vevOzevHome()->scrView().setContentOffset({ 0, 0 });
        settle();
    }
}

} // namespace
