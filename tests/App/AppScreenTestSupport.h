#pragma once

#include "Analytics.h"
#include "AppDelegate.h"
#include "AppTestSupport.h"
#include "Application.h"
#include "LQAppRoutes.h"
#include "LQDialogView.h"
#include "LQMainViewControllerHelper.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "Window.h"

#include <QFile>
#include <QMap>

namespace apptest
{

// A key window on the hand clock, a fresh application object, a signed-in
// user's details in the shared store and a count of the notifications the
// shell posts.
class AppScreenTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ui::Screen::main().reset();
        ui::Application::shared().reset();
        platform::Analytics::resetShared();
        QFile::remove(platform::Analytics::shared().filePath());
        ui::LayerAnimator::shared().setJumpsToEnd(true);
        auto infos = std::make_shared<LQUserInfosModel>();
        infos->uid = "10001";
        infos->nickname = "小明";
        infos->sex = "0";
        infos->level = "12";
        infos->diamond = "500";
        infos->gold = "2000";
        LQCacheDataShare::shareStore()->setUserDetailInfo(infos);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        LQMainViewControllerHelper::defaultHelper().setWindow(window);
        for (const char *name :
            { "YaoXinRefreshAnimation", "VevOzevStartLive", "ZoneInfoRefresh", "UserInfosUpdate" })
            LQNotificationCenter::addNotificationWithObserver(
                this, name, [this, name](const auto &) { ++posted[name]; });
    }
    void TearDown() override
    {
        LQNotificationCenter::removeNotificationWithObserver(this);
        LQDialogView::dismissDialog();
        LQMainViewControllerHelper::defaultHelper().dismissMainViewController();
        window->setRootViewController(nullptr);
        window.reset();
        ui::LayerAnimator::shared().setJumpsToEnd(false);
        ui::Application::shared().reset();
        AppTest::TearDown();
    }
    void tapView(const ui::View &view)
    {
        // A person taps what a drawn frame shows: laid out.
        window->layoutIfNeeded();
        window->tap(view.convertRectTo(view.bounds(), nullptr).center());
    }
    // Lets transitions and animations run their course.
    void settle(qint64 ms = 1200)
    {
        for (qint64 t = 0; t < ms; t += 16)
            advance(16);
    }

    std::shared_ptr<ui::Window> window;
    QMap<QString, int> posted;
};

// The main interface as signing in shows it, every route App fills installed,
// the rooms tab current.
class RoutedAppTest : public AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        LQRouter::showMainInterface();
        helper().setCurrentNavigationContrller(LQMainViewControllerHelper::TabVevOzev);
        logLines.clear();
    }
    void TearDown() override
    {
        LQAppRoutes::uninstall();
        delegate.reset();
        AppScreenTest::TearDown();
    }
    static LQMainViewControllerHelper &helper()
    {
        return LQMainViewControllerHelper::defaultHelper();
    }

    std::unique_ptr<AppDelegate> delegate;
};

} // namespace apptest
