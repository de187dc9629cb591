/*
 * Checks where a loading overlay lands, that it keeps touches from the page under it, and what
 * each way of hiding removes. Tests hand over a button inside a page, and the overlay is then
 * looked up on the page's own view; without a view it goes to the window. The clock is moved past
 * the fades before a tap, so that the overlay is fully there or fully gone.
 */
#include "BaseScreenTestSupport.h"

#include "Font.h"
#include "LQLoadingView.h"
#include "ProgressHUD.h"
#include "Snapshot.h"
#include "TapGestureRecognizer.h"

using basetest::kLastFrameMs;
using basetest::ScreenTest;

namespace
{

class LQLoadingViewTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        button = std::make_shared<ui::View>(QRectF(100, 300, 100, 44));
        button->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([this](auto &) { ++taps; }));
        screen->view()->addSubview(button);
    }
    size_t overlaysOn(ui::View *view) { return ui::ProgressHUD::allHUDsForView(view).size(); }

    ui::ViewController::Ptr screen;
    ui::View::Ptr button;
    int taps = 0;
};

TEST_F(LQLoadingViewTest, OverlayGoesOnTheOwningPageAndBlocksItsTouches)
{
    LQLoadingView::showProgressViewWithContentMessage("加载中...", button.get());
    ASSERT_EQ(overlaysOn(screen->view().get()), 1u) << "the whole page, not only the button";
    auto *hud = ui::ProgressHUD::allHUDsForView(screen->view().get()).front();
    EXPECT_EQ(hud->labelText(), "加载中...");
    EXPECT_EQ(ui::Font::pointSize(hud->labelFont()), 16);
    EXPECT_EQ(hud->labelFont().weight(), QFont::Light);
    // The extra frame lets the last step of the fade run before the snapshot and the tap.
    advance(ui::ProgressHUD::kFadeDurationMs + kLastFrameMs);
    basetest::keepSnapshot(ui::snapshot(*window, 2), "loading.png");
    tapView(*button);
    EXPECT_EQ(taps, 0);
    LQLoadingView::dismissProgressViewWithView(button.get());
    advance(ui::ProgressHUD::kFadeDurationMs + kLastFrameMs);
    tapView(*button);
    EXPECT_EQ(taps, 1);
}

TEST_F(LQLoadingViewTest, PageHideLeavesTheWindowsOverlayAndTheFullHideTakesAll)
{
    // Given no view, this overlay covers the window and must survive the hiding of the page's
    // overlays.
    LQLoadingView::showProgressViewWithMessage("");
    LQLoadingView::showProgressViewWithContentMessage({}, button.get());
    LQLoadingView::showProgressViewWithContentMessage({}, button.get());
    EXPECT_EQ(overlaysOn(screen->view().get()), 2u) << "overlays stack";
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(window.get()).front()->labelText().isEmpty());

    LQLoadingView::dismissProgressViewWithView(button.get());
    // One call takes both stacked overlays, and they leave the list at once, without waiting for a
    // fade.
    EXPECT_EQ(overlaysOn(screen->view().get()), 0u);
    EXPECT_EQ(overlaysOn(window.get()), 1u);
    LQLoadingView::dismissProgressView();
    EXPECT_EQ(overlaysOn(window.get()), 0u);
}

} // namespace
