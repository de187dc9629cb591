/*
 * Builds a working live room around each test and takes it down again. SetUp starts a local
 * service, points the "api-base" setting at it, signs a user in, renews the shared socket, room
 * and entry objects, and gives the screen callbacks that record into the fixture's fields. A test
 * then enters a room, plays the service by sending frames through its room socket, and polls with
 * waitFor until either side shows the result. The callbacks and the presenter hold a plain this
 * while the objects they are given to are shared, so TearDown has to reset those before the
 * fixture is gone.
 */
#pragma once

// The live screen against the stand-in service, signed in as a seeded user,
// with a root screen that presents it and the room's parts recorded.
#include "BaseScreenTestSupport.h"
#include "LQDialogView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomSlots.h"
#include "LQPluggedParts.h"
#include "LQRoomInfoManager.h"
#include "LQSocketBarCenter.h"
#include "LQSocketSession.h"
#include "LQToastBoxView.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"
#include "Settings.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"

namespace liveroomtest
{

class LiveRoomTest : public basetest::ScreenTest
{
protected:
    // The seeded user the test signs in as.
    virtual QString signedInUid() const { return QStringLiteral("10001"); }

    // The order matters: the service address and the credentials are set before the shared objects
    // are renewed, so that new ones find them, and the screen is fetched only after initHelper.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Animations finish at once, so presenting and closing do not have to be played through
        // frame by frame.
        ui::LayerAnimator::shared().setJumpsToEnd(true);
        ASSERT_TRUE(service.start());
        // Read before it is overwritten, so that TearDown can put it back.
        savedApi = platform::Settings::shared().value("api-base");
        platform::Settings::shared().set("api-base", service.httpBase());
        const QString uid = signedInUid();
        const QString token = QStringLiteral("standin-token-") + uid;
        auto *store = LQCacheDataShare::shareStore();
        store->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID("u", "s", "13800000001", uid, token));
        store->userDetailInfo()->uid = uid;
        // Captured by value: the provider is asked again on later connections, long after these
        // locals are gone.
        LQSocketSession::setProvider([uid, token] {
            return LQSocketCredentials { uid, token, "DEVICE", "" };
        });
        LQSocketBarCenter::resetInstance();
        LQRoomInfoManager::resetShareManager();
        LQLiveHelper::resetInstance();
        // The room's activity corner, family panel and guardian popup, as the app plugs them in.
        LQPluggedParts::installLiveRoomParts();
        root = std::make_shared<ui::NavigationController>(std::make_shared<LQBaseViewController>());
        window->setRootViewController(root);
        // Hands out a raw pointer; the fixture's root keeps the controller alive.
        LQLiveHelper::setPresenter([this] { return root.get(); });
        LQLiveHelper::initHelper();
        screen = LQLiveHelper::getInstance().liveVC;
        // Nothing is drawn by these parts. Arrivals, departures, tips and end views become lines
        // in events, the online list piles up in users, and clearAllData empties only users.
        screen->setRoomParts({
            .addOnlineUsers = [this](const QVariantList &list) { users += list; },
            .userEntered
            = [this](const QVariantMap &user) { events << "in " + user.value("uid").toString(); },
            .userQuit
            = [this](const QVariantMap &user) { events << "out " + user.value("uid").toString(); },
            .updateTotal = [this](int n) { total = n; },
            .setGuard = [this](const QString &uid) { guard = uid; },
            .updateFunctionView = {},
            .addTip
            = [this](const QString &message, const QString &) { events << "tip " + message; },
            .clearAllData = [this] { users.clear(); },
            .showEndView =
                [this](bool push, const QVariantMap &info, bool) {
                    // With push false and the nickname 木木 this gives "end play 木木"; without a
                    // nickname it is "end play ", trailing space included.
                    events << QStringLiteral("end %1 %2")
                                  .arg(push ? "push" : "play", info.value("nickname").toString());
                    endInfo = info;
                },
        });
    }
    // The helper goes first because its screen holds the callbacks into this fixture, and the base
    // comes last because SetUp built on it.
    void TearDown() override
    {
        LQLiveHelper::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        LQRoomInfoManager::resetShareManager();
        LQLiveRoomSlots::reset();
        platform::Settings::shared().set("api-base", savedApi);
        ScreenTest::TearDown();
    }
    // On the hand clock each look moves it by a frame.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
    {
        // Returns false when the time runs out and does not fail by itself, so callers wrap it in
        // EXPECT or ASSERT.
        return lqtest::waitUntil(
            [&] {
                if (platform::RunLoop::main().isManual())
                    advance(basetest::kLastFrameMs);
                return done();
            },
            timeoutMs);
    }
    // Laid out first, as the next frame would be.
    void tap(const ui::View &view, const QRectF &rect)
    {
        window->layoutIfNeeded();
        tapView(view, rect);
    }
    void tap(const ui::View &view) { tap(view, view.bounds()); }
    static LQRoomInfoManager &rooms() { return *LQRoomInfoManager::shareManager(); }
    // Enters a room as a viewer and waits for its enter reply.
    void watch(const QString &roomId)
    {
        LQLiveHelper::startPlayLiveWithRoomId(roomId, {}, {});
        // The room number is compared as well, because code may still be "1" from the room before.
        // A failed ASSERT here leaves only this function.
        ASSERT_TRUE(waitFor([&] {
            return rooms().roomInfoModel()->code == "1"
                && rooms().roomInfoModel()->roomId == roomId;
        }));
    }
    static LQLiveHelper &entry() { return LQLiveHelper::getInstance(); }
    static QString toastText()
    {
        // With no dialog, or one that is not a toast, the cast gives null and the text is empty,
        // so callers can read empty as no toast.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    bool inRoom(const QString &roomId, const QString &uid = QStringLiteral("10001"))
    {
        // This is the service's view and trails the client's, so both entering and leaving usually
        // need a waitFor around it.
        return service.roomSocket().membersOf(roomId).contains(uid);
    }
    // The requests that reached a path, oldest first.
    QList<QVariantMap> sent(const QString &path)
    {
        QList<QVariantMap> params;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == path)
                params << request.params;
        }
        return params;
    }

    // Declared first and therefore destroyed last, after the screen and the root controller.
    StandinService service;
    QString savedApi;
    std::shared_ptr<ui::NavigationController> root;
    std::shared_ptr<LQLiveMainViewController> screen;
    QVariantList users;
    // Lines read "in uid", "out uid", "tip message" or "end play name". Nothing clears them
    // between steps, so tests do that before waiting for a repeat.
    QStringList events;
    QVariantMap endInfo; // what the last end view was given
    // -1 means no total has been reported yet, which keeps it apart from a reported 0.
    int total = -1;
    QString guard;
};

} // namespace liveroomtest
