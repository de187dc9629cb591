/*
 * Drives the gift centre on a clock moved by step(): send() hands in an event by sender, gift,
 * count and message id, and show() gives the full animation now playing, if there is one. Cheap
 * gifts run as banners on two tracks, dearer ones as shows queued by level, where a smaller level
 * number outranks a larger one, and broadcasts have a banner of their own. The state behind it is
 * the set of queues plus giftModelDict, which holds the ids of accepted events until they are
 * finished or cleared. Most checks therefore look at both a queue and that dictionary.
 */
#include "GiftTestSupport.h"
#include "KeyboardNotification.h"
#include "Label.h"

#include <gtest/gtest.h>

namespace
{

using gifttest::GiftCenterTest;
using gifttest::GiftTestShow;

// Left edge as drawn at this moment. The presentation layer follows a running animation, while the
// view's own frame may already hold the end position. A view 300 wide with its centre at 150 gives
// 0.
qreal presentedX(const ui::View &view)
{
    return view.presentationLayer().center.x() - view.bounds().width() / 2;
}

// The default room 502 differs from 501, which the feed test uses as the viewer's own room.
QVariantMap broadcast(const QString &content, const QString &roomId = QStringLiteral("502"))
{
    return { { "info",
                 QVariantMap { { "content", content }, { "gid", "20020" }, { "roomId", roomId } } },
        { "user", QVariantMap { { "level", "3" }, { "face", "f.png" } } } };
}

TEST_F(GiftCenterTest, OneSendersComboPlaysOnTheFirstTrackSlidingInOnlyForOne)
{
    send("7", "101", 1, "a");
    send("7", "101", 2, "b");
    send("7", "101", 3, "c");
    // The queue counts the playing event too: three sent, one of them on screen, size 3.
    EXPECT_EQ(centre->firstNormalQueue().size(), 3);
    EXPECT_TRUE(centre->secondNormalQueue().isEmpty());
    EXPECT_EQ(shownNum(centre->firstBubbleView()), "1");
    step(100);
    // 100 ms in, the banner is still partly off the left edge. The same measure must read exactly
    // 0 for the second count, 50 ms after that one is seen.
    EXPECT_LT(presentedX(*centre->firstBubbleView()), -1) << "the first count slides in";

    step(600); // the first pop has finished: the next count takes the track
    EXPECT_EQ(shownNum(centre->firstBubbleView()), "2");
    step(50);
    EXPECT_DOUBLE_EQ(presentedX(*centre->firstBubbleView()), 0) << "later counts show in place";
    step(400);
    EXPECT_EQ(shownNum(centre->firstBubbleView()), "3");

    // Count 3 came up between 750 and 1150 ms. Here, at 3650 ms, it is still inside its 3.0 s; 900
    // ms later that time and the way out are both over.
    step(2500); // the last banner stays 3.0 s
    EXPECT_EQ(shownNum(centre->firstBubbleView()), "3");
    step(900);
    EXPECT_EQ(shownNum(centre->firstBubbleView()), "");
    EXPECT_EQ(centre->firstBubbleView()->superview(), nullptr);
    EXPECT_TRUE(centre->firstNormalQueue().isEmpty());
    EXPECT_TRUE(centre->giftModelDict().isEmpty());
}

TEST_F(GiftCenterTest, SendersAreSpreadOverTheTwoTracks)
{
    const struct {
        QString from;
        int track;
    } cases[] = { { "7", 0 }, { "8", 1 }, { "9", 0 }, { "10", 1 }, { "7", 0 }, { "8", 1 } };
    // n serves as count and message id. Counts rise from 1 to 6, so a returning sender's event is
    // a newer step, and the ids 0 to 5 do not repeat. No time passes, so the tracks just grow.
    int n = 0;
    for (const auto &c : cases) {
        // Track lengths before the six sends are 0/0, 1/0, 1/1, 2/1, 2/2 and 3/2. Equal tracks
        // favour the first, otherwise the shorter one is taken; 7 and 8 come back to the track
        // that already holds them.
        send(c.from, "102", 1 + n, QString::number(n));
        ++n;
        const auto &queue = c.track == 0 ? centre->firstNormalQueue() : centre->secondNormalQueue();
        // last() on an empty list is undefined in Qt, so an empty queue has to end the test here.
        ASSERT_FALSE(queue.isEmpty());
        EXPECT_EQ(queue.last()->fromUID, c.from) << "event " << n;
    }
}

TEST_F(GiftCenterTest, RepeatsAndStaleComboStepsAreDropped)
{
    send("7", "101", 1, "a");
    send("7", "101", 1, "a2"); // the same step again while it is the track's last
    send("8", "101", 1, "a"); // a repeated message id
    send("7", "101", 3, "c");
    send("7", "101", 2, "b"); // older than the count shown before it
    // a, c and b are in the queue. The stale b passes on arrival and is skipped when its turn to
    // be shown comes, which is why the loop below sees 1 and then 3.
    EXPECT_EQ(centre->firstNormalQueue().size(), 3);
    EXPECT_TRUE(centre->secondNormalQueue().isEmpty());

    QStringList shown;
    // Samples the track every 50 ms for 5 s and notes the count when it changes. That is long
    // enough for the last banner's 3.0 s, so the dictionary must be empty afterwards, including
    // the id of the skipped b.
    for (int i = 0; i < 100; ++i) {
        const QString num = shownNum(centre->firstBubbleView());
        if (!num.isEmpty() && (shown.isEmpty() || shown.last() != num))
            shown << num;
        step(50);
    }
    EXPECT_EQ(shown, QStringList({ "1", "3" }));
    EXPECT_TRUE(centre->giftModelDict().isEmpty());
}

TEST_F(GiftCenterTest, EventsWithoutAMessageIdAreShownWithoutEnteringTheSet)
{
    // Two events with an empty id are not taken for repeats of each other. Entering the empty
    // string in the dictionary would block the second.
    send("7", "101", 1, "");
    send("7", "101", 2, "");
    EXPECT_EQ(centre->firstNormalQueue().size(), 2);
    EXPECT_FALSE(centre->giftModelDict().contains(QString()));
    EXPECT_TRUE(centre->giftModelDict().isEmpty());
    send("7", "401", 1, "bad-price");
    send("7", "999", 1, "unknown");
    EXPECT_EQ(centre->firstNormalQueue().size(), 2) << "no price, no catalogue entry: dropped";
}

TEST_F(GiftCenterTest, DearerTiersClearAndRefuseTheCheaperOnes)
{
    send("7", "101", 1, "n1");
    centre->addGlobalGiftAnimationWithDict(broadcast("全站"));
    ASSERT_NE(centre->globalAnimation(), nullptr);

    send("8", "20008", 1, "L3");
    ASSERT_NE(show(), nullptr);
    // Holds the show beyond the point where the centre drops it, so that removed can still be read
    // after the level-2 gift arrives.
    auto level3 = std::static_pointer_cast<GiftTestShow>(show()->shared_from_this());
    EXPECT_TRUE(centre->firstNormalQueue().isEmpty());
    EXPECT_EQ(centre->globalAnimation(), nullptr);
    EXPECT_FALSE(centre->giftModelDict().contains("n1"));

    // Level 2 outranks level 3: the playing show is removed, its queue emptied and its id
    // forgotten.
    send("9", "20019", 1, "L2");
    EXPECT_TRUE(level3->removed);
    EXPECT_TRUE(centre->levelQueue(3).isEmpty());
    EXPECT_FALSE(centre->giftModelDict().contains("L3"));
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(show()->animationModel()->msgId, "L2");

    // While the level-2 combo is queued, cheaper gifts and broadcasts are refused.
    send("8", "20009", 1, "L3b");
    send("7", "101", 1, "n2");
    centre->addGlobalGiftAnimationWithDict(broadcast("又一条"));
    EXPECT_TRUE(centre->levelQueue(3).isEmpty());
    EXPECT_TRUE(centre->firstNormalQueue().isEmpty());
    EXPECT_EQ(centre->globalAnimation(), nullptr);
    // Refused events leave no id behind, so neither L3b nor n2 appears here.
    EXPECT_EQ(centre->giftModelDict().keys(), QStringList({ "L2" }));
}

TEST_F(GiftCenterTest, ComboStepsJoinThePlayingComboAndReplayOnOneAnimation)
{
    send("7", "20008", 1, "a");
    GiftTestShow *playing = show();
    ASSERT_NE(playing, nullptr);
    // The centre lets go of a finished show: watched weakly from then on.
    const std::weak_ptr<ui::View> playingAlive = playing->weak_from_this();
    // Later counts go into the combo already queued, so the level still holds one combo, now with
    // a highest count of 3.
    send("7", "20008", 2, "b");
    send("7", "20008", 3, "c");
    ASSERT_EQ(centre->levelQueue(3).size(), 1);
    EXPECT_EQ(centre->levelQueue(3).first()->maxNum(), 3);
    step(300);
    EXPECT_EQ(playing->numberLabel()->text(), "x3") << "the count on screen follows at once";

    send("7", "20008", 1, "d"); // a count of 1 starts a new combo
    EXPECT_EQ(centre->levelQueue(3).size(), 2);

    // One play and one close make a round. The show object stays the same and starts a second
    // time, which starts counts.
    step(GiftTestShow::kPlayMs + GiftTestShow::kCloseMs);
    EXPECT_EQ(show(), playing) << "the next event of the combo replays the same animation";
    EXPECT_EQ(playing->starts, 2);
    EXPECT_EQ(playing->animationModel()->num, "3");
    // Three rounds and 300 ms have now passed: the first combo's three events have given way to d.
    // One more round ends d and empties the tier.
    step(2 * (GiftTestShow::kPlayMs + GiftTestShow::kCloseMs));
    // The raw pointer may dangle once the centre has let go of the show, so it is read only while
    // the weak reference can still be locked.
    if (playingAlive.lock()) {
        EXPECT_TRUE(playing->removed);
    }
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(show()->animationModel()->msgId, "d");
    step(GiftTestShow::kPlayMs + GiftTestShow::kCloseMs);
    EXPECT_EQ(show(), nullptr);
    EXPECT_TRUE(centre->levelQueue(3).isEmpty());
    EXPECT_TRUE(centre->giftModelDict().isEmpty());
}

TEST_F(GiftCenterTest, AShowTakenAwayWhileClosingDoesNotEndTheNextOne)
{
    send("7", "20008", 1, "L3");
    // 50 ms into the close, so the show's end report is still on its way when the level-2 gift
    // takes its place.
    step(GiftTestShow::kPlayMs + 50); // closing
    send("8", "20019", 1, "L2");
    GiftTestShow *level2 = show();
    ASSERT_NE(level2, nullptr);
    step(GiftTestShow::kCloseMs); // the removed show reports its end now
    // A late end report must be matched to the show it came from. Counted against the current one,
    // it would take L2 off the queue and out of the dictionary.
    EXPECT_EQ(show(), level2);
    EXPECT_FALSE(level2->removed);
    EXPECT_EQ(centre->levelQueue(2).size(), 1);
    EXPECT_TRUE(centre->giftModelDict().contains("L2"));
}

TEST_F(GiftCenterTest, AShowWithoutAClassFallsToTheBannersAndTheTierGoesOn)
{
    send("7", "301", 1, "alone");
    EXPECT_EQ(show(), nullptr);
    EXPECT_TRUE(centre->levelQueue(3).isEmpty());
    ASSERT_EQ(centre->firstNormalQueue().size(), 1) << "an empty tier lets the banner take it";
    // Long enough for the banner's 3.0 s and its exit, so the second half starts with empty
    // tracks.
    step(4000);

    // a plays, b has no show to play and c waits behind it. When a is done, b would turn into a
    // banner, but c still fills the tier and cheaper gifts are refused, so b is dropped along with
    // its id.
    send("7", "20008", 1, "a");
    send("8", "301", 1, "b");
    send("9", "20009", 1, "c");
    step(GiftTestShow::kPlayMs + GiftTestShow::kCloseMs);
    ASSERT_NE(show(), nullptr) << "the combo waiting behind the fallen gift starts at once";
    EXPECT_EQ(show()->animationModel()->msgId, "c");
    EXPECT_TRUE(centre->firstNormalQueue().isEmpty()) << "the fallen gift follows the banner rule";
    EXPECT_FALSE(centre->giftModelDict().contains("b"));
}

TEST_F(GiftCenterTest, KeyboardLiftsTheShowAndPutsItBack)
{
    centre->setGiftFrame(QRectF(0, 100, 375, 400));
    send("7", "20008", 1, "a");
    ASSERT_NE(show(), nullptr);
    ui::KeyboardNotification note;
    note.beginFrame = QRectF(0, 667, 375, 216);
    centre->recieveKeyboardWillShowNotification(note);
    // The lift is keyboard height minus the space below the gift frame's height, plus 70: 216 -
    // 267 + 70 = 19. The show therefore moves from y = 100 to 81, and hiding the keyboard sets the
    // lift back to 0.
    EXPECT_DOUBLE_EQ(centre->animationMovementOnKeyboardShow(), 216 - (667 - 400) + 70);
    EXPECT_DOUBLE_EQ(show()->y(), 100 - 19);
    note.name = ui::KeyboardNotification::Name::WillHide;
    centre->recieveKeyboardWillHideNotification(note);
    EXPECT_DOUBLE_EQ(show()->y(), 100);
    EXPECT_DOUBLE_EQ(centre->animationMovementOnKeyboardShow(), 0);
}

TEST_F(GiftCenterTest, ClearingByLevel)
{
    // Levels 0 and 7 change nothing; 5, 4 and 1 clear both the banners and the broadcast.
    const struct {
        int level;
        bool clears;
    } cases[] = { { 0, false }, { 7, false }, { 5, true }, { 4, true }, { 1, true } };
    for (const auto &c : cases) {
        send("7", "101", 1, "n" + QString::number(c.level));
        centre->addGlobalGiftAnimationWithDict(broadcast("全站"));
        centre->dismissGiftAnimationBelowLevel(c.level);
        EXPECT_EQ(centre->firstNormalQueue().isEmpty(), c.clears) << c.level;
        EXPECT_EQ(centre->globalAniQueue().isEmpty(), c.clears) << c.level;
        EXPECT_EQ(centre->globalAnimation() == nullptr, c.clears) << c.level;
        // Empties the centre after the rows that cleared nothing, so the next row starts fresh.
        centre->dismissGiftAnimation();
    }
}

TEST_F(GiftCenterTest, ANewerBroadcastCutsTheBannerShortAndTheLastEndsAfterItsFlight)
{
    centre->addGlobalGiftAnimationWithDict(broadcast("第一条"));
    // Held weakly because the centre may destroy the banner when the next broadcast arrives; if it
    // survives, it must at least be off the screen.
    const std::weak_ptr<ui::View> first = centre->globalAnimation()->weak_from_this();
    step(1000);
    centre->addGlobalGiftAnimationWithDict(broadcast("第二条"));
    if (const auto still = first.lock()) {
        EXPECT_EQ(still->superview(), nullptr);
    }
    ASSERT_NE(centre->globalAnimation(), nullptr);
    EXPECT_EQ(centre->globalAniQueue().size(), 1);
    EXPECT_EQ(centre->globalAnimation()->giftMessageLabel()->text(), "第二条");
    // Measured from the second broadcast: still flying after 6700 ms, gone by 6900 ms. The first
    // one's 1000 ms do not count.
    step(6700);
    EXPECT_NE(centre->globalAnimation(), nullptr);
    step(200);
    EXPECT_EQ(centre->globalAnimation(), nullptr);
    EXPECT_TRUE(centre->globalAniQueue().isEmpty());
}

TEST_F(GiftCenterTest, FeedsTakeDiamondGiftsToTheAnchorAndOtherRoomsBroadcasts)
{
    // The second argument is the anchor's id: a gift is taken when its receiver matches it and its
    // price is in diamonds.
    EXPECT_TRUE(centre->addGiftFrame(frame("7", "101", 1, "a"), "9001"));
    EXPECT_FALSE(centre->addGiftFrame(frame("7", "101", 1, "b", "9002"), "9001"))
        << "to another user";
    EXPECT_FALSE(centre->addGiftFrame(frame("7", "104", 1, "c"), "9001")) << "a coin gift";
    // The second argument is the viewer's room. A broadcast from that same room is refused, one
    // from elsewhere is taken.
    EXPECT_FALSE(centre->addGlobalGiftPush(broadcast("本房间", "501"), "501"));
    EXPECT_TRUE(centre->addGlobalGiftPush(broadcast("别的房间", "502"), "501"));
    // An own gift takes its sender from the signed-in user, so the uid has to be set first.
    LQCacheDataShare::shareStore()->userDetailInfo()->uid = "10001";
    EXPECT_TRUE(centre->addOwnGift({ { "gid", "101" }, { "count", 2 } }, "9001", "主播", ""));
    EXPECT_FALSE(centre->addOwnGift({ { "gid", "104" }, { "count", 1 } }, "9001", "主播", ""));
    // The first track already holds sender 7's gift, so the own gift goes to the second. Its count
    // of 2 arrives as the text "2".
    ASSERT_EQ(centre->secondNormalQueue().size(), 1);
    EXPECT_EQ(centre->secondNormalQueue().last()->num, "2");
    EXPECT_EQ(centre->secondNormalQueue().last()->fromUID, "10001");
}

} // namespace
