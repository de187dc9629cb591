// Every share through the one helper: defaults, the aggregator's parameters,
// the statistics and the outcome's callbacks and alert.
#include "AlertView.h"
#include "Image.h"
#include "LQSocialShareHelper.h"
#include "Settings.h"
#include "SocialAggregator.h"
#include "StandinSessionFixture.h"
#include "Window.h"

namespace
{

using Aggregator = platform::SocialAggregator;

// The aggregator is one shared object that keeps its outcome and its list of shares, so it is
// reset on both sides of a test to keep one test's shares out of the next.
class SocialShareTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        Aggregator::resetShared();
        // Has to follow the reset, since it is the new shared object that needs the registration.
        Aggregator::shared().registerFromSettings();
        window = std::make_shared<ui::Window>();
        // The failure alert is looked for among this window's subviews, so the window must be in
        // place before the first share.
        window->makeKeyAndVisible();
        // Drops the requests made while signing in, so that counting starts from nothing.
        service.api().clearReceived();
    }
    void TearDown() override
    {
        window.reset();
        Aggregator::resetShared();
        StandinSessionTest::TearDown();
    }

    // "mode:modetype" of each "stat/share" so far.
    QStringList counted()
    {
        QStringList counts;
        for (const QVariantMap &params : sent("stat/share"))
            counts << params.value("mode").toString() + ":" + params.value("modetype").toString();
        return counts;
    }
    // The share's failure alerts on show.
    int failureAlerts() const
    {
        int shown = 0;
        // Matches on the title as well, so an alert about something else is not counted. An alert
        // that is hidden but still attached does not count either.
        for (const auto &view : window->subviews()) {
            if (auto *alert = dynamic_cast<ui::AlertView *>(view.get());
                alert && !alert->isHidden() && alert->title() == "分享失败")
                ++shown;
        }
        return shown;
    }
    // Used between rounds, as an alert still showing from a failed share would be counted again in
    // the next one.
    void closeAlerts()
    {
        for (const auto &view : window->subviews()) {
            if (auto *alert = dynamic_cast<ui::AlertView *>(view.get()))
                alert->dismissWithClickedButtonIndex(0);
        }
        advance(1000);
    }

    std::shared_ptr<ui::Window> window;
};

// Goes through fifteen rounds, five targets with three outcomes each. Every round sends a count
// with modetype 1, and a success adds one with modetype 2. For index 3 that means "微信好友:1" and, if
// it succeeds, "微信好友:2".
TEST_F(SocialShareTest, EachIndexAndOutcomeCountsAndCallsBackOnce)
{
    // Both lists are read with the share index, so their order has to stay in step.
    const QStringList modes { "QQ空间", "微信朋友圈", "新浪微博", "微信好友", "QQ好友" };
    const QStringList targets { "qzone", "wechat-timeline", "weibo", "wechat-session",
        "qq-friend" };
    struct Outcome {
        Aggregator::State state;
        int successes;
        int failures;
        bool alert;
    };
    // Cancelling calls the failure callback just like an error, but without an alert.
    const Outcome outcomes[] = { { Aggregator::Success, 1, 0, false },
        { Aggregator::Fail, 0, 1, true }, { Aggregator::Cancel, 0, 1, false } };
    for (int index = 0; index < 5; ++index) {
        for (const Outcome &o : outcomes) {
            SCOPED_TRACE(::testing::Message() << "index " << index << " state " << int(o.state));
            service.api().clearReceived();
            Aggregator::shared().setShareOutcome(o.state);
            int successes = 0;
            int failures = 0;
            LQSocialShareHelper::shareWithSocialPlatform(
                index, "标题", "内容", QImage(), "http://127.0.0.1/x", 4, "10001",
                [&] { ++successes; }, [&] { ++failures; });
            ASSERT_TRUE(lqtest::waitUntil([&] { return successes + failures > 0; }));
            EXPECT_EQ(successes, o.successes);
            EXPECT_EQ(failures, o.failures);
            EXPECT_EQ(failureAlerts(), o.alert ? 1 : 0);
            QStringList expected { modes[index] + ":1" };
            if (o.state == Aggregator::Success)
                expected << modes[index] + ":2";
            // Waits for the expected number and then lets a little more time pass, so that a
            // surplus count still has a chance to arrive and fail the comparison.
            ASSERT_TRUE(lqtest::waitUntil([&] { return counted().size() == expected.size(); }));
            advance(100);
            EXPECT_EQ(counted(), expected);
            EXPECT_EQ(sent("stat/share").value(0).value("stype").toString(), "4");
            EXPECT_EQ(sent("stat/share").value(0).value("roomId").toString(), "10001");
            // The shared list grows over all rounds, so this round's share is the last entry.
            const Aggregator::ShareRecord share = Aggregator::shared().shares().last();
            EXPECT_EQ(share.target, targets[index]);
            EXPECT_EQ(share.weibo, index == 2) << "Weibo's switch and parameters only for index 2";
            // Checked again after the extra time, to catch a second callback that came late.
            EXPECT_EQ(successes + failures, 1);
            closeAlerts();
        }
    }
}

// Passes nothing but an index and a type, and expects title, text, link and picture to be filled
// in. The service address gets an extra path first, to show that the link keeps only the host
// part.
TEST_F(SocialShareTest, ABareCallTakesTheDefaultsFromTheServiceAddress)
{
    platform::Settings::shared().set("api-base", service.httpBase() + "some/path/");
    const QString address = service.httpBase().chopped(1); // no path, no trailing slash
    QFile lines(dataDir->path() + "/shares.jsonl");
    // Counts the lines already there, or 0 if the file cannot be opened yet, so the final check
    // measures just what this test adds.
    const qsizetype before = lines.open(QIODevice::ReadOnly) ? lines.readAll().count('\n') : 0;
    lines.close();
    // Qt tells a null string from an empty one, and both have to lead to the defaults.
    for (const QString &empty : { QString(), QString("") }) {
        int successes = 0;
        LQSocialShareHelper::shareWithSocialPlatform(
            3, empty, empty, QImage(), empty, 6, {}, [&] { ++successes; }, {});
        ASSERT_TRUE(lqtest::waitUntil([&] { return successes == 1; }));
        const Aggregator::ShareRecord share = Aggregator::shared().shares().last();
        EXPECT_EQ(share.title, "耀耀直播");
        EXPECT_EQ(share.text, "你在干嘛？我在耀耀包房凑热闹，快点过来一起嗨！" + address);
        EXPECT_EQ(share.link, address);
        EXPECT_EQ(share.imageSize, ui::Image::named("LQShareImage").bitmap().size());
        // Without this, two missing pictures would have equal sizes and pass the check above.
        EXPECT_FALSE(share.imageSize.isEmpty());
    }
    EXPECT_FALSE(sent("stat/share").value(0).contains("roomId")) << "no room, no roomId";

    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // The two rounds of the loop account for the two new lines.
    EXPECT_EQ(lines.readAll().count('\n'), before + 2) << "each share is one line of shares.jsonl";
}

// The valid indexes are 0 to 4, so -1 and 5 lie just outside on either side. Such a call is still
// counted, with a blank mode, but starts no share and calls nobody back.
TEST_F(SocialShareTest, IndexesOutsideTheTableCountOnlyAndStatesWithoutOutcomeCallNothing)
{
    int calls = 0;
    for (int index : { -1, 5 }) {
        LQSocialShareHelper::shareWithSocialPlatform(
            index, "t", "c", QImage(), "u", 1, {}, [&] { ++calls; }, [&] { ++calls; });
    }
    ASSERT_TRUE(lqtest::waitUntil([&] { return sent("stat/share").size() == 2; }));
    // The calls are expected not to happen, so time has to pass before the counter means anything.
    advance(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Aggregator::shared().shares().isEmpty());
    EXPECT_EQ(sent("stat/share")[0].value("mode").toString(), "");

    // Neither Begin nor the unlisted state 7 is a final outcome, so both must pass without a
    // callback or an alert.
    LQSocialShareHelper::verifyShareStateWithShareState(
        LQSocialShareHelper::Begin, 1, 1, {}, [&] { ++calls; }, [&] { ++calls; });
    LQSocialShareHelper::verifyShareStateWithShareState(
        7, 1, 1, {}, [&] { ++calls; }, [&] { ++calls; });
    advance(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(failureAlerts(), 0);
}

} // namespace
