/*
 * Gives each friends test a clean signed-in app and a few probes to read what the screens did.
 * SetUp empties the friend tables, the cached settings and the request counter, then hooks the
 * router and two notifications so that opened chats, opened spaces and refreshes land in plain
 * fields. A test then puts a controller on screen with show(), waits for its requests with
 * answered(), and reads alerts() or toast(). TearDown takes the hooks away again before the base
 * fixture ends.
 */
#pragma once

#include "AlertView.h"
#include "LQBadgeCounts.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDialogView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQStorageTables.h"
#include "LQToastBoxView.h"
#include "LQUserDefaultsStore.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Screen.h"
#include "StandinSessionFixture.h"
#include "Window.h"

// The friends screens in a key window on a navigation stack, signed in as the
// stand-in's 10001 with empty friend tables; chats and spaces opened through
// the router are recorded.
class YaoYouScreenTest : public StandinSessionTest
{
protected:
    static constexpr qint64 kSettleMs = 600;

    void SetUp() override
    {
        StandinSessionTest::SetUp();
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        signIn("10001", "standin-token-10001");
        // A fatal failure in SetUp makes gtest skip the test body, though TearDown still runs. The
        // tables must exist before the loop below empties them.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        for (const QString &table : { LQStorageTables::kSetInfo, LQStorageTables::kSetFriend,
                 LQStorageTables::kFriendInfos })
            LQDBHelper::deleteAllDataFromTableWithName(table);
        LQCacheDataShare::shareStore()->setYaoYouSetArray({});
        LQUserDefaultsStore::removeUserDefaultsWithKey(counterKey());
        window->makeKeyAndVisible();
        LQRouter &router = LQRouter::shared();
        router.chat = [this](const QString &uid, const QString &) { chats << uid; };
        router.zone = [this](const QString &uid) { zones << uid; };
        LQNotificationCenter::addNotificationWithObserver(
            this, "YaoYouRefresh", [this](const LQNotification &) { ++refreshes; });
        LQNotificationCenter::addNotificationWithObserver(
            this, "FriendRequestCountChanged", [this](const LQNotification &) { ++countChanges; });
        // Comes last, so requests sent during sign-in are not counted by sent() in the test.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        advance(kSettleMs);
        LQDialogView::dismissDialog();
        // The observers and the router's closures hold this fixture's address, so both are dropped
        // before it goes.
        LQNotificationCenter::removeNotificationWithObserver(this);
        window->setRootViewController(nullptr);
        window.reset();
        LQRouter::reset();
        // Answers still on their way land here, not over the next test.
        lqtest::waitUntil([] { return false; }, 150);
        StandinSessionTest::TearDown();
    }

    static QString counterKey() { return LQBadgeCounts::friendRequestCountKey("10001"); }
    std::shared_ptr<ui::NavigationController> show(const ui::ViewController::Ptr &root)
    {
        auto nav = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(kSettleMs);
        return nav;
    }
    // Waits for `count` requests of the path, then for their answers to land.
    void answered(const QString &path, int count = 1)
    {
        // The count is a running total since the last clearReceived(), not the number of new
        // requests: the second request of a path is awaited with 2.
        ASSERT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= count; }))
            << path.toStdString();
        lqtest::waitUntil([] { return false; }, 150);
        advance(kSettleMs);
    }
    // The alerts on show with this message.
    int alerts(const QString &message) const
    {
        int shown = 0;
        for (const auto &view : window->subviews()) {
            auto alert = std::dynamic_pointer_cast<ui::AlertView>(view);
            shown += alert && alert->message() == message ? 1 : 0;
        }
        return shown;
    }
    static QString toast()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        // The cast gives null when the dialog holds something other than a toast box, or nothing,
        // and that reads as an empty string.
        return box ? box->text() : QString();
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    QStringList chats;
    QStringList zones;
    int refreshes = 0;
    int countChanges = 0;
};
