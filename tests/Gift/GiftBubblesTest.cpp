// The older gift bubbles on the hand clock: the two lanes, repeats dropped by
// message id, combo steps replacing a bubble, the 3.0 s life of a bubble and
// of the send view.
#include "Control.h"
#include "GiftTestSupport.h"
#include "ImageView.h"
#include "LQGiftBubbleModel.h"
#include "LQGiftNormalAnimationView.h"
#include "LQGiftNumberView.h"
#include "LQGiftSendBtn.h"
#include "LQGiftsBubbleView.h"
#include "LQGiftsControl.h"
#include "LQGiftsSendView.h"
#include "LQNotificationObserver.h"
#include "Label.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"

#include <gtest/gtest.h>

namespace
{

// The tests feed the shared LQGiftsControl with events built by event() and move time with
// advance(). The control and the layer animator outlive a single test, so both are reset around
// it; otherwise remembered message ids or running animations would carry over into the next one.
class GiftBubblesTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ui::LayerAnimator::shared().reset();
        gifttest::installCatalogue();
    }
    // Mirrors SetUp: the base class is set up first and torn down last, so it still stands while
    // the control and the animator are reset.
    void TearDown() override
    {
        LQGiftsControl::resetInstance();
        ui::LayerAnimator::shared().reset();
        UiTest::TearDown();
    }
    // The receiver is fixed, so two events differ by message id, sender, gift and count alone. The
    // same sender and gift with a higher num makes a combo step.
    static LQGiftBubbleModel::Ptr event(
        const QString &msgId, const QString &from, const QString &gid, const QString &num = "1")
    {
        return LQGiftBubbleModel::initWithDataDict({ { "msgId", msgId }, { "gid", gid },
            { "num", num },
            { "fromuser",
                QVariantMap { { "uid", from }, { "nickname", "用户" + from }, { "level", "12" } } },
            { "touser", QVariantMap { { "uid", "20001" }, { "nickname", "主播" } } } });
    }
    static QStringList ids(const QList<LQGiftBubbleModel::Ptr> &events)
    {
        QStringList list;
        for (const auto &e : events)
            list << e->msgId;
        return list;
    }
    LQGiftsControl &control() { return LQGiftsControl::getInstance(); }
};

TEST_F(GiftBubblesTest, EventsTakeTheirLaneAndRepeatsAreDropped)
{
    // lane doubles as the expected nextIndex() after an accepted event and as the accepted flag,
    // which relies on Upper and Lower both being non-zero.
    struct Step {
        LQGiftBubbleModel::Ptr event;
        qint64 lane; // 0: dropped
    };
    // Lengths of the upper and lower lane as the accepted events arrive: m1 at 0/0, m2 at 1/0, m3
    // at 1/1, m4 at 2/1. The last three rows are refused for a count of 0, an empty message id and
    // a null event.
    const Step steps[] = {
        { event("m1", "10201", "101"), LQGiftsControl::Upper },
        { event("m1", "10201", "101"), 0 }, // the same message again
        { event("m2", "10202", "101"), LQGiftsControl::Lower }, // the upper lane is longer
        { event("m3", "10203", "102"), LQGiftsControl::Upper }, // equal lanes: the upper
        { event("m4", "10202", "101", "2"), LQGiftsControl::Lower }, // the sender's lane
        { event("m5", "10204", "101", "0"), 0 },
        { event("", "10204", "101"), 0 },
        { nullptr, 0 },
    };
    int accepted = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.event ? s.event->msgId.toStdString() : "none");
        // A dropped event must leave nextIndex() as it was, so the value before the call is what
        // such a row is compared with.
        const qint64 before = control().nextIndex();
        control().showGiftsBubbleWithModel(s.event);
        accepted += s.lane != 0;
        EXPECT_EQ(control().giftsModelDict().size(), accepted);
        EXPECT_EQ(control().nextIndex(), s.lane ? s.lane : before);
    }
    EXPECT_EQ(ids(control().leftGiftsModelArray()), (QStringList { "m1", "m3" }));
    EXPECT_EQ(ids(control().rightGiftsModelArray()), (QStringList { "m2", "m4" }));
    // The lane array holds the event on screen as well as the waiting ones: m3 is queued behind
    // m1, yet the bubble still shows m1.
    const auto upper = control().leftGiftsBubbleView();
    EXPECT_EQ(upper->dataModel->msgId, "m1");
    EXPECT_EQ(upper->superview(), window.get());
    // With a window height of 667 the upper bubble sits at y = 133.4. The lower one starts 67
    // further down, at 200.4, which leaves a gap of 10 below the height of 57.
    EXPECT_EQ(upper->frame(), QRectF(0, 0.2 * 667, 240, 57));
    EXPECT_EQ(control().rightGiftsBubbleView()->frame().y(), 0.2 * 667 + 67);
    EXPECT_EQ(upper->giftsNameLabel().text(), "玫瑰");
    EXPECT_TRUE(upper->numberImageView().isHidden()) << "a first gift slides in before its count";
}

TEST_F(GiftBubblesTest, AWaitingStepReplacesTheBubbleOnceItsCountHasPopped)
{
    control().showGiftsBubbleWithModel(event("m1", "10201", "101"));
    // Same sender and gift with count 2, so this is a step of m1's combo and joins the same lane.
    control().showGiftsBubbleWithModel(event("m2", "10201", "101", "2"));
    const auto first = control().leftGiftsBubbleView();
    EXPECT_TRUE(first->isAppearing);
    EXPECT_EQ(first->dataModel->msgId, "m1") << "the step waits while the bubble comes in";

    // 590 ms in total: 250 for the slide-in, 300 for the pop and 40 to spare.
    advance(250 + 300 + 40); // slide-in, then the pop
    const auto step = control().leftGiftsBubbleView();
    // A step gets a bubble object of its own instead of updating the old one. The later checks on
    // it would mean nothing if the bubble were still the first, hence the ASSERT.
    ASSERT_NE(step, first);
    EXPECT_EQ(step->dataModel->msgId, "m2");
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(ids(control().leftGiftsModelArray()), (QStringList { "m2" }));
    // The replaced event leaves both the lane and the dictionary of known ids at the moment of the
    // swap.
    EXPECT_FALSE(control().giftsModelDict().contains("m1"));
    EXPECT_FALSE(step->numberImageView().isHidden()) << "a combo step shows at once";
    EXPECT_EQ(step->contentView().frame().x(), 0);

    // The bubble leaves 3.0 s after it was made and takes its event along;
    // then the same message id is taken again.
    advance(3000 - 50);
    // If the step came in when the pop ended at 550 ms, it was 40 ms old after the first advance
    // and is 2990 ms old here, still inside its 3.0 s.
    EXPECT_EQ(step->superview(), window.get());
    EXPECT_TRUE(control().giftsModelDict().contains("m2"));
    // Covers the rest of the 3.0 s, 250 ms for leaving and 40 ms to spare.
    advance(50 + 250 + 40);
    EXPECT_EQ(step->superview(), nullptr);
    EXPECT_TRUE(control().giftsModelDict().isEmpty());
    EXPECT_TRUE(control().leftGiftsModelArray().isEmpty());
    // An id blocks repeats just as long as its event is held; once the dictionary has let go of
    // m2, the same message makes a bubble again.
    control().showGiftsBubbleWithModel(event("m2", "10201", "101", "2"));
    EXPECT_EQ(control().leftGiftsBubbleView()->dataModel->msgId, "m2");
}

TEST_F(GiftBubblesTest, TheSendViewEndsThreeSecondsAfterItsLastStart)
{
    auto send = add<LQGiftsSendView>({ 290, 560, 70, 70 });
    QList<int> told;
    // Codes seen in this test: 0 when the animation stops, 1 for a tap, -1 when the time has run
    // out.
    send->actionBlock = [&](int action) { told << action; };
    int finished = 0;
    LQNotificationObserver observer;
    observer.observe(LQGiftSendBtn::kSendFinishNotification, [&](const auto &) { ++finished; });
    send->startAnimating();
    EXPECT_TRUE(send->sendImageView().isAnimating());

    advance(2000);
    // Touch down hides the picture and the release shows it again. The release also restarts the
    // 3.0 s, here 2000 ms into the first run.
    send->button().sendActionsForControlEvents(ui::Control::TouchDown);
    EXPECT_TRUE(send->sendImageView().isHidden());
    send->button().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_FALSE(send->sendImageView().isHidden());
    EXPECT_EQ(told, (QList<int> { 0, 1 })) << "a tap restarts (stop) and reports";

    // Counted from the tap. Had the tap not restarted the time, the view would have ended 1000 ms
    // after it and finished would already be 1 here.
    advance(2999);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(send->superview(), window.get());
    advance(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(send->superview(), nullptr);
    // Running out adds two reports, in this order: the stop (0), then the end (-1).
    EXPECT_EQ(told, (QList<int> { 0, 1, 0, -1 }));
    EXPECT_FALSE(send->isShow);
    EXPECT_FALSE(send->highlightImageView().isAnimating());
}

TEST_F(GiftBubblesTest, TheCountPictureJoinsTheDigitsAfterTheSign)
{
    const qreal sign = ui::Image::named("send_gifts_x").size().width();
    const qreal digit = ui::Image::named("send_gifts_number0").size().width();
    // The expected width is the sign plus one digit width per decimal digit: 0 and 7 give one
    // digit, 1314 gives four. The width of the picture for 0 stands for the other digits too, so
    // they must be equally wide.
    for (const qint64 count : { 0, 7, 1314 }) {
        const ui::Image image = LQGiftsBubbleView::getGiftNumberImageWithNumber(count);
        EXPECT_EQ(image.size().width(), sign + QString::number(count).size() * digit) << count;
    }
    // Zero is a valid count and gets a picture; a negative one gives a null image and a log line.
    EXPECT_TRUE(LQGiftsBubbleView::getGiftNumberImageWithNumber(-1).isNull());
    EXPECT_TRUE(logLines.join("\n").contains("数量小于0"));
    auto bubble = add<LQGiftsBubbleView>({ 0, 0, 240, 57 });
    // A bubble without a dataModel logs the fact and does not start to appear.
    bubble->showView();
    EXPECT_FALSE(bubble->isAppearing) << "nothing to show";
    EXPECT_TRUE(logLines.join("\n").contains("dataModel为空"));
}

TEST_F(GiftBubblesTest, DismissingClearsTheLanesAndEndsTheComboButton)
{
    QStringList posted;
    LQNotificationObserver observer;
    // name is captured by value because the handler runs long after this loop. An entry is the
    // name, a space and the gid, so a notification without a gid ends in a bare space, as in the
    // check for "sendFinishNotification ".
    for (const QString &name :
        { LQGiftSendBtn::kSendFinishNotification, QStringLiteral("notificationSendGiftByMyself") })
        observer.observe(name, [&posted, name](const LQNotification &n) {
            posted << name + " " + n.object.toMap().value("gid").toString();
        });
    // The first call posts nothing; the second posts its own gid, 102, and not the 101 held back
    // before it.
    control().sendMyGiftNotificationWithDelay(QVariantMap { { "gid", "101" } });
    control().sendMyGiftNotificationWithDelay(QVariantMap { { "gid", "102" } });
    EXPECT_EQ(posted, (QStringList { "notificationSendGiftByMyself 102" })) << "from the second on";

    control().showGiftsBubbleWithModel(event("m1", "10201", "101"));
    control().showGiftsBubbleWithModel(event("m2", "10202", "101"));
    auto button = add<LQGiftSendBtn>({ 0, 397, 375, 270 });
    button->startSendAnimation();
    control().giftsSendView = button;
    posted.clear();
    control().dismissSendGiftView();
    EXPECT_EQ(posted.first(), "sendFinishNotification ");
    EXPECT_EQ(button->superview(), nullptr);
    EXPECT_FALSE(button->isTicking());
    // giftsSendView is a weak reference, and button still keeps the view alive here, so it can be
    // expired only because the control cleared it.
    EXPECT_TRUE(control().giftsSendView.expired());

    // Taken before dismissSelf() so that the bubble which was on screen is the one checked
    // afterwards.
    const auto upper = control().leftGiftsBubbleView();
    control().dismissSelf();
    EXPECT_EQ(upper->superview(), nullptr);
    EXPECT_EQ(control().rightGiftsBubbleView()->superview(), nullptr);
    EXPECT_TRUE(control().giftsModelDict().isEmpty());
    EXPECT_TRUE(control().leftGiftsModelArray().isEmpty());
    control().showGiftsBubbleWithModel(event("m1", "10201", "101"));
    EXPECT_EQ(control().leftGiftsBubbleView()->dataModel->msgId, "m1") << "forgotten, taken again";
}

TEST_F(GiftBubblesTest, Picture)
{
    window->setBackgroundColor(QColor("#3A3F4B"));
    control().showGiftsBubbleWithModel(event("m1", "10201", "101"));
    control().showGiftsBubbleWithModel(event("m2", "10202", "103", "1"));
    control().showGiftsBubbleWithModel(event("m3", "10202", "103", "9"));
    // Longer than the 550 ms of slide-in and pop, so m3 has replaced m2 in the lower lane by now.
    // The send view is added afterwards and is 200 ms into its run when the picture is taken.
    advance(700);
    auto send = add<LQGiftsSendView>({ 290, 560, 70, 70 });
    send->startAnimating();
    auto banner = add<LQGiftNormalAnimationView>({ 10, 420, 280, 60 });
    banner->giftNameLabel().setText("香吻");
    banner->numberView().setupWithNumber("12");
    advance(200);
    window->layoutIfNeeded();
    // Guards the picture: without the combo step in place the snapshot would show the wrong
    // bubble.
    EXPECT_EQ(control().rightGiftsBubbleView()->dataModel->msgId, "m3");
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "gift-older-bubbles");
}

} // namespace
