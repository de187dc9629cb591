// The room overlay: layout, follow button and guide, likes by touch, the
// room frames it reacts to, the coin flash and the keyboard.
#include "LQLiveFunctionView.h"
#include "Button.h"
#include "FakeRoomSocket.h"
#include "LQBaseViewController.h"
#include "LQBulletsView.h"
#include "LQEmitterView.h"
#include "LQGiftCenter.h"
#include "LQGiftDataModel.h"
#include "LQGiftView.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQLiveRoomParts.h"
#include "LQMotorsView.h"
#include "LQNotificationCenter.h"
#include "LQRoomInfoManager.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"
#include "LQUserDefaultsStore.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"
#include "WorkQueue.h"

#include <QJsonDocument>

namespace
{

// Serves as the room's id and, in gift bodies, as the receiver's uid: a gift counts for this room
// when its touser has this uid. It must stay numeric, because post() sends it through toInt().
const QString kOverlayRoom = QStringLiteral("501");

// Gives each test a fresh overlay in the window, with known room, user and gift data behind it.
// Tests drive it by posting notifications as the sockets would, then read the emitter, the header
// and the strings that the neighbour hooks put in shown.
class LQLiveFunctionViewTest : public overlaytest::OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The managers are shared by the whole process, so they are reset before they are filled,
        // or a room left by an earlier test would show through.
        LQRoomInfoManager::resetShareManager();
        LQLiveHelper::resetInstance();
        // The guide's shown mark is kept in the stored defaults and would stop the guide in later
        // tests.
        LQUserDefaultsStore::removeUserDefaultsWithKey(LQLiveFunctionView::kFocusGuideKey);
        // Set before makeOverlay(), because an overlay made in review mode has no broadcast bar.
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
        rooms().roomInfoModel()->roomId = kOverlayRoom;
        rooms().roomInfoModel()->nickName = QStringLiteral("主播");
        LQCacheDataShare::shareStore()->userDetailInfo()->isnew = QStringLiteral("1");
        // In this catalogue currency 2 is coins and 3 is diamonds. Gift 1 is worth 30 coins, gift
        // 2 is a coin gift worth nothing and gift 3 is a diamond gift. Tests use gid 99 for a gift
        // that is not listed.
        LQModelArray gifts;
        for (const auto &[gid, currency, giveprice] :
            { std::tuple { "1", "2", "30" }, { "2", "2", "0" }, { "3", "3", "10" } })
            gifts.append(LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap {
                { "gid", gid }, { "currency", currency }, { "giveprice", giveprice } }));
        LQCacheDataShare::shareStore()->setGiftModelArray(gifts);
        makeOverlay();
    }
    void TearDown() override
    {
        // The overlay goes first, while the managers it was built on are still there.
        overlay.reset();
        LQRoomInfoManager::resetShareManager();
        LQLiveHelper::resetInstance();
        OverlayTest::TearDown();
    }
    // Replaces the overlay, so a table of cases can start each one from a clean state. The hooks
    // belong to the overlay object and have to be set again for every new one.
    void makeOverlay()
    {
        // The window shares ownership of its subviews. Left in place, the old overlay would live
        // on and react to the same frames as the new one.
        if (overlay)
            overlay->removeFromSuperview();
        overlay = std::make_shared<LQLiveFunctionView>(
            window->bounds(), std::weak_ptr<ui::ViewController>());
        window->addSubview(overlay);
        overlay->registerNotification();
        overlay->neighbours.showGift
            = [this](const QVariantMap &body) { shown << "gift " + body.value("gid").toString(); };
        overlay->neighbours.showOwnGift = [this](const QString &gid, int count) {
            shown << QStringLiteral("own %1x%2").arg(gid).arg(count);
        };
    }
    static LQRoomInfoManager &rooms() { return *LQRoomInfoManager::shareManager(); }
    // A room frame, or with no room a message-socket push.
    static void post(int cid, const QVariantMap &body, const QString &room = kOverlayRoom)
    {
        // Builds what a socket would deliver: the body as compact JSON text, the room as a number
        // in extend1, and the cid in decimal as the notification's name. An empty room becomes 0.
        auto frame = std::make_shared<LQSocketMessageModel>();
        frame->cid = cid;
        frame->extend1 = room.toInt();
        frame->jsondata
            = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
        LQNotificationCenter::sendNotificationWithName(
            QString::number(cid), QVariant::fromValue(LQSocketMessagePtr(frame)));
    }
    // Builds the body of a 10036 frame. The uid "me" as sender marks the user's own gift.
    static QVariantMap gift(const QString &from, const QString &to, const QString &gid)
    {
        return { { "fromuser", QVariantMap { { "uid", from } } },
            { "touser", QVariantMap { { "uid", to } } }, { "gid", gid }, { "num", 1 } };
    }
    // Hearts launched: flying, or waiting for the gate.
    int hearts() const
    {
        // Adding both parts makes the number right straight after a post, when the gate has let
        // few hearts go.
        return int(overlay->emitter().subviews().size()) + overlay->emitter().waitingCount();
    }
    void clearHearts()
    {
        // Loops over a copy, since removing a heart changes the emitter's own list. Hearts still
        // waiting for the gate are not touched.
        for (const auto &heart : std::vector(overlay->emitter().subviews()))
            heart->removeFromSuperview();
    }

    // Shared with the window, which holds it as a subview.
    std::shared_ptr<LQLiveFunctionView> overlay;
    // What the gift hooks were told, in call order.
    QStringList shown;
};

TEST_F(LQLiveFunctionViewTest, LaysOutOnTheSecondPage)
{
    const qreal w = 375;
    const qreal h = 667;
    // The heart column's height keeps the proportion 590 to 667. At h = 667 it is 590, so the
    // column starts at 667 - 590 - 45 = 32.
    const qreal e = h * 590 / 667;
    // The content is two pages wide and starts scrolled by one width, so parts with x at or beyond
    // w are on the page in view.
    EXPECT_EQ(overlay->contentSize(), QSizeF(2 * w, h));
    EXPECT_EQ(overlay->contentOffset(), QPointF(w, 0));
    EXPECT_TRUE(overlay->isPagingEnabled());
    // Most frames are in content coordinates, hence x from w on. The bullets band has x = 0
    // because it is placed in the window, not in the scrolled content. The chat ends at 667 - 221
    // + 165 = 611, 6 above the tool bar's top at 617.
    const struct {
        const char *name;
        QRectF frame;
        QRectF expected;
    } cases[] = {
        { "hearts", overlay->emitter().frame(), { 2 * w - 170, h - e - 45, 150, e } },
        { "tool bar", overlay->chatInputView().frame(), { w, h - 50, w, 50 } },
        { "chat", overlay->chatContainer().frame(), { w, h - 221, 0.85 * w, 165 } },
        { "header", overlay->liveHeaderView().frame(), { w, 0, w, 115 } },
        { "bullets band at rest", overlay->bulletsRestFrame(), { 0, h - 165 - 280, w, 220 } },
        { "vehicle banner", overlay->vehicleFrame(), { w, h - 327, w, 100 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
    EXPECT_EQ(overlay->bulletsView().superview(), nullptr) << "placed by the first bullet";
}

TEST_F(LQLiveFunctionViewTest, FollowButtonAndGuideByRoomAndUser)
{
    // The follow button depends on the room alone: not the user's own and not yet followed. The
    // guide needs that and a new user as well, so the second case shows the button without the
    // guide.
    const struct {
        const char *name;
        bool isPush;
        const char *liked;
        const char *isnew;
        bool followShown;
        bool guide;
    } cases[] = {
        { "new viewer of a room not followed", false, "0", "1", true, true },
        { "viewer not new", false, "0", "0", true, false },
        { "room already followed", false, "1", "1", false, false },
        { "broadcaster", true, "0", "1", false, false },
    };
    for (const auto &c : cases) {
        // Both the stored mark and the overlay must be new for each case, since either one alone
        // keeps a second guide from appearing.
        LQUserDefaultsStore::removeUserDefaultsWithKey(LQLiveFunctionView::kFocusGuideKey);
        makeOverlay();
        // Room and user are changed after the overlay is made and take effect through
        // updateFunctionView().
        rooms().setIsPush(c.isPush);
        rooms().roomInfoModel()->liked = QString::fromLatin1(c.liked);
        LQCacheDataShare::shareStore()->userDetailInfo()->isnew = QString::fromLatin1(c.isnew);
        overlay->updateFunctionView();
        advance(LQLiveFunctionView::kGuideDelayMs);
        // The header has no separate flag for the button; a width of 0 means it is not shown.
        EXPECT_EQ(overlay->liveHeaderView().likeBtnWidth() > 0, c.followShown) << c.name;
        EXPECT_EQ(overlay->noticeView() != nullptr, c.guide) << c.name;
        // The mark is written just when the guide appears, so a user who was not shown it now can
        // still get it later.
        EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(LQLiveFunctionView::kFocusGuideKey)
                      .toBool(),
            c.guide)
            << c.name;
    }
}

TEST_F(LQLiveFunctionViewTest, GuideShowsOncePerInstallationAndHidesAfter28s)
{
    overlay->updateFunctionView();
    // One millisecond short and then the last one, which pins the delay exactly. The hiding time
    // is checked the same way below.
    advance(LQLiveFunctionView::kGuideDelayMs - 1);
    EXPECT_EQ(overlay->noticeView(), nullptr) << "half a second after the room refresh";
    advance(1);
    ui::View *guide = overlay->noticeView();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->superview(), window.get()) << "over the overlay, in the screen's view";
    EXPECT_EQ(guide->frame(), window->bounds());
    render(*window, "follow-guide.png");
    advance(LQLiveFunctionView::kGuideHideMs - 1);
    EXPECT_FALSE(guide->isHidden());
    advance(1);
    // Running out of time hides the guide but keeps the object, so noticeView() still returns it
    // and the next focusNoticeView() finds one already built.
    EXPECT_TRUE(guide->isHidden());
    overlay->focusNoticeView();
    EXPECT_EQ(overlay->noticeView(), guide) << "this overlay never builds a second guide";

    makeOverlay(); // a later run or user of the same installation
    // The new overlay has no guide of its own, so what holds it back here is the mark in the
    // stored defaults.
    overlay->updateFunctionView();
    advance(LQLiveFunctionView::kGuideDelayMs);
    EXPECT_EQ(overlay->noticeView(), nullptr);
}

TEST_F(LQLiveFunctionViewTest, TappingTheGuideBesideItsButtonRemovesIt)
{
    overlay->updateFunctionView();
    advance(LQLiveFunctionView::kGuideDelayMs);
    ASSERT_NE(overlay->noticeView(), nullptr);
    // A tap removes the guide at once, unlike the timeout, which merely hides it.
    window->tap(QPointF(30, 400));
    EXPECT_EQ(overlay->noticeView(), nullptr);
    // The guide lay over the overlay in the window, so with it gone the overlay is the topmost
    // view again.
    EXPECT_EQ(window->subviews().back().get(), overlay.get());
}

TEST_F(LQLiveFunctionViewTest, RoomFramesLaunchHeartsAndShowGifts)
{
    // A like frame launches num hearts, and none for zero, negative or absent counts. A gift to
    // this room launches one heart even if the catalogue lacks it. Diamonds go on to showGift,
    // while coins flash in the header if their giveprice is above zero. The user's own gift does
    // nothing here, as it is handled by its own notification and would otherwise count twice.
    const struct {
        const char *name;
        int cid;
        QVariantMap body;
        QString room;
        int hearts;
        QStringList shown;
        bool flash;
    } cases[] = {
        { "five likes", 11003, { { "num", 5 } }, kOverlayRoom, 5, {}, false },
        { "no likes", 11003, { { "num", 0 } }, kOverlayRoom, 0, {}, false },
        { "negative likes", 11003, { { "num", -3 } }, kOverlayRoom, 0, {}, false },
        { "likes without a count", 11003, { { "uid", "7" } }, kOverlayRoom, 0, {}, false },
        { "likes in another room", 11003, { { "num", 5 } }, "502", 0, {}, false },
        { "the user's own gift", 10036, gift("me", kOverlayRoom, "3"), kOverlayRoom, 0, {}, false },
        { "a gift to someone else", 10036, gift("7", "8", "3"), kOverlayRoom, 0, {}, false },
        { "an empty gift frame", 10036, {}, kOverlayRoom, 0, {}, false },
        { "a coin gift", 10036, gift("7", kOverlayRoom, "1"), kOverlayRoom, 1, {}, true },
        { "a coin gift worth nothing", 10036, gift("7", kOverlayRoom, "2"), kOverlayRoom, 1, {},
            false },
        { "a diamond gift", 10036, gift("7", kOverlayRoom, "3"), kOverlayRoom, 1, { "gift 3" },
            false },
        { "a gift not in the catalogue", 10036, gift("7", kOverlayRoom, "99"), kOverlayRoom, 1, {},
            false },
    };
    for (const auto &c : cases) {
        // A new overlay brings an empty emitter and no running flash, so no case inherits the
        // state of the one before.
        makeOverlay();
        clearHearts();
        shown.clear();
        post(c.cid, c.body, c.room);
        EXPECT_EQ(hearts(), c.hearts) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(overlay->isBondsAddShow(), c.flash) << c.name;
        advance(2 * 1000 + basetest::kLastFrameMs); // any flash runs out
    }
}

TEST_F(LQLiveFunctionViewTest, HeartsFlyTheBubblePicturesAndLeave)
{
    post(11003, { { "num", 10 } });
    ASSERT_EQ(hearts(), 10);
    at(1000);
    // The tenth heart starts at about 4.5 s and is gone by about 13 s, so at 14 s the emitter must
    // be empty.
    render(*window, "overlay-hearts.png");
    // One at once, then one about every 0.5 s, each flying at most 8.5 s.
    at(14 * 1000);
    EXPECT_EQ(hearts(), 0) << "a heart leaves at the end of its flight";
    // Finished cells go back to the pool under their cell id instead of being destroyed.
    EXPECT_EQ(overlay->emitter().idleCount(LQLiveFunctionView::kEmitterCellId), 10);
}

// A like frame's count comes from the room: one frame launches at most 20
// hearts and none go in while 40 fly or wait, so a hostile count neither
// loops nor piles up cells; once they have flown, likes fly again.
TEST_F(LQLiveFunctionViewTest, LikeCountsFromTheRoomAreBounded)
{
    // The first frame is cut to 20 and the second fills the rest up to 40, whatever number they
    // carry.
    post(11003, { { "num", 100000 } });
    ASSERT_EQ(hearts(), 20) << "one frame's hearts";
    // This is the largest 32-bit int, so adding it to a running total before the limit is applied
    // would overflow.
    post(11003, { { "num", 2147483647 } });
    EXPECT_EQ(hearts(), 40);
    for (int i = 0; i < 50; ++i)
        post(11003, { { "num", 2147483647 } });
    EXPECT_EQ(hearts(), 40) << "none while the emitter is full";
    // One leaves the gate about every 0.5 s and flies at most 8.5 s.
    at(40 * 1000);
    EXPECT_EQ(hearts(), 0);
    EXPECT_EQ(overlay->emitter().idleCount(LQLiveFunctionView::kEmitterCellId), 40)
        << "the cells made are kept for reuse, no more";
    post(11003, { { "num", 3 } });
    EXPECT_EQ(hearts(), 3);
}

// Gifts the user sends come by a local notification with gid and count, not as a room frame. The
// rules differ in one point: a coin gift worth nothing flashes here, while from another user it
// does not. A count of 0 launches no heart and shows nothing, and a gid outside the catalogue
// gives the heart alone.
TEST_F(LQLiveFunctionViewTest, TheUsersOwnGifts)
{
    const struct {
        const char *name;
        QVariantMap object;
        int hearts;
        QStringList shown;
        bool flash;
    } cases[] = {
        { "coins worth nothing still flash", { { "gid", "2" }, { "count", 1 } }, 1, {}, true },
        { "diamonds with the count", { { "gid", "3" }, { "count", 4 } }, 1, { "own 3x4" }, false },
        { "an unknown currency", { { "gid", "99" }, { "count", 1 } }, 1, {}, false },
        { "no count", { { "gid", "3" }, { "count", 0 } }, 0, {}, false },
    };
    for (const auto &c : cases) {
        makeOverlay();
        clearHearts();
        shown.clear();
        // The map itself is the notification's object; there is no frame, no JSON text and no room
        // to match.
        LQNotificationCenter::sendNotificationWithName(
            QStringLiteral("notificationSendGiftByMyself"), c.object);
        EXPECT_EQ(hearts(), c.hearts) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(overlay->isBondsAddShow(), c.flash) << c.name;
        advance(2 * 1000 + basetest::kLastFrameMs);
    }
}

// While a flash runs, a further coin gift neither changes its amount nor makes it last longer.
// Once it has ended the next gift is shown again.
TEST_F(LQLiveFunctionViewTest, OneCoinFlashAtATime)
{
    ui::Button &coin = overlay->liveHeaderView().goldAddBtn();
    post(10036, gift("7", kOverlayRoom, "1"));
    EXPECT_EQ(coin.title(), "30");
    // Halfway through the first flash, which began at 0 and runs for 2 s.
    at(1000);
    auto second
        = LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap { { "giveprice", "99" } });
    overlay->showCoinGiftAnimationWithGiftModel(*second);
    EXPECT_EQ(coin.title(), "30") << "a flash within 2 s adds none of its own";
    EXPECT_FALSE(coin.isHidden());
    // Counted from the first gift. Had the second one restarted the flash, the coin would still be
    // visible here.
    at(2000 + basetest::kLastFrameMs);
    EXPECT_TRUE(coin.isHidden());
    // The fade has to put the opacity back, or the next flash would start out invisible.
    EXPECT_EQ(coin.alpha(), 1.0);
    EXPECT_FALSE(overlay->isBondsAddShow());
    overlay->showCoinGiftAnimationWithGiftModel(*second);
    EXPECT_EQ(coin.title(), "99");
}

TEST_F(LQLiveFunctionViewTest, TheCatalogueIsReadAgainWhileEmpty)
{
    // The overlay is rebuilt after the catalogue is emptied, so it cannot hold the gifts that
    // SetUp() stored.
    LQCacheDataShare::shareStore()->setGiftModelArray({});
    makeOverlay();
    post(10036, gift("7", kOverlayRoom, "3"));
    EXPECT_TRUE(shown.isEmpty()) << "the configuration has not loaded yet";
    LQCacheDataShare::shareStore()->setGiftModelArray(
        { LQBaseModel::initWithJsonDict<LQGiftDataModel>(
            QVariantMap { { "gid", "3" }, { "currency", "3" } }) });
    // The same overlay gets the same frame again, so the gift can be found only if the catalogue
    // was looked up anew rather than kept as empty.
    post(10036, gift("7", kOverlayRoom, "3"));
    EXPECT_EQ(shown, QStringList({ "gift 3" }));
}

TEST_F(LQLiveFunctionViewTest, ClearedOverlayHearsNoFrameUntilRegisteredAgain)
{
    // Clearing drops the overlay's registrations but leaves the object usable:
    // registerNotification() is enough to make it hear frames again, without a new overlay.
    overlay->clearAllData();
    post(11003, { { "num", 3 } });
    post(10036, gift("7", kOverlayRoom, "3"));
    EXPECT_EQ(hearts(), 0);
    EXPECT_TRUE(shown.isEmpty());
    overlay->registerNotification();
    post(11003, { { "num", 3 } });
    EXPECT_EQ(hearts(), 3);
}

TEST_F(LQLiveFunctionViewTest, KeyboardRaisesTheOverlayAndTheBulletsBand)
{
    // The listener accepts an attributed string and ignores other types. The band enters the
    // window with the first accepted bullet.
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("notificationShowBulletsView"), QStringLiteral("弹幕"));
    EXPECT_EQ(overlay->bulletsView().superview(), nullptr) << "plain text is no bullet";
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("notificationShowBulletsView"),
        QVariant::fromValue(ui::AttributedString(QStringLiteral("弹幕"))));
    ASSERT_EQ(overlay->bulletsView().superview(), window.get());
    EXPECT_EQ(overlay->bulletsView().bulletCellArr().size(), 1u);
    const auto &views = window->subviews();
    // Later subviews are drawn on top, so the band must stand one place before the overlay. The
    // assertion above makes sure it is found, which keeps band + 1 valid.
    const auto band = std::find_if(views.begin(), views.end(),
        [&](const auto &v) { return v.get() == &overlay->bulletsView(); });
    EXPECT_EQ(band + 1, std::find(views.begin(), views.end(), overlay))
        << "directly below the overlay";
    const qreal rest = overlay->bulletsRestFrame().y();
    // The band is the overlay's sibling, not its child, so it does not move along by itself. Both
    // must rise by the keyboard's 216 and return to their own resting places.
    overlay->chatInputView().keyboardWillShowHandler(216);
    EXPECT_EQ(overlay->y(), -216);
    EXPECT_EQ(overlay->bulletsView().y(), rest - 216);
    overlay->chatInputView().keyboardWillHideHandler();
    EXPECT_EQ(overlay->y(), 0);
    EXPECT_EQ(overlay->bulletsView().y(), rest);
    // For the same reason clearing has to take the band out of the window explicitly.
    overlay->clearAllData();
    EXPECT_EQ(overlay->bulletsView().superview(), nullptr);
}

// Likes go out over the room socket, here a fake network.
class LQLiveFunctionViewLikeTest : public LQLiveFunctionViewTest
{
protected:
    void SetUp() override
    {
        // The room and the overlay are set up first and the fake socket is put on top; TearDown()
        // undoes this in reverse.
        LQLiveFunctionViewTest::SetUp();
        roomSocket.emplace();
    }
    void TearDown() override
    {
        roomSocket.reset();
        LQLiveFunctionViewTest::TearDown();
    }
    int likesSent() { return roomSocket->likesSent(); }
    // Optional, so that the socket lives from SetUp() to TearDown() and not as long as the fixture
    // object.
    std::optional<FakeRoomSocket> roomSocket;
};

TEST_F(LQLiveFunctionViewLikeTest, EachTouchOfAViewerSendsOneLike)
{
    // Both roles use the same overlay. The 0 expected on the second pass means likesSent() reports
    // that pass's likes, not a running total.
    for (const bool isPush : { false, true }) {
        rooms().setIsPush(isPush);
        for (int i = 0; i < 3; ++i)
            window->tap(QPointF(100 + i, 300));
        EXPECT_EQ(likesSent(), isPush ? 0 : 3) << (isPush ? "broadcaster" : "viewer");
    }
}

} // namespace

namespace
{

// The overlay as the live screen gets it: the gift panel from the tool bar,
// diamond gifts on the gift displays.
TEST_F(LQLiveFunctionViewTest, TheScreensOverlayOpensTheGiftPanelAndShowsDiamondGifts)
{
    // From here on the test uses the overlay that the live screen's own parts hold, with its own
    // hooks, not the fixture's overlay and its shown list.
    LQLiveHelper::initHelper();
    const auto &parts = *LQLiveHelper::getInstance().roomParts;
    auto &helper = parts.functionView().chatInputHelper();
    auto host = std::make_shared<LQBaseViewController>();
    window->setRootViewController(host);
    // The live view is put into the window's view tree before the panel is asked for.
    host->view()->addSubview(LQLiveHelper::getInstance().liveVC->view());

    helper.chatInputViewDidClickGift(parts.functionView().chatInputView());
    EXPECT_TRUE(LQGiftView::shareGiftView()->superview())
        << "the tool bar's gift button opens the panel";

    // Reset before the room is entered, so that the centre read below is new and has nothing
    // queued.
    LQGiftCenter::resetShareGiftCenter();
    auto *centre = LQGiftCenter::shareGiftCenter();
    const auto &screen = LQLiveHelper::getInstance().liveVC;
    screen->roomParts().enterRoom(*screen->view());
    LQCacheDataShare::shareStore()->setGiftModelArray(
        { LQBaseModel::initWithJsonDict<LQGiftDataModel>(
            QVariantMap { { "gid", "4" }, { "currency", "3" }, { "price", "10" } }) });
    // Calls the hook directly, which leaves out the frame and tests just the link from the overlay
    // to the gift centre.
    parts.functionView().neighbours.showGift(gift("7", kOverlayRoom, "4"));
    // The gift may be on display already or still in the queue; either one proves that it arrived.
    EXPECT_TRUE(centre->firstBubbleView() || !centre->firstNormalQueue().isEmpty())
        << "a diamond gift reaches the gift displays";
    // Both are process-wide, and this fixture's TearDown() does not name them, so the test clears
    // them itself. The centre pointer must not be used after this.
    LQGiftView::resetShareGiftView();
    LQGiftCenter::resetShareGiftCenter();
}

} // namespace

namespace
{

TEST_F(LQLiveFunctionViewTest, VehicleArrivalsReplaceTheBannerAndOpenTheCard)
{
    QStringList cards;
    overlay->nicknameClickHandler = [&](const QString &uid) { cards << uid; };
    // The uid is a QVariant so that one arrival can carry a number, another a text and another
    // none at all.
    auto arrival = [](const QVariant &uid, const QString &msg) {
        return QVariantMap { { "user", QVariantMap { { "uid", uid } } },
            { "vehicle", QVariantMap { { "resource", "vehicle/car1.png" } } },
            { "tips",
                QVariantMap { { "msg", msg }, { "mark", QVariantList { "0-1" } },
                    { "color", QVariantList { "ff0000" } } } } };
    };
    post(10044, arrival(7, QStringLiteral("小明开着跑车来了")));
    post(10044, arrival("8", QStringLiteral("小红开着跑车来了")), "502"); // another room: ignored
    LQMotorsView *first = overlay->motorsView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), overlay->vehicleFrame());
    // The number 7 sent in the frame is read as text. It also shows that the frame for room 502
    // did not replace this banner.
    EXPECT_EQ(first->uid(), "7");
    EXPECT_TRUE(first->isAnimating());
    at(1000);
    // A weak pointer can tell a destroyed banner from one merely taken off the view. The raw
    // pointer first dangles after the next arrival.
    const std::weak_ptr<ui::View> firstBanner = first->shared_from_this();
    post(10044, arrival("9", QStringLiteral("小刚开着跑车来了")));
    EXPECT_TRUE(firstBanner.expired()) << "the older banner goes at once";
    ASSERT_TRUE(overlay->motorsView());
    EXPECT_EQ(overlay->motorsView()->superview(), overlay.get());
    at(1500); // the strip is in
    // Taps the left end of the strip, half a second after the arrival at 1000.
    tapView(overlay->motorsView()->contentView(), QRectF(0, 0, 10, 25));
    EXPECT_EQ(cards, QStringList { "9" });
    // An arrival without a uid opens no card.
    post(10044, arrival(QVariant(), QStringLiteral("有人来了")));
    at(2000);
    tapView(overlay->motorsView()->contentView(), QRectF(0, 0, 10, 25));
    EXPECT_EQ(cards, QStringList { "9" });
    // The banner leaves by itself; a cleared overlay drops the one on show.
    at(1500 + 3400 + 3 * basetest::kLastFrameMs);
    // A banner that ran out is off the view but still held by the overlay, so the pointer can be
    // followed. After clearAllData() it is null.
    EXPECT_EQ(overlay->motorsView()->superview(), nullptr);
    post(10044, arrival("10", QStringLiteral("又来了")));
    const std::weak_ptr<ui::View> last = overlay->motorsView()->shared_from_this();
    overlay->clearAllData();
    EXPECT_EQ(overlay->motorsView(), nullptr);
    EXPECT_TRUE(last.expired());
}

TEST_F(LQLiveFunctionViewTest, TheHeadOpensTheAnchorsCardByTheOwnersUid)
{
    QStringList cards;
    overlay->nicknameClickHandler = [&](const QString &uid) { cards << uid; };
    LQLiveHeaderView &header = overlay->liveHeaderView();
    // A room named after its anchor gives no owner; another room names it.
    rooms().roomInfoModel()->owner.clear();
    header.userInfoClick();
    rooms().applyEnterReply({ { "roomId", kOverlayRoom }, { "code", 1 }, { "owner", "10201" } });
    header.userInfoClick();
    // The next room's anchor is never the last room's.
    rooms().setEnteringRoomId("502");
    header.userInfoClick();
    EXPECT_EQ(cards, (QStringList { kOverlayRoom, "10201", "502" }));
}

} // namespace

namespace
{

// The chat list's calls of its data source, recorded before the list answers.
class ChatInsertions : public LQLiveChatDataSourceHelperDelegate
{
public:
    // Puts itself between the data source helper and the list by taking over the delegate. The
    // list must outlive this object.
    explicit ChatInsertions(LQLiveChatTableView &list)
        : m_list(list)
    {
        list.dataSourceHelper().delegate = this;
    }
    // Gives the list its place back; otherwise the helper would keep a pointer to a destroyed
    // recorder.
    ~ChatInsertions() override { m_list.dataSourceHelper().delegate = &m_list; }
    void dataSourceHelper(
        LQLiveChatDataSourceHelper &helper, const RoomChatModelPtr &model) override
    {
        // Counted and then passed on, so the list still behaves as it does without the recorder.
        ++count;
        m_list.dataSourceHelper(helper, model);
    }
    int count = 0;

private:
    LQLiveChatTableView &m_list;
};

// Lets background parsing finish and delivers its results to this thread. An event delivered in
// one round may queue more work, hence several rounds of waiting first and delivering second.
void settleChat()
{
    for (int i = 0; i < 3; ++i) {
        ui::WorkQueue::parseQueue().waitForDone();
        QCoreApplication::sendPostedEvents();
    }
}

TEST_F(LQLiveFunctionViewTest, TheHeaderCarriesTheBroadcastBarOutsideReviewMode)
{
    LQVevOzevSlidableBroadcast *bar = overlay->slideBroadcast();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->broadType(), LQVevOzevSlidableBroadcast::LiveRoom);
    ui::View &area = overlay->liveHeaderView().broacastView();
    EXPECT_EQ(bar->messageView()->superview(), &area);
    // The bar spans the header's width, 20 high, and is transparent so that the header shows
    // through.
    EXPECT_EQ(bar->messageView()->frame(), QRectF(0, 0, overlay->liveHeaderView().width(), 20));
    EXPECT_EQ(bar->messageView()->backgroundColor().alpha(), 0);
    // The family list's opening fades the bar with the strip, its closing brings both back.
    LQNotificationCenter::sendNotificationWithName("HideLiveUserListBroadcast", true);
    // at() takes a time on the test's clock, so a wait is written as the time elapsed plus its
    // length. 400 ms is enough for the fade to end.
    at(elapsedMs() + 400);
    EXPECT_EQ(area.alpha(), 0);
    EXPECT_EQ(overlay->liveHeaderView().usersCollectionView().alpha(), 0);
    LQNotificationCenter::sendNotificationWithName("HideLiveUserListBroadcast", false);
    at(elapsedMs() + 400);
    EXPECT_EQ(area.alpha(), 1);

    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    makeOverlay();
    EXPECT_FALSE(overlay->slideBroadcast()) << "review mode has no bar";
    EXPECT_TRUE(overlay->liveHeaderView().broacastView().subviews().empty());

    // The review state told after the overlay was built: the bar follows it.
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
    // The notification carries no value, so the listener reads the stored one. The store has to be
    // written before the notification is sent.
    LQNotificationCenter::sendNotificationWithName("AppStoreReviewStatusUpdate");
    ASSERT_TRUE(overlay->slideBroadcast());
    EXPECT_EQ(overlay->slideBroadcast()->messageView()->superview(),
        &overlay->liveHeaderView().broacastView());
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    LQNotificationCenter::sendNotificationWithName("AppStoreReviewStatusUpdate");
    EXPECT_FALSE(overlay->slideBroadcast());
    EXPECT_TRUE(overlay->liveHeaderView().broacastView().subviews().empty());
    // Told while the overlay stood between rooms: the next room reads it.
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
    // No notification is sent this time: registering for the next room reads the stored state and
    // builds the bar.
    overlay->registerNotification();
    EXPECT_TRUE(overlay->slideBroadcast());
}

// The strip and the bar fade over the header's picture, the strip from its
// own: each step of the fade looks as the header drawn without pictures.
TEST_F(LQLiveFunctionViewTest, TheHeaderFadesItsStripAndBarAsDrawnWithoutPictures)
{
    LQLiveHeaderView &header = overlay->liveHeaderView();
    QVariantList users;
    // Twelve users give the strip something to draw, so a difference in the fade would be visible.
    for (int i = 0; i < 12; ++i)
        users << user(QString::number(i), 30 - i, i % 5 == 0);
    LQRoomUsersManager::addOnlineUsersWithArray(users);
    header.setBackgroundColor(QColor("#2b3a4a"));
    const std::vector<ui::View *> pictured { &header, &header.userCollectionBGView(),
        &header.usersCollectionView() };
    // Draws the header with rasterizing on or off. The first snapshot fills the cached pictures
    // and the second is drawn from them, so a stale or doubly faded cache would show up.
    const auto shot = [&](bool pictures) {
        for (ui::View *view : pictured)
            view->setShouldRasterize(pictures);
        ui::snapshot(header, 2); // pictures made
        return ui::snapshot(header, 2);
    };
    LQNotificationCenter::sendNotificationWithName("HideLiveUserListBroadcast", true);
    for (int step = 0; step < 4; ++step) {
        // The steps fall 70, 140, 210 and 280 ms after the fade is started, to catch it on its way
        // and not just at its end.
        at(elapsedMs() + 70);
        // Each call sets the flags itself, so it does not matter which of the two runs first.
        EXPECT_EQ(shot(true), shot(false)) << "step " << step;
    }
}

TEST_F(LQLiveFunctionViewTest, SiteWideGiftsShowForOtherRoomsOnly)
{
    // Keeps whole bodies, not just a count, so the test can tell that nothing was stripped on the
    // way.
    QList<QVariantMap> global;
    overlay->neighbours.showGlobalGift = [&](const QVariantMap &body) { global << body; };
    const auto broadcast = [](const QVariant &info) {
        QVariantMap body { { "content", QStringLiteral("小红 送出 丘比特") },
            { "user", QVariantMap { { "nickname", QStringLiteral("小红") } } } };
        if (info.isValid())
            body.insert("info", info);
        return body;
    };
    // A site-wide gift is passed on only with a room id that differs from the current room. Ids
    // count as equal whether sent as text or number: 501 and "501" are both this room. An absent
    // or empty id shows nothing.
    const struct {
        const char *name;
        QVariant info;
        bool shown;
    } cases[] = {
        { "no room id", QVariantMap { { "gid", "20020" } }, false },
        { "an empty room id", QVariantMap { { "roomId", "" } }, false },
        { "the room the user is in", QVariantMap { { "roomId", kOverlayRoom } }, false },
        { "the same room as a number", QVariantMap { { "roomId", kOverlayRoom.toInt() } }, false },
        { "another room", QVariantMap { { "roomId", "10202" } }, true },
        { "another room as a number", QVariantMap { { "roomId", 10202 } }, true },
    };
    for (const auto &c : cases) {
        global.clear();
        // Enters at the bar's outgoing notification, so this table tests the overlay's filter
        // without the bar or a socket.
        LQNotificationCenter::sendNotificationWithName(
            LQVevOzevSlidableBroadcast::kWholeGiftNotification, broadcast(c.info));
        EXPECT_EQ(global.size(), c.shown ? 1 : 0) << c.name;
        if (c.shown) {
            EXPECT_EQ(global.value(0), broadcast(c.info)) << "the whole body goes on";
        }
    }

    // The whole road: a push on the message socket, the header's bar, the gift show.
    global.clear();
    QVariantMap push = broadcast(QVariantMap { { "roomId", "10202" } });
    // The msgid is what repeats are recognised by; the second post below is otherwise the same
    // push.
    push.insert("msgid", "w-1");
    post(4000, push, {});
    EXPECT_EQ(global.size(), 1);
    EXPECT_EQ(overlay->slideBroadcast()->textLb()->text(), QStringLiteral("小红 送出 丘比特"));
    post(4000, push, {});
    EXPECT_EQ(global.size(), 1) << "the same msgid twice is shown once";
    overlay->clearAllData();
    // A new msgid, so that the silence comes from the cleared overlay and not from the check for
    // repeats.
    push.insert("msgid", "w-2");
    post(4000, push, {});
    EXPECT_EQ(global.size(), 1) << "a room left hears no more";
}

TEST_F(LQLiveFunctionViewTest, TheComboButtonHoldsTheChatsReloads)
{
    bool combo = false;
    // The hook reads combo by reference, so the test can switch the button's state without
    // touching the overlay.
    overlay->neighbours.isComboSendShowing = [&] { return combo; };
    LQLiveChatTableView &list = overlay->chatTableView();
    // Lines still being parsed are delivered before the recorder is put in, so they cannot be
    // counted as the test's own.
    settleChat();
    ChatInsertions insertions(list);
    const auto line = [](const QString &id) {
        return QVariantMap { { "code", 1 }, { "msg", QStringLiteral("主播好") },
            { "msgdata",
                QVariantMap { { "id", id }, { "uid", "7" }, { "nickname", QStringLiteral("观众") },
                    { "level", "3" }, { "type", "1" } } } };
    };
    // The line posted without a combo reaches the data source once. The one posted during a combo
    // is held back, so the count stays at 1.
    for (const bool showing : { false, true }) {
        SCOPED_TRACE(showing ? "combo on screen" : "no combo");
        combo = showing;
        const int before = insertions.count;
        post(10023, line(showing ? "b" : "a"));
        advance(600);
        settleChat();
        EXPECT_EQ(insertions.count - before, showing ? 0 : 1);
    }
    // combo is still true here, so it is the notification itself that releases the held line,
    // taking the count from 1 to 2.
    LQNotificationCenter::sendNotificationWithName("sendFinishNotification");
    EXPECT_EQ(insertions.count, 2) << "the combo's end reloads the lines it held";
}

} // namespace
