// The room's activity corner in a watched room against the stand-in: loaded
// after playing starts, filled by the room's pushes, its bag grabbed once; in
// a broadcaster's room once its socket is up, and never in a family live.
#include "Button.h"
#include "CaptureAuthorization.h"
#include "LQLiveActivityRedPacketListView.h"
#include "LQLiveActivityServices.h"
#include "LQLiveFunctionView.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomParts.h"
#include "LQPrivateLiveStartView.h"
#include "LQVideoStartView.h"
#include "LiveRoomTestSupport.h"
#include "N_LQLiveActivityView.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQLiveStaticActivityView.h"
#include "N_LQRedPacketView.h"

namespace
{

// The accessors look the corner up through parts on each call, so parts must be installed before
// they are used. ring() can be null until the corner has one, and bag() passes that null on, which
// is why the tests check both inside their waits.
class LiveActivityRoomTest : public liveroomtest::LiveRoomTest
{
protected:
    // The parts are installed before playing starts, so the corner is already there when the room
    // comes up. The wait ends only when the room is entered and live.
    void watch(const QString &roomId)
    {
        parts = LQLiveRoomParts::install(screen);
        LQLiveHelper::startPlayLiveWithRoomId(roomId, {}, {});
        ASSERT_TRUE(waitFor([&] { return inRoom(roomId) && rooms().isLiving(); }));
    }
    N_LQLiveActivityView &corner() const { return parts->activityView(); }
    N_LQLiveProgressActivityView *ring() const { return corner().progressActivityView(); }
    N_LQRedPacketView *bag() const { return ring() ? ring()->redPacketView() : nullptr; }
    QString standinDiamonds()
    {
        return service.users().byUid("10001")->profile.value("diamond").toString();
    }

    std::shared_ptr<LQLiveRoomParts> parts;
};

// Each ask of the corner, with whether the room socket was up when it went out.
class LiveActivityLoadTest : public LiveActivityRoomTest
{
protected:
    struct Ask {
        QString roomId;
        bool socketConnected = false;
    };

    void SetUp() override
    {
        LiveActivityRoomTest::SetUp();
        media::CaptureAuthorization::reset();
        service.users().byUid(signedInUid())->auth = 0;
        auto &services = LQLiveActivityServices::shared();
        services.requestActivity = [this, ask = services.requestActivity](const QString &roomId,
                                       LQLiveActivityServices::ReplySuccess success,
                                       LQLiveActivityServices::DictFailure failure) {
            asks.push_back({ roomId, LQSocketBarCenter::isConnected() });
            ask(roomId, std::move(success), std::move(failure));
        };
    }
    void TearDown() override
    {
        // The wrapper above captures this fixture, so it has to leave the shared services before
        // the fixture is destroyed.
        LQLiveActivityServices::reset();
        media::CaptureAuthorization::reset();
        LiveActivityRoomTest::TearDown();
    }
    LQLivePushPrepareView *prep() const { return screen->livePushPrepareView.get(); }
    bool created()
    {
        // The push view alone is not enough; the live counts as created once the view also has its
        // stream model.
        return waitFor([&] { return screen->pushView && screen->pushView->pushStreamModel; });
    }
    // Past the viewer's half-second wait, with any answer in.
    void settle()
    {
        // Ten steps of 100 ms make one second, twice the wait to be outlasted, and the small steps
        // leave room for replies to be handled in between.
        for (int i = 0; i < 10; ++i)
            advance(100);
    }

    std::vector<Ask> asks;
};

TEST_F(LiveActivityRoomTest, AViewersCornerLoadsTakesOnlyItsRoomsPushesAndGrabsTheBagOnce)
{
    watch("10201");
    ASSERT_TRUE(waitFor([&] { return !sent("sync/active.html").isEmpty(); }));
    EXPECT_EQ(sent("sync/active.html").first().value("roomId"), "10201");
    ASSERT_TRUE(waitFor([&] {
        return corner().staticActivityView() && !corner().staticActivityView()->isHidden() && ring()
            && !ring()->isHidden();
    }));
    EXPECT_EQ(corner().superview(), &parts->functionView());

    // Frames of another room or of none move nothing.
    const QVariantMap act { { "processcode", 1 }, { "num", 500 }, { "total", 100000 },
        { "complete", "0" } };
    // The last argument is the room a frame belongs to; both frames travel on the socket of 10201
    // but name 10202 or no room. If one were taken, the ring could show 500 / 100000 = 0.005, and
    // the wait below might end on that instead of 0.3.
    service.roomSocket().sendToRoom("10201", 10023, { { "act", act } }, 10202);
    service.roomSocket().sendToRoom("10201", 10023, { { "act", act } }, 0);
    service.activities().addPoints("10201", 30000);
    ASSERT_TRUE(waitFor([&] { return ring()->progress() > 0; }));
    EXPECT_DOUBLE_EQ(ring()->progress(), 0.3);

    service.activities().fillRing("10201");
    ASSERT_TRUE(waitFor([&] { return bag() && bag()->isOnShow(); }));
    const QString bagId = service.activities().act("10201").value("complete").toString();
    EXPECT_EQ(bag()->bid(), bagId);
    // Nothing waits between the two taps, so the second follows before the test has seen any reply
    // to the first.
    tap(bag()->redPacketBtn());
    tap(bag()->redPacketBtn());
    ASSERT_TRUE(waitFor([&] { return bag()->currentType() == LQActivityBagView::Won; }));
    ASSERT_EQ(sent("gift/redbag.html").size(), 1) << "a double tap sends one grab";
    EXPECT_EQ(sent("gift/redbag.html").first().value("bagid"), bagId);
    EXPECT_EQ(sent("gift/redbag.html").first().value("roomId"), "10201");
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->diamond, standinDiamonds());
    EXPECT_LE(service.activities().paidOut(bagId), service.activities().poolOf(bagId));

    // The list shows the grabbers in the stand-in's order.
    tap(bag()->redPacketBtn());
    // Once the bag is won, the same button opens the list instead. The list view exists before its
    // rows do, so the wait also covers its loading.
    ASSERT_TRUE(waitFor([&] { return bag()->detailView() && !bag()->detailView()->isLoading(); }));
    ASSERT_EQ(bag()->detailView()->dataSource().size(), 1);
    EXPECT_EQ(bag()->detailView()->dataSource().first()->uid, "10001");

    // Leaving the room takes the bag and its list away.
    auto *list = bag()->detailView();
    // The fixture still holds parts, so the bag can be asked about after the screen has closed.
    screen->closeVC();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    EXPECT_FALSE(list->superview());
    EXPECT_FALSE(bag()->isOnShow());
}

TEST_F(LiveActivityRoomTest, AGrabAgainPaysNothingAndARefusedListToastsAndStaysEmpty)
{
    watch("10201");
    ASSERT_TRUE(waitFor([&] { return ring() && !ring()->isHidden(); }));
    service.activities().fillRing("10201");
    ASSERT_TRUE(waitFor([&] { return bag() && bag()->isOnShow(); }));
    const QString bagId = bag()->bid();
    EXPECT_EQ(service.activities().grab("10201", bagId, "10001").value("code"), 1);
    // Taken after the first grab has paid, so any change from here on would be a second payment.
    const QString paid = standinDiamonds();
    tap(bag()->redPacketBtn());
    ASSERT_TRUE(waitFor([&] { return bag()->currentType() == LQActivityBagView::OpenedByMyself; }));
    EXPECT_EQ(standinDiamonds(), paid);
    // Only the list request is refused. Loading has to end all the same, with the refusal's
    // message as the toast and no rows.
    service.api().refuseNext("gift/redbagdetail.html", 1, -3, QStringLiteral("稍后再试"));
    tap(bag()->redPacketBtn());
    ASSERT_TRUE(waitFor([&] { return bag()->detailView() && !bag()->detailView()->isLoading(); }));
    EXPECT_EQ(toastText(), "稍后再试");
    EXPECT_TRUE(bag()->detailView()->dataSource().isEmpty());
}

TEST_F(LiveActivityLoadTest, ABroadcastersCornerAsksOnceItsRoomSocketIsUp)
{
    parts = LQLiveRoomParts::install(screen);
    LQLiveHelper::startPushLive();
    ASSERT_TRUE(waitFor([&] { return prep() && prep()->startView; }));
    // That nothing is asked can only be shown by letting time pass, so this runs past the point
    // where an early ask would have gone out.
    settle();
    EXPECT_TRUE(asks.empty()) << "nothing asked on the start sheet";
    tap(*prep()->startView->shareButton(3)); // no share
    tap(prep()->startView->startButton());
    ASSERT_TRUE(created());
    ASSERT_TRUE(waitFor([&] { return !sent("sync/active.html").isEmpty(); }));
    // The first request has arrived; the extra second would bring a second one to light before the
    // count is checked.
    settle();
    ASSERT_EQ(asks.size(), 1u);
    // A broadcaster's room has the broadcaster's own uid as its id, here 10001.
    EXPECT_EQ(asks[0].roomId, "10001");
    EXPECT_TRUE(asks[0].socketConnected);
    EXPECT_EQ(sent("sync/active.html").size(), 1);
    EXPECT_EQ(corner().superview(), &parts->functionView());
}

TEST_F(LiveActivityLoadTest, AFamilyLiveAsksNothingOfItsBroadcasterOrItsViewers)
{
    parts = LQLiveRoomParts::install(screen);
    LQLiveHelper::startPrivateLiveWithFid("10002", "家族夜");
    ASSERT_TRUE(waitFor([&] { return prep() && prep()->privateStartView; }));
    tap(prep()->privateStartView->startButton());
    ASSERT_TRUE(created());
    settle();
    EXPECT_TRUE(asks.empty()) << "the family live's broadcaster";
    // The broadcast is ended and its screen closed before the viewer's half begins, because that
    // half uses the same screen again.
    screen->quitPush();
    screen->closeVCDirectlyAndCleanPrepareView();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));

    // A viewer of a family live, in a room whose corner would answer, on the
    // screen that last broadcast (which had no loading view for "entering").
    LQLiveHelper::startPlayPrivateLiveWithRoomId("10201", {}, "key-10201");
    ASSERT_TRUE(waitFor([&] { return screen->liveLoadingView != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return inRoom("10201") && rooms().isLiving(); }));
    settle();
    EXPECT_TRUE(asks.empty()) << "the family live's viewer";
    // Neither record is cleared between the two halves, so this covers the broadcaster's time as
    // well as the viewer's.
    EXPECT_TRUE(sent("sync/active.html").isEmpty());
}

} // namespace
