// The older activity button: replies by processcode, the ring's points, the
// bag it lays and grabs itself (states by code, the won balance), and a bag
// of the stand-in's activities grabbed once.
#include "ActivityTestSupport.h"
#include "Button.h"
#include "ImageView.h"
#include "LQActivityRingView.h"
#include "LQLiveActivityButton.h"
#include "LQLiveActivityProgressButton.h"
#include "LQLiveActivityRedPacketView.h"
#include "Label.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinActivities.h"
#include "StandinService.h"
#include "StandinUsers.h"

namespace
{

using activitytest::ActivityTest;

// Varies just what the tests need. The code decides about the button and the processcode about the
// ring, whose values come in act.
QVariantMap buttonReply(int code, int processcode, const QVariantMap &act = {})
{
    return { { "code", code }, { "aid", "7" }, { "icon", "activity/static.png" },
        { "countDown", "0" }, { "processcode", processcode }, { "act", act } };
}

// Takes the numbers as text, the form the reply uses. The complete value is the id of the bag to
// lay, and its default of "0" goes with a ring that has not been filled.
QVariantMap buttonRing(const QString &num, const QString &total, const QString &complete = "0")
{
    return { { "num", num }, { "total", total }, { "complete", complete },
        { "title", "周末狂欢夜" }, { "icon", "activity/ring.png" }, { "exptime", "0" } };
}

// The button on the room overlay (two screens wide, resting on its second);
// its ring goes beside it on the overlay, its bag over the screen.
class ActivityButtonTest : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        button = std::make_shared<LQLiveActivityButton>();
        // The right edge is at 735, which is 15 short of the end of an overlay two screens of 375
        // wide.
        button->setFrame({ 675, 120, 60, 60 });
        overlay->addSubview(button);
    }
    void TearDown() override
    {
        button.reset();
        ActivityTest::TearDown();
    }
    // Asks for the activity and answers on the spot by taking the newest recorded request. A
    // failed ASSERT ends this helper but not the test that called it.
    void load(const QVariantMap &reply)
    {
        button->loadActivity();
        ASSERT_FALSE(activityAsks.isEmpty());
        activityAsks.takeLast().success(reply);
    }
    LQActivityRingView &ring() { return button->progressButton().ring(); }
    void tapBag()
    {
        // Stops the tap if no bag has been laid, since the next line goes through the pointer.
        ASSERT_TRUE(button->redPacketView());
        button->redPacketView()->redPacketBtn().sendActionsForControlEvents(
            ui::Control::TouchUpInside);
    }

    std::shared_ptr<LQLiveActivityButton> button;
};

// Processcodes 1 and -1 bring the ring, and 0 and 2 do not. The button depends on a usable reply:
// a failure hides it even with code 1, while a ring in that failure is still shown. One button
// runs through all rows, so each row must also undo what the one before it showed.
TEST_F(ActivityButtonTest, RepliesAndFailuresByProcesscodeShowTheButtonAndTheRing)
{
    const QVariantMap filling = buttonRing("30", "100");
    const struct {
        const char *name;
        bool failure;
        QVariantMap reply;
        bool buttonShown;
        bool ringShown;
    } cases[] = {
        { "a reply with a ring", false, buttonReply(1, 1, filling), true, true },
        { "a reply with -1", false, buttonReply(1, -1, filling), true, true },
        { "a reply without a ring", false, buttonReply(1, 0, filling), true, false },
        { "another processcode", false, buttonReply(1, 2, filling), true, false },
        { "no picture but a ring", false, buttonReply(-2, 1, filling), false, true },
        { "a failure with a ring", true, buttonReply(-2, 1, filling), false, true },
        { "a failure without one", true, buttonReply(1, 0, filling), false, false },
    };
    for (const auto &c : cases) {
        button->loadActivity();
        ASSERT_FALSE(activityAsks.isEmpty());
        EXPECT_EQ(activityAsks.last().roomId, "10201");
        if (c.failure)
            activityAsks.takeLast().dictFailure(c.reply, -1);
        else
            activityAsks.takeLast().success(c.reply);
        EXPECT_EQ(!button->isHidden(), c.buttonShown) << c.name;
        EXPECT_EQ(!button->progressButton().isHidden(), c.ringShown) << c.name;
        if (c.ringShown) {
            // With 30 of 100 points the ring stands at 0.3 and its text names the 70 still
            // missing.
            EXPECT_DOUBLE_EQ(ring().progress(), 0.3) << c.name;
            EXPECT_EQ(ring().tipLabel().text(), "还差70") << c.name;
        }
    }
    EXPECT_EQ(button->progressButton().frame(), QRectF(390, 185, 60, 100)) << "15 into the screen";
}

// A total of 0 must not be divided by, so the ring stays at 0 whatever the points are.
TEST_F(ActivityButtonTest, NoGoalIsAnEmptyRingAndATapToastsTheMissingPoints)
{
    load(buttonReply(1, 1, buttonRing("30", "0")));
    EXPECT_DOUBLE_EQ(ring().progress(), 0);

    // The tap asks for fresh numbers and locks the ring until they arrive, which keeps a second
    // tap from sending another request.
    button->progressButton().sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_FALSE(button->progressButton().isEnabled());
    activityAsks.takeLast().success(buttonReply(1, 1, buttonRing("40", "100")));
    EXPECT_TRUE(button->progressButton().isEnabled());
    // The 60 comes from the new reply, 100 less 40, and not from the numbers loaded before the
    // tap.
    EXPECT_EQ(toastText(), "能量未满，还差60积分才可召唤");
    EXPECT_DOUBLE_EQ(ring().progress(), 0.4);
}

// A ring at 100 of 100 with a bag id lays a bag over the window. The test then repeats the same
// id, and after that tries a new id with the room no longer live.
TEST_F(ActivityButtonTest, AFullRingLaysItsBagOnceAndNoneWithoutAnId)
{
    button->showRedPacketWithRepeat(true);
    EXPECT_FALSE(button->redPacketView()) << "no bag without a model";

    load(buttonReply(1, 1, buttonRing("100", "100", "9")));
    ASSERT_TRUE(button->redPacketView());
    EXPECT_EQ(button->redPacketView()->bid(), "9");
    EXPECT_EQ(button->redPacketView()->superview(), window.get());
    // Five minutes in milliseconds.
    EXPECT_EQ(button->bagTimerMs(), 300'000);
    EXPECT_DOUBLE_EQ(ring().progress(), 1);
    EXPECT_FALSE(ring().redPacketImageView().isHidden());
    // Kept to compare the object itself, as a second bag with the same id would look the same from
    // outside.
    auto *first = button->redPacketView();
    load(buttonReply(1, 1, buttonRing("100", "100", "9")));
    EXPECT_EQ(button->redPacketView(), first) << "the same bag is laid once";

    living = false;
    // Removes the old bag first, so the null check below speaks for id 10. That id is new, which
    // leaves the room not being live as the reason for no bag.
    button->cleanActivity();
    load(buttonReply(1, 1, buttonRing("100", "100", "10")));
    EXPECT_FALSE(button->redPacketView()) << "no bag outside a live room";
}

// Answers the grab by hand with each refusal code and reads the state the bag takes. A code of -1
// leaves the bag unopened with a toast, so it can be tried again.
TEST_F(ActivityButtonTest, GrabCodesBecomeBagStatesAndOnlyAWholeBalanceIsKept)
{
    const struct {
        int code;
        int type;
        QString toast;
    } refusals[] = {
        { -20047, LQActivityBagView::Unavailable, {} },
        { -20015, LQActivityBagView::Late, {} },
        { -20004, LQActivityBagView::Late, {} },
        { -20005, LQActivityBagView::OpenedByMyself, {} },
        { -1, LQActivityBagView::Unopened, "网络不给力" },
    };
    int bag = 0;
    for (const auto &r : refusals) {
        button->cleanActivity();
        // Every round needs a new id, because a bag that has been laid once is not laid again for
        // the same id.
        const QString bid = QString::number(++bag);
        load(buttonReply(1, 1, buttonRing("100", "100", bid)));
        tapBag();
        ASSERT_EQ(grabs.size(), 1) << r.code;
        EXPECT_EQ(grabs.last().id, bid);
        EXPECT_EQ(grabs.last().roomId, "10201");
        grabs.takeLast().failure("网络不给力", r.code);
        EXPECT_EQ(button->redPacketView()->currentType(), r.type) << r.code;
        // The tap locks the bag's button, so each refusal has to open it again.
        EXPECT_TRUE(button->redPacketView()->redPacketBtn().isEnabled()) << r.code;
        if (!r.toast.isEmpty())
            EXPECT_EQ(toastText(), r.toast);
        EXPECT_TRUE(button->successBid().isEmpty());
    }

    // The win counts for all three replies, but only 512 is a whole balance that is not negative.
    // For 512.5 and -3 the user's old 500 must stay.
    for (const QString &balance :
        { QStringLiteral("512.5"), QStringLiteral("-3"), QStringLiteral("512") }) {
        button->cleanActivity();
        const QString bid = QString::number(++bag);
        load(buttonReply(1, 1, buttonRing("100", "100", bid)));
        tapBag();
        ASSERT_EQ(grabs.size(), 1);
        grabs.takeLast().success(
            { { "num", 12 }, { "cv", QVariantMap { { "diamond", balance } } } });
        EXPECT_EQ(button->redPacketView()->currentType(), LQActivityBagView::Won);
        EXPECT_EQ(button->successBid(), bid);
        EXPECT_EQ(myDiamonds(), balance == "512" ? "512" : "500") << balance.toStdString();
    }
}

using ActivityButtonStandinBase = SignedInStandin<activitytest::ActivityTest>;

class ActivityButtonStandinTest : public ActivityButtonStandinBase
{
protected:
    void SetUp() override
    {
        ActivityButtonStandinBase::SetUp();
        // The activity's pictures come from the stand-in's image routes.
        imageBase = platform::Settings::shared().value("image-base");
        platform::Settings::shared().set("image-base", service.httpBase() + "comm/");
        // Has to come before the two hooks below, which would be lost in a later reset.
        LQLiveActivityServices::reset();
        auto &services = LQLiveActivityServices::shared();
        services.currentRoomId = [] { return QStringLiteral("10201"); };
        services.isLiving = [] { return true; };
        // 10001 stands in the room, as the room socket would tell.
        service.activities().setHooks({
            .httpBase = [this] { return service.httpBase(); },
            .push = [](const QString &, const QVariantMap &) {},
            .members = [](const QString &) { return QStringList { "10001" }; },
            .ownerOf = [](const QString &) { return QStringLiteral("10201"); },
            .profile = [this](const QString &uid) -> QVariantMap * {
                // Returns a pointer into the user's own profile, so a change made through it
                // reaches the balance the test reads later. The userRecord hook below returns a
                // copy instead.
                StandinUsers::User *user = service.users().byUid(uid);
                return user ? &user->profile : nullptr;
            },
            .userRecord =
                [this](const QString &uid) {
                    const StandinUsers::User *user = service.users().byUid(uid);
                    return user ? user->profile : QVariantMap();
                },
            .bagLaid = {},
        });
    }
    void TearDown() override
    {
        platform::Settings::shared().set("image-base", imageBase);
        ActivityButtonStandinBase::TearDown();
    }
    // Waits out the full time because its condition is never true. The second tap is expected to
    // send nothing, so there is no answer to wait for.
    static void settleAnswers()
    {
        lqtest::waitUntil([] { return false; }, 300);
    }

    // Holds the setting found at set-up so that TearDown can restore it for later tests.
    QString imageBase;
};

// Checks the grab from both ends: the button must show the win, and the service must have received
// one request and paid once.
TEST_F(ActivityButtonStandinTest, TheStandinsBagIsGrabbedOnce)
{
    auto button = std::make_shared<LQLiveActivityButton>();
    button->setFrame({ 675, 120, 60, 60 });
    overlay->addSubview(button);
    // These points fill the ring to 0.3, which the check further down reads, so the goal in this
    // room is 100000.
    service.activities().addPoints("10201", 30000);
    button->loadActivity();
    ASSERT_TRUE(lqtest::waitUntil([&] { return !button->isHidden(); }));
    // Time is advanced inside the condition, so the picture's download and the app's own timers
    // both move on while waiting.
    EXPECT_TRUE(lqtest::waitUntil([&] {
        advance(50);
        return !button->image().isNull();
    }));
    settle();
    // The room's video lies under the overlay.
    window->setBackgroundColor(QColor(0x40, 0x48, 0x58));
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "activity-button");
    EXPECT_DOUBLE_EQ(button->progressButton().ring().progress(), 0.3);

    // Fills the ring in the service, which then names the bag's id. The button learns of it only
    // through the next loadActivity().
    service.activities().fillRing("10201");
    const QString bagId = service.activities().act("10201").value("complete").toString();
    // Read before the grab, so the payment can be checked as a difference and not as a fixed
    // balance.
    const qint64 before = service.users().byUid("10001")->profile.value("diamond").toLongLong();

    button->loadActivity();
    ASSERT_TRUE(lqtest::waitUntil([&] { return button->redPacketView() != nullptr; }));
    EXPECT_EQ(button->redPacketView()->bid(), bagId);
    // The second tap lands on a bag that is already won and must not lead to another request.
    for (int tap = 0; tap < 2; ++tap) {
        button->redPacketView()->redPacketBtn().sendActionsForControlEvents(
            ui::Control::TouchUpInside);
        settleAnswers();
        advance(1000);
    }
    EXPECT_EQ(sent("gift/redbag.html").size(), 1);
    EXPECT_EQ(button->successBid(), bagId);
    EXPECT_EQ(button->redPacketView()->currentType(), LQActivityBagView::Won);
    // The profile and the bag's own record have to agree on the 12 paid out, which also rules out
    // a second payment.
    EXPECT_EQ(service.users().byUid("10001")->profile.value("diamond").toLongLong(), before + 12);
    EXPECT_EQ(service.activities().paidOut(bagId), 12);
    button.reset();
}

} // namespace
