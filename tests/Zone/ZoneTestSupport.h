/*
 * Prepares a signed-in session, a clean local table and a window before each test, and undoes the
 * shared parts afterwards. Tests put a page on screen with show, wait for its traffic with
 * answered, then read or press what is on show through the sheet, alert and toast helpers. Routes
 * that leave the space append a line to opened, and refresh notifications append to refreshes, so
 * tests can check calls without the real pages. The recorders capture the fixture, so they must be
 * removed before it is destroyed.
 */
#pragma once

#include "ActionSheet.h"
#include "AlertView.h"
#include "LQActionSheetView.h"
#include "LQBoardPages.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDialogView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQStorageTables.h"
#include "LQToastBoxView.h"
#include "LQUserDefaultsStore.h"
#include "LQWalletRoutes.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Screen.h"
#include "Snapshot.h"
#include "StandinSessionFixture.h"
#include "Window.h"

#include <QDir>

// The personal space's screens in a key window on a navigation stack, signed
// in as the stand-in's 10001 with an empty "ZoneInfosTable"; what the router
// opens outside the folder is recorded.
class ZoneScreenTest : public StandinSessionTest
{
protected:
    static constexpr qint64 kSettleMs = 600;

    void SetUp() override
    {
        StandinSessionTest::SetUp();
        // The animator and the screen are shared by the whole process, so what an earlier test
        // left in them is dropped before any view is built.
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        signIn("10001", "standin-token-10001");
        // The tables must exist before the next line can empty one; a failure here ends the setup.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQDBHelper::deleteAllDataFromTableWithName(LQStorageTables::kZoneInfos);
        LQCacheDataShare::shareStore()->userDetailInfo()->setValueWithDict(
            service.users().byUid("10001")->profile);
        // With the key gone each test starts outside review mode, whatever an earlier one stored.
        LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"));
        window->makeKeyAndVisible();
        LQRouter &router = LQRouter::shared();
        // Board's pages and guardian popup, as the app installs them.
        LQBoardPages::install(router);
        // Assigned after the install above, so these recorders win over a handler it may have set
        // for the same route.
        router.chat = [this](const QString &uid, const QString &) { opened << "chat " + uid; };
        router.friendRequest = [this](const QString &uid) { opened << "friend " + uid; };
        router.board = [this](int kind, const QString &uid) {
            opened << QStringLiteral("board %1 %2").arg(kind).arg(uid);
        };
        router.liveRoom = [this](const LQLiveRoomEntry &room) { opened << "live " + room.roomId; };
        router.report = [this](ui::NavigationController &, const QString &uid, const QString &) {
            opened << "report " + uid;
        };
        router.profileEditor = [this](ui::NavigationController &) { opened << "editor"; };
        router.garage
            = [this](ui::NavigationController &, std::function<void()>) { opened << "garage"; };
        LQWalletRoutes::shared().orangeDiamond
            = [this](ui::NavigationController &) { opened << "wallet"; };
        LQNotificationCenter::addNotificationWithObserver(this, "YaoYouRefresh",
            [this](const LQNotification &n) { refreshes << n.object.toInt(); });
        // Comes last, so requests made during the setup are not counted as the test's own.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        // Running animations are given time to end while the window and its pages still exist.
        advance(kSettleMs);
        LQDialogView::dismissDialog();
        // The observer's block captures this fixture and would outlive it if it stayed registered.
        LQNotificationCenter::removeNotificationWithObserver(this);
        window->setRootViewController(nullptr);
        window.reset();
        LQRouter::reset();
        LQWalletRoutes::reset();
        // Pumps the event loop for 150 ms so that work still queued by the released pages runs
        // before the session underneath is taken down.
        lqtest::waitUntil([] { return false; }, 150);
        StandinSessionTest::TearDown();
    }

    std::shared_ptr<ui::NavigationController> show(const ui::ViewController::Ptr &root)
    {
        // Each call builds a new stack and replaces the old one, so an earlier page survives only
        // if the test still holds it.
        nav = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        advance(kSettleMs);
        return nav;
    }
    // Waits for `count` requests of the path, then for their answers to land.
    void answered(const QString &path, int count = 1)
    {
        // Counts requests since the last clear and accepts more than asked for. A timeout leaves
        // only this helper, and the test continues.
        ASSERT_TRUE(lqtest::waitUntil([&] { return sent(path).size() >= count; }))
            << path.toStdString();
        // The count rises when a request arrives, not when its answer does, so a fixed time is
        // left for the answers before the page settles and is laid out.
        lqtest::waitUntil([] { return false; }, 150);
        advance(kSettleMs);
        window->layoutIfNeeded();
    }
    static QString toast()
    {
        // Gives an empty string when no dialog is up or when the one on show is not a toast.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    // The titles of the sheet on show, cancel last.
    static QStringList sheetTitles()
    {
        QStringList titles;
        if (auto sheet = LQActionSheetView::shareView()->actionSheet()) {
            for (int i = 0; i < sheet->numberOfButtons(); ++i)
                titles << sheet->buttonTitleAtIndex(i);
        }
        return titles;
    }
    static void tapSheet(const QString &title)
    {
        auto sheet = LQActionSheetView::shareView()->actionSheet();
        // Fails when no sheet is there, when it is not visible or when no button has the title, so
        // a test cannot pass by pressing nothing.
        ASSERT_TRUE(sheet) << title.toStdString();
        ASSERT_TRUE(sheet->isVisible());
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title) {
                sheet->dismissWithClickedButtonIndex(i);
                return;
            }
        }
        FAIL() << "no " << title.toStdString();
    }
    // The window as a person sees it, kept when LQ_SNAPSHOT_DIR is set.
    void lookAt(const QString &name)
    {
        const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout is finished first, so the picture matches the current state; it is drawn
        // at scale 2.
        window->layoutIfNeeded();
        ui::snapshot(*window, 2).save(QDir(dir).filePath(name + ".png"));
    }
    ui::AlertView *shownAlert() const
    {
        // Returns the first alert among the window's subviews, or null. The window owns it, so
        // fetch it again after a dismissal instead of keeping the pointer.
        for (const auto &view : window->subviews()) {
            if (auto *alert = dynamic_cast<ui::AlertView *>(view.get()))
                return alert;
        }
        return nullptr;
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    // Null until show is called.
    std::shared_ptr<ui::NavigationController> nav;
    // One line for each route taken, in order, made of a word and where known the uid, such as
    // "chat 10101".
    QStringList opened;
    QList<int> refreshes;
};
