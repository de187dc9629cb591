// The web page screen's share button with what the app installs: the room's
// share sheet, the platform of the entry picked, the share helper and the
// desktop's social stand-in.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "BarButtonItem.h"
#include "LQAppRoutes.h"
#include "LQRoomShareButton.h"
#include "LQRoomShareView.h"
#include "LQWebViewController.h"
#include "NavigationController.h"
#include "SocialAggregator.h"

namespace
{

class WebPageShareTest : public apptest::AppScreenTest
{
protected:
    // The base set-up comes first because it makes the window that the delegate and the stack are
    // given. The aggregator is reset before the delegate is built, so shares left by an earlier
    // test are gone before the app is put together.
    void SetUp() override
    {
        AppScreenTest::SetUp();
        platform::SocialAggregator::resetShared();
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        nav = std::make_shared<ui::NavigationController>(std::make_shared<LQBaseViewController>());
        window->setRootViewController(nav);
    }
    // The sheet is a shared object that outlives the test, so it is taken out of the window while
    // the window still exists. The routes were installed with a reference to the delegate and
    // therefore go before it.
    void TearDown() override
    {
        LQRoomShareView::getShareView().removeFromSuperview();
        window->setRootViewController(nullptr);
        nav.reset();
        LQAppRoutes::uninstall();
        delegate.reset();
        platform::SocialAggregator::resetShared();
        AppScreenTest::TearDown();
    }
    // A page with its share button, pushed; the button tapped and the sheet's entry picked.
    std::shared_ptr<LQWebViewController> shareFrom(const QString &address, int entry)
    {
        auto page = std::make_shared<LQWebViewController>();
        page->setWebUrlString(address);
        page->setShouldShowShareBtn(true);
        page->setFrom(7);
        page->setTitle(QStringLiteral("活动"));
        nav->pushViewController(page, false);
        settle();
        // The page puts its share button last among the right items, so back() finds it whatever
        // stands before it.
        ui::View *button = page->navigationItem().rightBarButtonItems().back()->customView();
        EXPECT_TRUE(button);
        // ASSERT macros need a void function and EXPECT carries on after a failure, so this return
        // is what keeps a missing button from being dereferenced below.
        if (!button)
            return page;
        tapView(*button);
        settle();
        LQRoomShareView &sheet = LQRoomShareView::getShareView();
        EXPECT_TRUE(sheet.superview()) << "the room's share sheet";
        // Each button carries its entry number as its tag, so the sheet may order its buttons
        // freely.
        if (sheet.shareTypes().contains(entry)) {
            for (const auto &choice : sheet.btnArr())
                if (choice->tag() == entry)
                    tapView(*choice);
        } else if (!sheet.btnArr().empty()) {
            // Weibo (3) has no button on the sheet: its entry as the sheet would hand it on.
            sheet.btnArr().front()->onCLickBtnHandler(entry);
        }
        settle();
        return page;
    }

    std::unique_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(WebPageShareTest, ThePageAddressIsTheTextAndTheLinkAndWeiboGetsAScheme)
{
    struct Case {
        int entry;
        QString address;
        QString target;
        QString shared; // the address shared and kept by the page
    };
    const Case cases[] = {
        { 1, "https://lq.test/act.html", "qq-friend", "https://lq.test/act.html" },
        { 2, "lq.test/act.html", "wechat-session", "lq.test/act.html" },
        { 3, "lq.test/act.html", "weibo", "http://lq.test/act.html" },
        { 3, "https://lq.test/act.html", "weibo", "https://lq.test/act.html" },
        { 3, "http://lq.test/act.html", "weibo", "http://lq.test/act.html" },
        { 4, "lq.test/act.html", "qzone", "lq.test/act.html" },
        { 5, "lq.test/act.html", "wechat-timeline", "lq.test/act.html" },
    };
    // This is a reference to the live list, so it grows as the loop shares. That is why the count
    // is taken anew for each case and the newest share is read with last().
    const auto &shares = platform::SocialAggregator::shared().shares();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString() + " " + c.address.toStdString());
        const int before = int(shares.size());
        const auto page = shareFrom(c.address, c.entry);
        ASSERT_TRUE(pumpUntil([&] { return shares.size() == before + 1; }));
        const auto &made = shares.last();
        EXPECT_EQ(made.target, c.target);
        EXPECT_EQ(made.title, "活动");
        EXPECT_EQ(made.text, c.shared);
        EXPECT_EQ(made.link, c.shared);
        EXPECT_EQ(page->webUrlString(), c.shared);
        // Each case pushes its own page, so the stack goes back to its root before the next one.
        nav->popToRootViewController(false);
        settle();
    }
}

} // namespace
