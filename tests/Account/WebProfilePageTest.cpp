// The web profile page and the phone-binding view.
#include "AccountScreenFixture.h"
#include "LQBindPhoneNumberView.h"
#include "LQButton.h"
#include "LQWebUpdateUserInfosViewController.h"
#include "Settings.h"
#include "WebView.h"

#include <QTcpServer>
#include <QUrlQuery>

namespace
{

class WebProfilePageTest : public AccountScreenTest
{
protected:
    // Listening without a port number lets the system pick a free one. The server closes when the
    // function returns, which leaves a port number that nothing is listening on.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        return server.serverPort();
    }
    // Sets the address, title and back type before the page is shown, because its view may read
    // them as soon as it loads.
    std::shared_ptr<LQWebUpdateUserInfosViewController> page(int backType, const QString &address)
    {
        auto screen = std::make_shared<LQWebUpdateUserInfosViewController>();
        screen->setNavTitle("编辑资料");
        screen->setWebUrlString(address);
        screen->setBackType(backType);
        return screen;
    }
};

// Covers four back types, each with the service up and then down. Type 0 goes back one page, type
// 1 goes to the root, type 2 closes a presented page and the unlisted type 5 stays. In each case
// the user's details are requested again.
TEST_F(WebProfilePageTest, BackLeavesAsTheBackTypeSaysAlsoWithTheServiceGone)
{
    signInAsXiaoming();
    settleSignIn();
    const QString address = service.httpBase() + "web/profile.html";
    for (const bool offline : { false, true }) {
        for (const int backType : { 0, 1, 2, 5 }) {
            SCOPED_TRACE(
                ::testing::Message() << "backType " << backType << (offline ? " offline" : ""));
            auto root = std::make_shared<ui::ViewController>();
            auto middle = std::make_shared<ui::ViewController>();
            auto screen = page(backType, address);
            show(root);
            nav->pushViewController(middle, false);
            // From the stack root, middle, page, going back one step ends on middle and going to
            // the root ends on root.
            ui::ViewController *expectedTop = backType == 0 ? middle.get() : root.get();
            std::shared_ptr<ui::NavigationController> presented;
            if (backType == 2) {
                // A presented page has its own navigation controller and lies over the stack, so
                // once it closes, middle is on top again.
                presented = std::make_shared<ui::NavigationController>(screen);
                nav->presentViewController(presented, false);
                expectedTop = middle.get();
            } else {
                nav->pushViewController(screen, false);
            }
            advance(kSettleMs);
            // The address changes after the page has settled, so the failure hits the request made
            // on leaving.
            if (offline)
                platform::Settings::shared().set(
                    "api-base", QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
            clearToast();
            service.api().clearReceived();
            screen->popViewController();
            // A presented page has left when nothing is presented any more, and a pushed one when
            // the expected controller is on top.
            auto left = [&] {
                if (backType == 2)
                    return nav->presentedViewController() == nullptr;
                return top() == expectedTop;
            };
            // Offline the details request fails after its retries; the toast
            // shows for a moment, so it is caught while it is up.
            bool toasted = false;
            // Runs until the page has left, for at most 100 rounds. Type 5 does not leave, so
            // there the toast ends the loop when offline, and the arrival of the details request
            // when online.
            for (int i = 0; i < 100
                 && !(backType == 5
                         ? (offline ? toasted : !sentPathsOf({ "sync/me.html" }).isEmpty())
                         : left());
                 ++i) {
                // The condition is false on purpose: the call just waits out its time so that
                // network answers can come in before the clock advances.
                lqtest::waitUntil([] { return false; }, 20);
                advance(500);
                toasted = toasted || !toast().isEmpty();
            }
            advance(kSettleMs);
            if (backType == 5)
                EXPECT_EQ(top(), screen.get()) << "an unknown back type stays";
            else
                EXPECT_TRUE(left());
            EXPECT_EQ(toasted, offline) << "offline: the message, and away all the same";
            // Offline the requests go to the closed port, so the service must have seen none.
            EXPECT_EQ(sentPathsOf({ "sync/me.html" }).size(), offline ? 0 : 1);
            // Put back for the next round, which signs in to nothing new and needs the service's
            // address again.
            platform::Settings::shared().set("api-base", service.httpBase());
        }
    }
}

// Reads the address the web view was really given and takes it apart as a query, so the order of
// the parameters does not matter.
TEST_F(WebProfilePageTest, TheServicesOwnPageGetsTheUsersUidAndToken)
{
    signInAsXiaoming();
    settleSignIn();
    auto own = page(0, service.httpBase() + "web/profile.html");
    show(own);
    ASSERT_TRUE(lqtest::waitUntil([&] { return !own->xWebView()->url().isEmpty(); }));
    const QUrlQuery ownQuery(own->xWebView()->url());
    EXPECT_EQ(ownQuery.queryItemValue("uid"), "10001");
    EXPECT_EQ(ownQuery.queryItemValue("token"), "standin-token-10001");
    EXPECT_EQ(own->title(), "编辑资料");
}

// Needs neither a service nor a window: the view gets a frame, is laid out at once and its parts
// are measured.
TEST(LQBindPhoneNumberViewTest, LaysOutItsFormInsideItsFrame)
{
    LQBindPhoneNumberView view(QRectF(0, 0, 375, 400));
    view.layoutIfNeeded();
    const QRectF bounds = view.bounds();
    // The parts have different classes, so they are cast to the common base to fit in one list.
    for (const ui::View *part : { static_cast<ui::View *>(view.numberTextField()),
             static_cast<ui::View *>(view.verificationTextField()),
             static_cast<ui::View *>(view.getVerificationCodeBtn()),
             static_cast<ui::View *>(view.confirmBtn()), view.warningView() }) {
        EXPECT_TRUE(bounds.contains(part->frame())) << part->frame().y();
        // An empty frame could lie inside the bounds and still show nothing, so the size is
        // checked as well.
        EXPECT_FALSE(part->frame().isEmpty());
    }
    EXPECT_TRUE(view.successfulView()->isHidden());
    EXPECT_LT(
        view.numberTextField()->frame().bottom(), view.verificationTextField()->frame().top());
}

} // namespace
