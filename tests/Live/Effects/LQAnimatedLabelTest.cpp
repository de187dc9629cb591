// The broadcast marquee on the hand clock: a request shows the waiting line,
// scrolls it 2.0 s later for speed x characters, consumes the broadcast, and
// a request while a scroll runs replaces that scroll.
#include "LQAnimatedLabel.h"
#include "BasicAnimation.h"
#include "EffectsTestSupport.h"
#include "LQVevOzevBroadcastModel.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"

namespace
{

// Counts the label's start and finish blocks and checks its timing in steps of the hand clock. The
// waiting broadcast lives in a shared object, so it is reset before and after each test to keep
// one test's line out of the next.
class LQAnimatedLabelTest : public effectstest::EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        LQVevOzevBroadcastModel::shareBroadcast().reset();
        window->setBackgroundColor(QColor("#2B2F3A"));
        auto strip = std::make_shared<ui::View>(QRectF(20, 120, 300, 30));
        strip->setBackgroundColor(QColor(0, 0, 0, 90));
        window->addSubview(strip);
        label = std::make_shared<LQAnimatedLabel>(QRectF(20, 120, 300, 30));
        window->addSubview(label);
        // Seconds for each character, so a line of 5 characters scrolls for 2.5 s.
        label->setSpeed(0.5);
        label->setFont(14);
        label->setTextColor(Qt::white);
        label->animateStartBlock = [this] { ++starts; };
        label->animateFinishBlock = [this] { ++finishes; };
    }
    void TearDown() override
    {
        label.reset();
        LQVevOzevBroadcastModel::shareBroadcast().reset();
        EffectsTest::TearDown();
    }
    static void broadcast(const QString &name, const QString &message)
    {
        // Only fills the shared model. The label shows the line when a later request looks for it.
        auto &shared = LQVevOzevBroadcastModel::shareBroadcast();
        shared.userName = name;
        shared.message = message;
    }
    // Asks the animator and not the label, because the label already holds a prepared animation
    // during the two seconds before it runs.
    bool scrolling() const { return ui::LayerAnimator::shared().hasAnimations(label->textLabel()); }

    std::shared_ptr<LQAnimatedLabel> label;
    int starts = 0;
    int finishes = 0;
};

TEST_F(LQAnimatedLabelTest, TheWaitingLineScrollsTwoSecondsAfterTheRequest)
{
    // An empty text makes no request, neither on its own nor while a broadcast waits.
    label->setNextText(QString());
    broadcast("ab", "cd");
    label->setNextText(QString());
    EXPECT_EQ(label->animation(), nullptr) << "no text, no request";

    // The waiting broadcast goes ahead of the requested text, and its length sets the duration:
    // "ab：cd" has 5 characters.
    label->setNextText("欢迎来到耀耀，今晚八点不见不散");
    ASSERT_NE(label->animation(), nullptr);
    EXPECT_EQ(label->textLabel().text(), "ab：cd");
    EXPECT_DOUBLE_EQ(label->animation()->durationSec, 2.5) << "0.5 s for each of 5 characters";
    label->setSpeed(0.4);
    EXPECT_DOUBLE_EQ(label->animation()->durationSec, 2.0) << "a prepared scroll takes a new speed";
    // Put back to 0.5, since the end time checked below counts on 2.5 s.
    label->setSpeed(0.5);
    EXPECT_EQ(starts, 1);

    // Ten milliseconds before the 2000 ms wait is over the broadcast is still unconsumed. At 2040
    // the wait has passed with room for a frame.
    at(1990);
    EXPECT_FALSE(scrolling());
    EXPECT_EQ(LQVevOzevBroadcastModel::shareBroadcast().message, "cd");
    at(2040);
    EXPECT_TRUE(scrolling());
    EXPECT_EQ(label->textLabel().text(), "欢迎来到耀耀，今晚八点不见不散");
    EXPECT_TRUE(LQVevOzevBroadcastModel::shareBroadcast().message.isNull()) << "consumed";
    EXPECT_EQ(starts, 2);
    at(3200);
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "effects-marquee");

    // 2000 ms of waiting, 2500 ms of scrolling and 40 ms of room for the last frame.
    at(2000 + 2500 + 40);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(label->textLabel().text().isEmpty()) << "nothing waits";
}

TEST_F(LQAnimatedLabelTest, ARequestWhileAScrollRunsReplacesIt)
{
    broadcast("ab", "first");
    label->setNextText("一");
    at(2100);
    ASSERT_TRUE(scrolling());
    const auto first = label->animation();

    broadcast("cd", "second");
    // A request without a text of its own: the waiting broadcast is what it shows.
    label->setIsBegin(true);
    EXPECT_NE(label->animation(), first);
    EXPECT_FALSE(scrolling()) << "the running scroll stops at once";
    EXPECT_EQ(label->textLabel().text(), "cd：second");
    EXPECT_EQ(finishes, 0) << "a broadcast waits: the stop is no end";

    // The replacement waits its own two seconds, counted from the request at 2100, so it starts at
    // 4100 and not at once.
    at(2100 + 1990);
    EXPECT_FALSE(scrolling());
    at(2100 + 2040);
    EXPECT_TRUE(scrolling());
    EXPECT_TRUE(LQVevOzevBroadcastModel::shareBroadcast().message.isNull());
    // Read from the running scroll, so the end time follows the length of the second line.
    const qreal secondSec = label->animation()->durationSec;
    at(2100 + 2000 + qint64(secondSec * 1000) + 40);
    EXPECT_FALSE(scrolling());
    EXPECT_EQ(finishes, 1) << "only the second scroll ends";
}

TEST_F(LQAnimatedLabelTest, ALabelThatGoesMidScrollReportsNothing)
{
    broadcast("ab", "cd");
    label->setNextText("一");
    at(2100);
    ASSERT_TRUE(scrolling());
    // Keeps the inner text view alive, so the animator can still be asked about it after the label
    // is gone.
    const auto text = label->textLabel().shared_from_this();
    // The label was added to the window as well as kept by the fixture, so both have to let go of
    // it.
    label->removeFromSuperview();
    label.reset();
    EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(*text));
    // Well past 4500, when the five-character scroll would have ended and raised the count.
    at(6000);
    EXPECT_EQ(finishes, 0);
}

} // namespace
