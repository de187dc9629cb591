#include "AlertView.h"
#include "AppScreenTestSupport.h"
#include "HostWindow.h"
#include "ImageView.h"
#include "LQHistoryLoginStore.h"
#include "LQMessageRegisterViewController.h"
#include "LQStartPageButtonsView.h"
#include "LQStartPageSignal.h"
#include "LQStartPageViewController.h"
#include "LQUserDefaultsStore.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Screen.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace
{

class LQStartPageTest : public apptest::AppScreenTest
{
protected:
    void TearDown() override
    {
        LQStartPageViewController::setRoutes({});
        AppScreenTest::TearDown();
    }
    std::shared_ptr<LQStartPageViewController> show()
    {
        auto page = std::make_shared<LQStartPageViewController>();
        window->setRootViewController(std::make_shared<ui::NavigationController>(page));
        window->layoutIfNeeded();
        return page;
    }
    void rememberUser(const QString &uid)
    {
        auto verify = std::make_shared<LQUserVerifyModel>();
        verify->uid = uid;
        verify->token = "t-" + uid;
        LQHistoryLoginStore::addHistoryLoginVerifyWithModel(verify);
    }
    QList<ui::AlertView *> alerts() const
    {
        QList<ui::AlertView *> found;
        for (const auto &child : window->subviews()) {
            if (auto *alert = dynamic_cast<ui::AlertView *>(child.get()))
                found << alert;
        }
        return found;
    }
    int logins = 0;
    LQStartPageRoutes::LoginResult pending;
};

} // namespace

TEST_F(LQStartPageTest, WithoutAHistoryTheSplashFadesToTheButtonsWithoutAlert)
{
    LQUserDefaultsStore::addUserDefaultsWithKey("AutoLoginMarkBool", true);
    LQStartPageViewController::setRoutes({ .loginReady = [this](auto) { ++logins; } });
    auto page = show();
    ASSERT_TRUE(page->bgImageView()->superview());
    EXPECT_EQ(page->bgImageView()->image().bitmap(), ui::Image::named("START_pagwwe.jpg").bitmap());
    settle(1100);
    EXPECT_FALSE(page->bgImageView()->superview());
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(LQStartPageTest, SignsTheNewestRememberedUserInAndAlertsWhenThatFails)
{
    rememberUser("10002");
    rememberUser("10001");
    LQUserDefaultsStore::addUserDefaultsWithKey("AutoLoginMarkBool", true);
    LQStartPageViewController::setRoutes({ .loginReady = [this](auto result) {
        ++logins;
        pending = std::move(result);
    } });
    auto page = show();
    ASSERT_EQ(logins, 1);
    EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->uid, "10001");
    settle(1100);
    EXPECT_TRUE(page->bgImageView()->superview()) << "the splash stays while the login runs";

    pending(-1, "登陆超时");
    settle(1100);
    EXPECT_FALSE(page->bgImageView()->superview());
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().front()->message(), "无法登录, 请检查网络设置.");
}

TEST_F(LQStartPageTest, WithoutTheFlagTheHistoryIsNotUsed)
{
    rememberUser("10001");
    LQUserDefaultsStore::addUserDefaultsWithKey("AutoLoginMarkBool", false);
    LQStartPageViewController::setRoutes({ .loginReady = [this](auto) { ++logins; } });
    show();
    EXPECT_EQ(logins, 0);
}

TEST_F(LQStartPageTest, TheRegisterButtonOpensTheRegistrationAndSocialButtonsTheirRoute)
{
    QList<int> platforms;
    LQStartPageViewController::setRoutes(
        { .thirdPartyLogin = [&platforms](ui::ViewController &, int tag) { platforms << tag; } });
    auto page = show();
    settle(1100);
    page->onRegisterButtonAction();
    settle(600);
    auto *nav = page->navigationController();
    ASSERT_TRUE(nav);
    EXPECT_TRUE(dynamic_cast<LQMessageRegisterViewController *>(nav->topViewController()));
    page->onThirdLoginButtonAction(2);
    EXPECT_EQ(platforms, QList<int> { 2 });
}

// On screen the first frame is the splash alone: the buttons are made (their
// pictures decoded) only once it is up, and then come in under the splash,
// working as ever.
TEST_F(LQStartPageTest, OnScreenTheButtonsComeInUnderTheSplashOnlyAfterTheFirstFrame)
{
    LQStartPageViewController::setRoutes({});
    auto host = std::make_unique<ui::HostWindow>(window);
    auto page = show();
    const auto &before = page->view()->subviews();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before.front().get(), page->bgImageView());
    host.reset(); // a host that goes counts as having shown its frame
    const auto &after = page->view()->subviews();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.front().get(), page->buttonsView());
    EXPECT_EQ(after.back().get(), page->bgImageView());
    settle(1100);
    tapView(*page->buttonsView()->registerButton());
    settle(600);
    EXPECT_TRUE(dynamic_cast<LQMessageRegisterViewController *>(
        page->navigationController()->topViewController()));
}

// The page is there for a person once a frame shows its buttons through the
// fading splash: from the fade's first step on, not while the splash is
// still opaque over them, and taps reach them under the fading splash.
TEST_F(LQStartPageTest, TheButtonsCountAsShownOnceTheyShowThroughTheFadingSplash)
{
    ui::LayerAnimator::shared().setJumpsToEnd(false);
    LQStartPageViewController::setRoutes({});
    auto host = std::make_unique<ui::HostWindow>(window);
    auto page = show();
    EXPECT_FALSE(LQStartPageSignal::buttonsUncovered(*window));
    EXPECT_FALSE(LQStartPageSignal::buttonsTakeTaps(*window));
    host.reset();
    ASSERT_TRUE(page->madeButtonsView());
    EXPECT_FALSE(LQStartPageSignal::buttonsUncovered(*window)) << "the fade has not begun";
    EXPECT_TRUE(LQStartPageSignal::buttonsTakeTaps(*window));
    advance(16);
    ASSERT_TRUE(page->bgImageView()->superview());
    EXPECT_TRUE(LQStartPageSignal::buttonsUncovered(*window));
    settle(1100);
    EXPECT_FALSE(page->bgImageView()->superview());
    EXPECT_TRUE(LQStartPageSignal::buttonsUncovered(*window));
    EXPECT_TRUE(LQStartPageSignal::buttonsTakeTaps(*window));
    // A screen pushed over the page takes its place.
    page->onLoginButtonAction();
    settle(600);
    EXPECT_FALSE(LQStartPageSignal::buttonsUncovered(*window));
    EXPECT_FALSE(LQStartPageSignal::buttonsTakeTaps(*window));
}

// The fade is timed from the first frame's drawing: work that waited for
// that frame does not hold the splash opaque for longer.
TEST_F(LQStartPageTest, TheSplashFadesFromWhenTheFirstFrameWasDrawn)
{
    ui::LayerAnimator::shared().setJumpsToEnd(false);
    LQStartPageViewController::setRoutes({});
    auto host = std::make_unique<ui::HostWindow>(window);
    auto page = show();
    host->grab();
    advance(500);
    host.reset();
    ui::LayerAnimator::shared().update();
    EXPECT_NEAR(page->bgImageView()->presentationLayer().alpha, 0.5, 0.01);
    settle(600);
    EXPECT_FALSE(page->bgImageView()->superview());
}

// A start page made long after the first frame (after a sign-out) fades its
// splash over the whole second.
TEST_F(LQStartPageTest, AStartPageMadeAfterTheFirstFrameFadesOverTheWholeSecond)
{
    ui::LayerAnimator::shared().setJumpsToEnd(false);
    LQStartPageViewController::setRoutes({});
    auto host = std::make_unique<ui::HostWindow>(window);
    host->grab();
    QCoreApplication::processEvents();
    advance(5000);
    auto page = show();
    ui::LayerAnimator::shared().update();
    EXPECT_DOUBLE_EQ(page->bgImageView()->presentationLayer().alpha, 1);
    advance(500);
    ui::LayerAnimator::shared().update();
    EXPECT_NEAR(page->bgImageView()->presentationLayer().alpha, 0.5, 0.01);
}

// A splash at the window's pixels (the screen's shape but for a pixel's
// rounding) is drawn as it is, pixel for pixel, filling the page: a pattern
// of single pixels that any resampling would blur comes out whole. A picture
// of another shape is fitted in the page, as any picture.
TEST_F(LQStartPageTest, ASplashPreparedForTheWindowIsDrawnPixelForPixel)
{
    const QSizeF points = ui::Screen::main().bounds().size();
    const QSize pixels(qRound(points.width() * 1.2), qRound(points.height() * 1.2) + 1);
    QImage prepared(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x)
            prepared.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::white);
    }
    const qreal scale
        = std::max(pixels.width() / points.width(), pixels.height() / points.height());
    LQStartPageViewController::setSplashImage(ui::Image(prepared, scale));
    // Its first frame still to come: the splash alone.
    auto host = std::make_unique<ui::HostWindow>(window);
    auto page = show();
    EXPECT_EQ(page->bgImageView()->contentMode(), ui::ContentMode::ScaleToFill);
    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::red);
    QPainter painter(&frame);
    painter.scale(pixels.width() / points.width(), pixels.height() / points.height());
    window->render(painter);
    painter.end();
    EXPECT_EQ(frame, prepared);

    QImage square(QSize(100, 100), QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::blue);
    LQStartPageViewController::setSplashImage(ui::Image(square, 1));
    EXPECT_EQ(show()->bgImageView()->contentMode(), ui::ContentMode::ScaleAspectFit);
}
