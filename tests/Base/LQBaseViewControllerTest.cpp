/*
 * Runs small screens built on the base view controller inside a real window and navigation stack,
 * and checks what the base gives them: bar styling, back and right buttons, keyboard closing, page
 * events, notifications and the mask. A test usually builds its stack with stackOf, acts through
 * taps on the window, and then reads the stack, the views or the drawn picture. Time stands still
 * unless a test advances it, so animated changes are checked part way or after their duration. The
 * window, the animator and the analytics file start afresh for each test.
 */
#include "BaseScreenTestSupport.h"

#include "Font.h"
#include "LQBaseStyle.h"
#include "LQBaseViewController.h"
#include "LQButton.h"
#include "LQNotificationCenter.h"
#include "NavigationController.h"
#include "Snapshot.h"

using basetest::kLastFrameMs;
using basetest::ScreenTest;

namespace basetest
{
// Adds nothing, so what the tests see is the base class itself. It stands in a named namespace
// because page events carry the full class name, basetest::SettingsScreen, and the event test
// compares it letter by letter.
class SettingsScreen : public LQBaseViewController
{
};
class HiddenBarScreen : public LQBaseViewController
{
public:
    // The wish to hide the bar is set in the constructor, so it is known before the screen is
    // pushed.
    HiddenBarScreen() { setNavigationBarHidden(true); }
};
} // namespace basetest

namespace
{

using basetest::HiddenBarScreen;
using basetest::SettingsScreen;

// A plain view that accepts the focus, which is enough to stand for a text field when the test
// only asks who the first responder is.
class EditingField : public ui::View
{
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

class LQBaseViewControllerTest : public ScreenTest
{
protected:
    // The first screen becomes the root and the rest are pushed in order, so the last one ends on
    // top. The list must not be empty, since front() is read without a check. The stack goes into
    // the window before the pushes, so the screens appear as they would in the app.
    std::shared_ptr<ui::NavigationController> stackOf(std::vector<ui::ViewController::Ptr> screens)
    {
        auto nav = std::make_shared<ui::NavigationController>(screens.front());
        window->setRootViewController(nav);
        for (size_t i = 1; i < screens.size(); ++i)
            nav->pushViewController(screens[i], false);
        return nav;
    }
    // Flattens each recorded event to "kind:page" in the order it was recorded, so that a whole
    // sequence can be compared at once.
    QStringList pageEvents()
    {
        QStringList seen;
        for (const QVariantMap &event : platform::Analytics::shared().events())
            seen << event.value("kind").toString() + ":" + event.value("page").toString();
        return seen;
    }
};

TEST_F(LQBaseViewControllerTest, StylesItsStackAndHidesTheBottomBarWhenPushed)
{
    auto screen = std::make_shared<SettingsScreen>();
    auto nav = stackOf({ screen });
    ui::NavigationBar &bar = nav->navigationBar();
    EXPECT_FALSE(bar.isTranslucent());
    EXPECT_EQ(bar.barTintColor(), QColor("#212223"));
    EXPECT_TRUE(bar.isShadowHidden());
    EXPECT_EQ(bar.titleTextAttributes().color, QColor(Qt::white));
    EXPECT_EQ(ui::Font::pointSize(bar.titleTextAttributes().font), 18);
    EXPECT_EQ(screen->view()->backgroundColor(), QColor("#F4F4F4"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    // An opaque bar takes its height away from the page, so the view starts below it and not at 0.
    EXPECT_EQ(screen->view()->frame().top(), ui::NavigationBar::kHeight) << "opaque bar";
}

TEST_F(LQBaseViewControllerTest, HiddenBarGoesAtOnceAndComesBackAnimatedForTheScreenBelow)
{
    auto below = std::make_shared<SettingsScreen>();
    auto nav = stackOf({ below });
    nav->pushViewController(std::make_shared<HiddenBarScreen>(), false);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(nav->navigationBar().isHidden()) << "without animation";

    nav->popViewController(false);
    window->layoutIfNeeded();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // The frame already holds the final place while the bar is moving, so the drawn state is read
    // instead. Centre minus half the height is the top edge: a bar 40 high drawn with its centre
    // at 10 has its top at -10, partly above the window.
    const ui::LayerState &drawn = nav->navigationBar().presentationLayer();
    EXPECT_LT(drawn.center.y() - drawn.bounds.height() / 2, 0) << "still sliding in";
    advance(ui::NavigationController::kBarSlideDurationMs + kLastFrameMs);
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar().frame().top(), 0);
}

TEST_F(LQBaseViewControllerTest, BackArrowFunctions)
{
    auto first = std::make_shared<SettingsScreen>();
    auto second = std::make_shared<SettingsScreen>();
    auto third = std::make_shared<SettingsScreen>();
    auto nav = stackOf({ first, second, third });
    // The item is looked up again on every tap, because each call that sets a back function may
    // put a new arrow in place.
    auto tapBack = [&](LQBaseViewController &screen) {
        auto item = screen.navigationItem().leftBarButtonItems().front();
        tapView(*item->customView());
    };

    // The number 5 matches no back function. The arrow is still there to tap, but the stack must
    // stay as it is.
    third->enableNavigationBackWithPopFunction(5, false);
    tapBack(*third);
    EXPECT_EQ(nav->topViewController(), third.get()) << "an unknown function does nothing";
    third->enableNavigationBackWithPopFunction(LQBaseViewController::BackPopToRoot, false);
    EXPECT_EQ(third->navigationItem().leftBarButtonItems().front()->customView()->bounds().size(),
        QSizeF(21, 21));
    tapBack(*third);
    // From the third screen the tap goes past the second and lands on the first.
    EXPECT_EQ(nav->topViewController(), first.get());

    // The modal screen gets a stack of its own, because the arrow lives in a navigation item and
    // needs a bar to show it.
    auto modal = std::make_shared<SettingsScreen>();
    auto modalNav = std::make_shared<ui::NavigationController>(modal);
    first->presentViewController(modalNav, false);
    modal->enableNavigationBackWithPopFunction(LQBaseViewController::BackDismiss, true);
    tapBack(*modal);
    // This dismissal is animated, so the presented stack is gone only after the clock has moved
    // past the duration.
    advance(ui::ViewController::kPresentDurationMs + kLastFrameMs);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

TEST_F(LQBaseViewControllerTest, RightButtonAndRightItems)
{
    auto screen = std::make_shared<SettingsScreen>();
    stackOf({ screen });
    int taps = 0;
    auto button = screen->enableNavigationRightButtonWithTitle("保存", [&](LQButton &b) {
        EXPECT_EQ(b.title(), "保存");
        ++taps;
    });
    ASSERT_NE(button, nullptr);
    // The button gets its place in the bar during layout, and a tap before that could miss it.
    window->layoutIfNeeded();
    tapView(*button);
    EXPECT_EQ(taps, 1);

    logLines.clear();
    // An empty title is refused: the call returns null and logs a line, and the button made before
    // stays in the bar.
    EXPECT_EQ(screen->enableNavigationRightButtonWithTitle("", {}), nullptr);
    EXPECT_TRUE(logLines.join("\n").contains("--->创建导航栏右边按钮失败, title为空"));
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().back()->customView(), button.get());

    screen->addRightNavigationButtonWithArray({ std::make_shared<ui::View>(QRectF(0, 0, 30, 30)),
        std::make_shared<ui::View>(QRectF(0, 0, 30, 30)) });
    const auto &items = screen->navigationItem().rightBarButtonItems();
    // Two views give three items, as a fixed space of width 0 is put in front. The count also
    // shows that the new items replace the earlier button; had it stayed there would be four.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->isFixedSpace());
    EXPECT_EQ(items[0]->width(), 0);
}

TEST_F(LQBaseViewControllerTest, TouchOnThePageClosesTheKeyboard)
{
    auto screen = std::make_shared<SettingsScreen>();
    stackOf({ screen });
    auto field = std::make_shared<EditingField>(QRectF(20, 100, 200, 40));
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The field covers y from 100 to 140 and the tap falls at about y 400, so it lands on the page
    // itself and not on the field.
    tapView(*screen->view(), QRectF(100, 400, 1, 1));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(LQBaseViewControllerTest, PageEventsPairWithAppearanceByClassName)
{
    auto first = std::make_shared<SettingsScreen>();
    auto nav = stackOf({ first });
    nav->pushViewController(std::make_shared<HiddenBarScreen>(), false);
    nav->popViewController(false);
    // The screen that leaves ends before the one that comes begins, both on push and on pop. The
    // last begin has no end because that screen is still showing.
    EXPECT_EQ(pageEvents(),
        QStringList({ "page_begin:basetest::SettingsScreen", "page_end:basetest::SettingsScreen",
            "page_begin:basetest::HiddenBarScreen", "page_end:basetest::HiddenBarScreen",
            "page_begin:basetest::SettingsScreen" }));
}

TEST_F(LQBaseViewControllerTest, ObservingEndsWhenTheScreenGoes)
{
    int heard = 0;
    {
        // The inner block holds the sole owner of the screen, so its closing brace destroys it.
        // The notification inside the block is heard and the one after it is not, which makes one
        // in total.
        auto screen = std::make_shared<SettingsScreen>();
        screen->observeNotification("UserInfosUpdate", [&](const LQNotification &) { ++heard; });
        LQNotificationCenter::sendNotificationWithName("UserInfosUpdate");
    }
    LQNotificationCenter::sendNotificationWithName("UserInfosUpdate");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(LQNotificationCenter::observerCount("UserInfosUpdate"), 0);
}

TEST_F(LQBaseViewControllerTest, MaskCoversTheWindowAndReportsTapsAndSwipes)
{
    auto screen = std::make_shared<SettingsScreen>();
    stackOf({ screen });
    int actions = 0;
    screen->setBlackMaskViewClickBlock([&] { ++actions; });
    screen->addBlackMaskViewWithAlpha(0.5);
    // The mask is attached to the window and not to the screen's view, so it covers the navigation
    // bar too.
    ASSERT_EQ(screen->blackMaskView()->superview(), window.get());
    window->tap(QPointF(100, 100));
    // A swipe made by hand: twenty moves of 10 points, 10 ms apart, carry the finger from 50 to
    // 250 in 200 ms. The clock has to move between them, or the gesture would take no time at all.
    // With the tap before it, that makes two actions.
    window->touchDown(1, QPointF(50, 300));
    for (int x = 60; x <= 250; x += 10) {
        advance(10);
        window->touchMove(1, QPointF(x, 300));
    }
    window->touchUp(1, QPointF(250, 300));
    EXPECT_EQ(actions, 2);
    screen->removeBlackMaskView();
    EXPECT_EQ(screen->blackMaskView()->superview(), nullptr);
}

TEST_F(LQBaseViewControllerTest, BaseScreenInAStackShowsBarTitleAndBackArrow)
{
    auto root = std::make_shared<SettingsScreen>();
    root->setTitle("首页");
    auto screen = std::make_shared<SettingsScreen>();
    screen->setTitle("我的设置");
    auto nav = stackOf({ root, screen });
    screen->enableNavigationBackWithPopFunction(LQBaseViewController::BackPop, true);
    screen->enableNavigationRightButtonWithTitle("保存", {});
    // The picture is taken at two pixels per point, so every position read from it below is
    // doubled. Point (187, 5) is pixel (374, 10).
    const QImage image = ui::snapshot(*window, 2);
    basetest::keepSnapshot(image, "base_screen_in_stack.png");

    auto colourAt = [&](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    EXPECT_EQ(colourAt(187, 5), QColor("#212223")) << "the bar runs under the status bar";
    EXPECT_EQ(colourAt(187, 400), QColor("#F4F4F4"));
    EXPECT_EQ(colourAt(187, ui::NavigationBar::kHeight + 0.5), QColor("#F4F4F4"))
        << "no shadow line";
    // One light pixel in the area is enough. Lightness runs from 0 to 255 and the bar's own colour
    // is at 34, far below the limit of 200, so a hit means that something white was drawn there.
    auto whiteIn = [&](const QRectF &area) {
        for (int y = int(area.top() * 2); y < int(area.bottom() * 2); ++y)
            for (int x = int(area.left() * 2); x < int(area.right() * 2); ++x)
                if (image.pixelColor(x, y).lightness() > 200)
                    return true;
        return false;
    };
    const QRectF title = nav->navigationBar().titleRect();
    EXPECT_TRUE(whiteIn(title)) << "white title";
    const ui::View *arrow = screen->navigationItem().leftBarButtonItems().front()->customView();
    // The area reaches 12 points further left than the arrow's view, so an arrow drawn outside its
    // view is still found. The last check then means that the view itself starts more than 11
    // points from the window's edge.
    const QRectF arrowArea = arrow->convertRectTo(arrow->bounds(), nullptr).adjusted(-12, 0, 0, 0);
    EXPECT_TRUE(whiteIn(arrowArea)) << "white back arrow";
    EXPECT_GT(arrowArea.left(), -1);
}

} // namespace
