/*
 * Drives the corner view that holds an activity's static picture and its progress ring through
 * replies, failures, pushes, count-downs and taps. A load or reload puts a request into
 * activityAsks, answer() takes it out and runs its success or failure callback, and the test then
 * reads the two child views as none, hidden or shown. Since a request stays open until the test
 * answers it, the corner can be destroyed in between. Count-downs follow the time that advance()
 * moves, so the second at which a new request appears can be checked exactly.
 */
#include "ActivityTestSupport.h"
#include "ImageView.h"
#include "LQWebViewController.h"
#include "N_LQLiveActivityView.h"
#include "N_LQLiveProgressActivityView.h"
#include "N_LQLiveStaticActivityView.h"
#include "NavigationController.h"

namespace
{

using activitytest::ActivityTest;

QVariantMap activityReply(const QVariant &processcode, const QVariantMap &act = {})
{
    QVariantMap reply { { "code", 1 }, { "icon", "activity/static.png" },
        { "url", "http://127.0.0.1:1/activity.html" }, { "countDown", "0" } };
    // A default-made QVariant is invalid and leaves the key out, while 0 is valid and goes in, so
    // the tables can tell a missing processcode from a zero one.
    if (processcode.isValid())
        reply.insert("processcode", processcode);
    if (!act.isEmpty())
        reply.insert("act", act);
    return reply;
}

// The ring's progress is num over total, so "55" of "100" gives 0.55. No processcode is set here;
// a test adds one where the act itself must carry it.
QVariantMap ringAct(const QString &num, const QString &total, const QString &complete = "0")
{
    return { { "title", "红包雨" }, { "num", num }, { "total", total }, { "complete", complete } };
}

class ContainerTest : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        // The overlay starts at x -375, so x 390 inside it puts the corner 15 points from the
        // window's left edge, on the overlay's second screen.
        corner = std::make_shared<N_LQLiveActivityView>(QRectF(390, 130, 60, 125));
        overlay->addSubview(corner);
    }
    void answer(const QVariantMap &reply, bool ok = true)
    {
        ASSERT_FALSE(activityAsks.isEmpty());
        // Taken out of the list before the callback runs, so a callback that asks again only
        // appends a new entry and the one being answered stays intact.
        const auto pending = activityAsks.takeFirst();
        if (ok)
            pending.success(reply);
        else
            pending.dictFailure(reply, reply.value("code").toInt());
    }
    N_LQLiveStaticActivityView *picture() const { return corner->staticActivityView(); }
    N_LQLiveProgressActivityView *ring() const { return corner->progressActivityView(); }
    // "none" means the view was not made at all, "hidden" that it exists but is out of sight; the
    // null check has to come first.
    static QString state(const ui::View *view)
    {
        return !view ? "none" : view->isHidden() ? "hidden" : "shown";
    }

    std::shared_ptr<N_LQLiveActivityView> corner;
};

TEST_F(ContainerTest, RepliesAndFailuresByProcesscodeMakeShowHideOrClearTheTwoViews)
{
    struct Case {
        bool ok;
        QVariant processcode;
        QString picture;
        QString ring;
    };
    const Case cases[] = {
        { true, 1, "shown", "shown" },
        { true, -1, "shown", "shown" },
        { true, 0, "shown", "none" },
        { true, {}, "shown", "none" },
        { true, 2, "shown", "hidden" },
        { true, "x", "shown", "none" },
        { false, 1, "none", "shown" },
        { false, 0, "none", "none" },
        { false, {}, "none", "none" },
    };
    for (const Case &c : cases) {
        // Each row needs a new corner: a ring once made stays as a hidden view, so a leftover
        // would read "hidden" where the row expects "none".
        corner->removeFromSuperview();
        corner = std::make_shared<N_LQLiveActivityView>(QRectF(390, 130, 60, 125));
        overlay->addSubview(corner);
        corner->loadActivityData();
        ASSERT_EQ(activityAsks.size(), 1);
        EXPECT_EQ(activityAsks.first().roomId, "10201");
        QVariantMap reply = activityReply(c.processcode, ringAct("30", "100"));
        // The failed reply keeps its processcode and act, and that is how the first failure row
        // still gets a ring although no picture is made.
        if (!c.ok)
            reply.insert("code", -3);
        answer(reply, c.ok);
        const QString label
            = QStringLiteral("ok %1 processcode %2").arg(c.ok).arg(c.processcode.toString());
        EXPECT_EQ(state(picture()), c.picture) << label.toStdString();
        EXPECT_EQ(state(ring()), c.ring) << label.toStdString();
    }
}

TEST_F(ContainerTest, AReplyWithProcesscodeZeroClearsARingOnShowAsAFailureDoes)
{
    corner->loadActivityData();
    answer(activityReply(1, ringAct("30", "100")));
    ASSERT_EQ(state(ring()), "shown");
    // A reload from the count-down or a tap, after the activity ended.
    corner->reloadActivityDataShouldShowTip(false);
    answer(activityReply(0));
    // Here the ring exists already, so processcode 0 hides it and drops its model; on a new corner
    // the same reply leaves "none".
    EXPECT_EQ(state(ring()), "hidden");
    EXPECT_FALSE(ring()->model());
    EXPECT_EQ(state(picture()), "shown");
}

TEST_F(ContainerTest, TheReplysActOverridesTopLevelFieldsAndKeepsTheTopIconWhenItHasNone)
{
    corner->loadActivityData();
    // The act says "-1" and the reply around it 1, so the merged model shows which of the two won.
    QVariantMap act = ringAct("40", "100");
    act.insert("processcode", "-1");
    answer(activityReply(1, act));
    ASSERT_TRUE(ring() && ring()->model());
    EXPECT_EQ(ring()->model()->icon, "activity/static.png");
    EXPECT_EQ(ring()->model()->processcode, "-1");
    EXPECT_EQ(ring()->model()->num, "40");
}

TEST_F(ContainerTest, PushesMoveTheRingAndAnActWithoutProcesscodeClearsIt)
{
    // Before any reply the corner takes pushes: the ring is made, hidden, and
    // a push without a model changes nothing.
    EXPECT_TRUE(corner->hadProgressActivity());
    auto push = [](const QVariantMap &act) {
        return LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(act);
    };
    QVariantMap act = ringAct("10", "100");
    act.insert("processcode", 1);
    // The push carries processcode 1 and numbers, yet with no reply before it the ring gets no
    // model from it.
    corner->updateProgressViewWithModel(push(act));
    ASSERT_TRUE(ring());
    EXPECT_TRUE(ring()->isHidden());
    EXPECT_FALSE(ring()->model());
    EXPECT_FALSE(corner->hadProgressActivity());

    corner->loadActivityData();
    answer(activityReply(1, ringAct("30", "100")));
    act.insert("num", "55");
    corner->updateProgressViewWithModel(push(act));
    EXPECT_DOUBLE_EQ(ring()->progress(), 0.55);
    EXPECT_EQ(ring()->model()->title, "红包雨") << "a push keeps the reply's title";

    // The act still has num 55 of 100; the missing processcode alone makes the push count as an
    // ended activity.
    act.remove("processcode");
    corner->updateProgressViewWithModel(push(act));
    EXPECT_TRUE(ring()->isHidden());
    EXPECT_FALSE(ring()->model());
}

TEST_F(ContainerTest, TheStaticCountDownAsksAgainAndASecondReplyRestartsIt)
{
    corner->loadActivityData();
    QVariantMap reply = activityReply(0);
    reply.insert("countDown", "30");
    answer(reply);
    advance(10000);
    corner->reloadActivityDataShouldShowTip(true); // a tap on the ring
    answer(reply);
    EXPECT_TRUE(activityAsks.isEmpty());
    // The second reply came at 10 s, so its 30 s end at 40 s. This step stops at 39 s, past the 30
    // s mark where the first count-down would have asked.
    advance(29000);
    EXPECT_TRUE(activityAsks.isEmpty()) << "the count-down runs from the second reply";
    advance(1000);
    ASSERT_EQ(activityAsks.size(), 1);
    EXPECT_EQ(activityAsks.first().roomId, "10201");
}

TEST_F(ContainerTest, CountDownAndCodeRules)
{
    struct Case {
        QString code;
        QString countDown;
        bool asksAfter30s; // with a 30 s count-down already running
        QString picture;
    };
    // With code 1, "-1" stops the running count-down and "60" replaces it, so neither asks at 30
    // s; "0", "-7" and "abc" leave it running. With codes -2 and 5 even "-1" does not stop it, and
    // only -2 hides the picture.
    const Case cases[] = {
        { "1", "-1", false, "shown" },
        { "1", "0", true, "shown" },
        { "1", "-7", true, "shown" },
        { "1", "abc", true, "shown" },
        { "1", "60", false, "shown" },
        { "-2", "-1", true, "hidden" },
        { "5", "-1", true, "shown" },
    };
    for (const Case &c : cases) {
        auto shared = std::make_shared<N_LQLiveStaticActivityView>(QRectF(0, 0, 60, 60));
        N_LQLiveStaticActivityView &view = *shared;
        int asks = 0;
        view.timeOutHandler = [&asks] { ++asks; };
        view.setupWithModel(LQBaseModel::initWithJsonDict<N_LQLiveStaticActivityModel>(
            QVariantMap { { "code", 1 }, { "countDown", 30 }, { "icon", "a.png" } }));
        // No time passes between the two setups, so the first count-down still has its full 30 s
        // and ends just within the advance below.
        view.setupWithModel(LQBaseModel::initWithJsonDict<N_LQLiveStaticActivityModel>(
            QVariantMap { { "code", c.code }, { "countDown", c.countDown }, { "icon", "a.png" } }));
        advance(30000);
        const std::string label = (c.code + "/" + c.countDown).toStdString();
        EXPECT_EQ(asks == 1, c.asksAfter30s) << label;
        EXPECT_EQ(state(&view), c.picture) << label;
    }
}

TEST_F(ContainerTest, CleanActivityHidesButTheCountDownStillAsksAgain)
{
    corner->loadActivityData();
    QVariantMap reply = activityReply(1, ringAct("30", "100"));
    reply.insert("countDown", 30);
    answer(reply);
    corner->cleanActivity();
    EXPECT_FALSE(corner->hadStaticActivity());
    EXPECT_FALSE(corner->hadProgressActivity());
    // Cleaning leaves the 30 s count-down alone, and its end brings the one new request.
    advance(30000);
    EXPECT_EQ(activityAsks.size(), 1);
}

TEST_F(ContainerTest, RepliesAndTimersReachingAGoneCornerTouchNothing)
{
    corner->loadActivityData();
    QVariantMap reply = activityReply(1, ringAct("30", "100"));
    reply.insert("countDown", 30);
    answer(reply);
    corner->reloadActivityDataShouldShowTip(true);
    // The overlay and the test both hold the corner, so both must let go. That it then expires
    // shows that neither the open request nor the running count-down keeps it alive.
    corner->removeFromSuperview();
    const std::weak_ptr<N_LQLiveActivityView> gone = corner;
    corner.reset();
    EXPECT_TRUE(gone.expired());
    answer(reply);
    // Goes past the 30 s count-down of the first reply. The reload asked for a tip, so the empty
    // toast also shows that the late answer raised none.
    advance(31000);
    EXPECT_TRUE(activityAsks.isEmpty());
    EXPECT_TRUE(toastText().isEmpty());
}

TEST_F(ContainerTest, TheStaticPicturesTapOpensOnlyWebAddressesWithTheirShareButton)
{
    auto screen = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(screen);
    window->setRootViewController(nav);
    // Moves the overlay from the window into the screen's view, so that the corner sits inside the
    // navigation controller's tree when it opens a page.
    screen->view()->addSubview(overlay);
    struct Case {
        QString url;
        bool opens;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/activity.html", true },
        { " https://h5.example.org/a?x=1 ", true },
        { "javascript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "http:///nohost", false },
        { "", false },
    };
    for (const Case &c : cases) {
        corner->openActivityPage(c.url);
        auto *top = dynamic_cast<LQWebViewController *>(nav->topViewController());
        EXPECT_EQ(top != nullptr, c.opens) << c.url.toStdString();
        if (!top)
            continue;
        EXPECT_EQ(top->webUrlString(), c.url.trimmed());
        EXPECT_TRUE(top->shouldShowShareBtn());
        // Back to the plain screen, or the next address that must not open would still find this
        // web page on top.
        nav->popViewController(false);
        advance(1000);
    }
}

} // namespace
