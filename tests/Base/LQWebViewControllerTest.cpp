#include "LQWebViewController.h"
#include "BaseScreenTestSupport.h"
#include "LQDialogView.h"
#include "LQRouter.h"
#include "LQToastBoxView.h"
#include "LQUserInfosModel.h"
#include "LQUserVerifyModel.h"
#include "NavigationController.h"
#include "Settings.h"
#include "Snapshot.h"
#include "StandinService.h"
#include "WebView.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace
{

// A web page screen pushed over a root screen, against the stand-in service.
class LQWebViewControllerTest : public basetest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(service.start());
        auto &settings = platform::Settings::shared();
        // Both settings are read before the first change. Some tests also set service-domains, so
        // it is kept here although SetUp leaves it alone.
        saved = { { "service-domains", settings.value("service-domains") },
            { "api-base", settings.value("api-base") } };
        settings.set("api-base", service.httpBase());
        nav = std::make_shared<ui::NavigationController>(std::make_shared<LQBaseViewController>());
        window->setRootViewController(nav);
        advance(basetest::kLastFrameMs);
    }
    void TearDown() override
    {
        // The link actions and router hooks capture locals of the test body by reference. Those
        // locals are gone by now, so the handlers are dropped before the rest of the teardown
        // runs.
        LQWebViewController::setLinkActions({});
        LQRouter::reset();
        for (auto it = saved.begin(); it != saved.end(); ++it)
            platform::Settings::shared().set(it.key(), it.value());
        ScreenTest::TearDown();
    }

    // An empty name gives the address of the web folder itself, which the redirect test uses as a
    // prefix.
    QString page(const QString &name) const { return service.httpBase() + "web/" + name; }

    // The session is entered on both sides: in the client's store, and in the service's table of
    // uid to token.
    void signIn(const QString &uid, const QString &token)
    {
        auto *store = LQCacheDataShare::shareStore();
        store->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID("uuid", "ssid", "13800000000", uid, token));
        auto details = std::make_shared<LQUserInfosModel>();
        details->uid = uid;
        store->setUserDetailInfo(details);
        service.context().sessions.insert(uid, token);
    }

    // Pushes a web page screen and waits for its page.
    void open(const QString &address, const QString &title = {})
    {
        // Each call makes a new screen, and web then refers to the newest one. Screens opened
        // earlier in a test stay below it on the navigation stack.
        web = std::make_shared<LQWebViewController>();
        web->setWebUrlString(address);
        web->setTitle(title);
        nav->pushViewController(web, true);
        advance(ui::NavigationController::kSlideDurationMs + basetest::kLastFrameMs);
        // An ASSERT that fails here leaves only this helper, so the test body would still go on to
        // its next line.
        ASSERT_TRUE(lqtest::waitUntil([&] { return !web->xWebView()->isLoading(); }));
        settle();
    }

    void settle()
    {
        // The condition can't become true, so waitUntil uses up its whole time limit and gives
        // pending work real time to arrive. The test clock then moves on by a frame. Three rounds
        // allow for work that starts further work.
        for (int i = 0; i < 3; ++i) {
            lqtest::waitUntil([] { return false; }, 20);
            advance(basetest::kLastFrameMs);
        }
    }

    std::optional<StandinHttpRequest> lastRequestFor(const QString &path)
    {
        // Later matches overwrite earlier ones, so the newest request wins. Paths are compared
        // without a leading slash, and the result stays empty when the path was not requested.
        std::optional<StandinHttpRequest> found;
        for (const auto &request : service.api().received()) {
            if (request.path == path)
                found = request;
        }
        return found;
    }

    void tapLink(const QString &href)
    {
        // The href must match exactly as the page reports it, relative or absolute. The first
        // match is tapped, and the return keeps a found link from reaching the failure below.
        for (const auto &link : web->xWebView()->links()) {
            if (link.href == href) {
                tapView(*web->xWebView(), link.rect);
                settle();
                return;
            }
        }
        FAIL() << "no link " << href.toStdString();
    }

    // The screens the client's links open, each recorded as "<screen> <id>".
    static void fillRouter(QStringList &acted)
    {
        // The hooks keep a reference to acted, so the list must live for as long as links can be
        // tapped.
        auto &router = LQRouter::shared();
        router.zone = [&](const QString &uid) { acted << "zone " + uid; };
        router.liveRoom = [&](const LQLiveRoomEntry &room) { acted << "room " + room.roomId; };
        router.recharge = [&] { acted << "recharge"; };
    }

    QString toastText() const
    {
        // The cast gives null when the shared dialog shows something other than a toast box, and
        // the text then reads as empty.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }

    StandinService service;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<LQWebViewController> web;
    QMap<QString, QString> saved;
};

TEST_F(LQWebViewControllerTest, OwnPagesGetTheEscapedCredentialsAndGiveTheTitle)
{
    // This token holds characters with a meaning in a query. Unescaped, "t+k&n=1" would split at
    // the & into the token "t+k" and a further item n=1, which the count of two items below would
    // catch.
    signIn("10001", "t+k&n=1");
    open(page("activity.html"), "活动");

    EXPECT_EQ(web->title(), QStringLiteral("周末狂欢夜"));
    const auto request = lastRequestFor("web/activity.html");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query.queryItemValue("uid", QUrl::FullyDecoded), "10001");
    EXPECT_EQ(request->query.queryItemValue("token", QUrl::FullyDecoded), "t+k&n=1");
    EXPECT_EQ(request->query.queryItems().size(), 2);
    // The page's picture is requested separately and may come after the page has loaded, so it is
    // waited for. Its address must not carry the token.
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return lastRequestFor("comm/web/activity_banner.png").has_value(); }));
    EXPECT_FALSE(lastRequestFor("comm/web/activity_banner.png")->query.hasQueryItem("token"));
    settle();
    basetest::keepSnapshot(ui::snapshot(*window, 2), "webpage.png");
}

TEST_F(LQWebViewControllerTest, OtherSitesGetNoCredentialsAndTheirClientLinksDoNothing)
{
    // Signing in first matters: without a session there would be no credentials to hold back, and
    // the empty query below would prove nothing.
    signIn("10001", "secret");
    platform::Settings::shared().set("service-domains", "lq.example");
    QStringList acted;
    fillRouter(acted);
    LQWebViewController::setLinkActions({
        .bindWechat = [&](LQWebViewController &, LQWebLinkActions::BindDone) { acted << "wechat"; },
    });
    open(page("activity.html"));

    const auto request = lastRequestFor("web/activity.html");
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->query.isEmpty()) << request->query.toString().toStdString();
    for (const QString href : { "/web/anchor_10001_zone", "/web/live_20001_room",
             "/web/diamond_recharge", "/web/account_lockWx" }) {
        // The link tapped in the round before led away to a page that was not found, so the page
        // with the links is opened afresh for each one.
        open(page("activity.html"));
        tapLink(href);
        // An ordinary link there: followed, and the page answers not found.
        ASSERT_TRUE(lqtest::waitUntil([&] { return lastRequestFor(href.mid(1)).has_value(); }))
            << href.toStdString();
    }
    EXPECT_TRUE(acted.isEmpty()) << acted.join(", ").toStdString();
}

TEST_F(LQWebViewControllerTest, ClientLinksOnOwnPagesActInsteadOfLoading)
{
    QStringList acted;
    fillRouter(acted);
    open(page("activity.html"));
    // The links are tapped one after another without reopening the page. That works only because a
    // link that acts leaves the page where it is.
    tapLink("/web/anchor_10001_zone");
    tapLink("/web/live_20001_room");
    tapLink("/web/diamond_recharge");
    // Without a binding connected, the WeChat link only writes a log line.
    tapLink("/web/account_lockWx");

    // The id comes from the middle of the link: "/web/anchor_10001_zone" is recorded as "zone
    // 10001".
    EXPECT_EQ(acted, (QStringList { "zone 10001", "room 20001", "recharge" }));
    for (const QString path : { "web/anchor_10001_zone", "web/live_20001_room",
             "web/diamond_recharge", "web/account_lockWx" })
        EXPECT_FALSE(lastRequestFor(path)) << path.toStdString();
    EXPECT_EQ(web->xWebView()->url().path(), "/web/activity.html");
    EXPECT_TRUE(logLines.join('\n').contains("WeChat binding"));
}

// The stand-in answers as "localhost" for the service and as 127.0.0.1 for a
// site elsewhere, whose pages send the client on to the client's own links by
// a redirect: opened first or reached by a link on the service's page, such a
// redirect neither acts nor loads. The service's own redirect still acts.
TEST_F(LQWebViewControllerTest, ClientLinksReachedByARedirectFromElsewhereAreRefused)
{
    platform::Settings::shared().set("service-domains", "localhost");
    QStringList acted;
    fillRouter(acted);
    LQWebViewController::setLinkActions({
        .bindWechat = [&](LQWebViewController &, LQWebLinkActions::BindDone) { acted << "wechat"; },
    });
    const QString elsewhere = page("");
    const QString own = QString(elsewhere).replace("127.0.0.1", "localhost");
    const auto redirectFrom = [&](const QString &name, const QString &to) {
        // The target is captured by value because the handler runs after redirectFrom has
        // returned.
        service.api().addRawHandler(
            "web/" + name,
            [to](const StandinHttpRequest &) {
                StandinHttpResponse moved;
                moved.status = 302;
                moved.headers.append({ "Location", to.toUtf8() });
                return moved;
            },
            StandinApi::Access::Open);
    };
    redirectFrom("bind.html", own + "account_lockWx");
    // The query of this target ends in "_lockWx", like the path of the WeChat link, yet neither
    // the recharge nor the binding may run.
    redirectFrom("pay.html", own + "diamond_recharge?from=bind.html_lockWx");
    // A target without a host stays on the host that was asked, so this redirect remains the
    // service's own.
    redirectFrom("own-pay.html", "/web/diamond_recharge");
    service.api().addRawHandler(
        "web/links.html",
        [&](const StandinHttpRequest &) {
            StandinHttpResponse links;
            links.contentType = "text/html; charset=utf-8";
            links.body
                = ("<title>links</title><a href=\"" + elsewhere + "bind.html\">bind</a>").toUtf8();
            return links;
        },
        StandinApi::Access::Open);

    const struct {
        QString opened;
        QString tapped; // on the opened page, when set
        QStringList acts;
    } cases[] = {
        { elsewhere + "bind.html", {}, {} },
        { elsewhere + "pay.html", {}, {} },
        { own + "links.html", elsewhere + "bind.html", {} },
        { own + "own-pay.html", {}, { "recharge" } },
    };
    for (const auto &c : cases) {
        acted.clear();
        open(c.opened);
        if (!c.tapped.isEmpty()) {
            tapLink(c.tapped);
            ASSERT_TRUE(lqtest::waitUntil([&] { return !web->xWebView()->isLoading(); }));
        }
        EXPECT_EQ(acted, c.acts) << c.opened.toStdString();
        // Received requests are not cleared between cases, so these two checks also cover every
        // case before the current one.
        EXPECT_FALSE(lastRequestFor("web/account_lockWx")) << c.opened.toStdString();
        EXPECT_FALSE(lastRequestFor("web/diamond_recharge")) << c.opened.toStdString();
    }
}

TEST_F(LQWebViewControllerTest, WechatBindingTellsItsResultAndClosesWhenBound)
{
    // Holds the callback of the latest tap. Each use takes it out with std::exchange, so a filled
    // pending in the next round shows that the new tap handed over a callback of its own.
    LQWebLinkActions::BindDone pending;
    LQWebViewController::setLinkActions({
        .bindWechat = [&](LQWebViewController &,
                          LQWebLinkActions::BindDone done) { pending = std::move(done); },
    });
    open(page("activity.html"));

    // An empty failure message is replaced by a general text, while a given one is shown as it is.
    const struct {
        QString message;
        QString shown;
    } failures[] = { { "", "微信绑定错误" }, { "该微信已绑定其他账号", "该微信已绑定其他账号" } };
    for (const auto &failure : failures) {
        tapLink("/web/account_lockWx");
        ASSERT_TRUE(pending);
        std::exchange(pending, {})(false, failure.message);
        EXPECT_EQ(toastText(), failure.shown);
        // The root and the web page screen make two: a failed binding leaves the page open so that
        // the user can try again.
        EXPECT_EQ(nav->viewControllers().size(), 2u);
    }
    tapLink("/web/account_lockWx");
    std::exchange(pending, {})(true, {});
    advance(ui::NavigationController::kSlideDurationMs + basetest::kLastFrameMs);
    EXPECT_EQ(toastText(), "微信绑定成功");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LQWebViewControllerTest, BackGoesThroughThePagesThenCloses)
{
    signIn("10001", "secret");
    // The from=store query is what makes this a store page for the balance check at the end.
    open(page("activity.html") + "?from=store");
    tapLink("about.html");
    ASSERT_TRUE(lqtest::waitUntil([&] { return web->title() == QStringLiteral("关于我们"); }));

    // The web view still has an earlier page, so the first back step stays inside the screen and
    // the stack keeps its two controllers.
    web->navLeftBackBtnClick();
    ASSERT_TRUE(lqtest::waitUntil([&] { return web->title() == QStringLiteral("周末狂欢夜"); }));
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // Leaving a store page refreshes the user's balances.
    service.api().clearReceived();
    // No earlier page is left, so this step closes the screen. The request list was emptied just
    // before, so a sync request found below must come from leaving.
    web->navLeftBackBtnClick();
    advance(ui::NavigationController::kSlideDurationMs + basetest::kLastFrameMs);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(lqtest::waitUntil([&] { return lastRequestFor("sync/me.html").has_value(); }));
}

} // namespace
