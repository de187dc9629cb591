#include "LQLaunchWork.h"
#include "AppScreenTestSupport.h"
#include "HostWindow.h"
#include "LQStartPageViewController.h"
#include "LayerAnimator.h"
#include "NavigationController.h"

#include <QCoreApplication>

namespace
{

class LQLaunchWorkTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        ui::LayerAnimator::shared().setJumpsToEnd(false);
        LQStartPageViewController::setRoutes({});
    }
    // The host draws a frame, and what waits for its end runs.
    void drawFrame(ui::HostWindow &host)
    {
        host.grab();
        QCoreApplication::processEvents();
    }
};

} // namespace

// The launch's own work would hold back the frame that shows the start
// page's buttons: it runs after that frame, not after the splash's.
TEST_F(LQLaunchWorkTest, WaitsForTheFrameThatShowsTheStartPagesButtons)
{
    ui::HostWindow host(window);
    LQLaunchWork::watch(host);
    int ran = 0;
    LQLaunchWork::afterPageFrame([&ran] { ++ran; });
    auto page = std::make_shared<LQStartPageViewController>();
    window->setRootViewController(std::make_shared<ui::NavigationController>(page));
    window->layoutIfNeeded();

    drawFrame(host); // the splash alone
    ASSERT_TRUE(page->madeButtonsView()) << "the buttons come in after the first frame";
    EXPECT_EQ(ran, 0);
    drawFrame(host); // the buttons under the splash, before the fade has moved
    EXPECT_EQ(ran, 0);
    advance(16);
    drawFrame(host);
    EXPECT_EQ(ran, 1);
    // Work asked for later runs at once.
    LQLaunchWork::afterPageFrame([&ran] { ++ran; });
    EXPECT_EQ(ran, 2);
}

// After an automatic sign-in no start page is coming: any page's frame serves.
TEST_F(LQLaunchWorkTest, AnyOtherPagesFrameServesToo)
{
    ui::HostWindow host(window);
    LQLaunchWork::watch(host);
    int ran = 0;
    LQLaunchWork::afterPageFrame([&ran] { ++ran; });
    window->setRootViewController(std::make_shared<ui::ViewController>());
    drawFrame(host);
    EXPECT_EQ(ran, 1);
    drawFrame(host);
    EXPECT_EQ(ran, 1) << "once";
}
