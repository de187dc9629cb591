#include "LQPlayStreamView.h"

#include "MediaTestSupport.h"
#include "Snapshot.h"

namespace
{

struct Record {
    bool succ;
    qint64 timeMs;
    bool operator==(const Record &) const = default;
};

class PlayViewClockTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        view = std::make_shared<LQPlayStreamView>(QRectF(0, 0, 375, 667));
        view->setStatistics([this](bool succ, qint64 ms) { records.push_back({ succ, ms }); });
    }
    void TearDown() override
    {
        view.reset();
        ClockTest::TearDown();
    }
    std::shared_ptr<LQPlayStreamView> view;
    std::vector<Record> records;
};

} // namespace

TEST_F(PlayViewClockTest, StatisticsOnFirstFailureAndEachFirstPicture)
{
    // An address that is never opened keeps the player quiet.
    view->playStreamWithUrl(QStringLiteral("file:///dev/null"));
    view->player()->pause();
    advance(1250);
    view->onFirstVideoFrame();
    EXPECT_EQ(records, std::vector<Record>({ { true, 1250 } }));

    records.clear();
    view->onPlaybackError(QStringLiteral("x"));
    advance(100);
    view->onPlaybackError(QStringLiteral("x"));
    EXPECT_EQ(records, std::vector<Record>({ { false, 0 } })) << "one failure per stream";
    advance(400);
    view->onFirstVideoFrame();
    EXPECT_EQ(records.back(), (Record { true, 500 })) << "measured from the first failure";

    view->stopPlay();
    records.clear();
    view->playStreamWithUrl(QStringLiteral("file:///dev/null"));
    view->player()->pause();
    view->onPlaybackError(QStringLiteral("x"));
    EXPECT_EQ(records, std::vector<Record>({ { false, 0 } })) << "a new stream reports again";
}

class PlayViewLiveTest : public LiveServerTest
{
};

TEST_F(PlayViewLiveTest, ShowsTheTestPictureAndReloadsKeepPicturesComing)
{
    LQPlayStreamView view(QRectF(0, 0, 375, 667));
    std::vector<Record> records;
    view.setStatistics([&](bool succ, qint64 ms) { records.push_back({ succ, ms }); });
    view.playStreamWithUrl(server().url(QStringLiteral("a")));
    ASSERT_TRUE(lqtest::waitUntil([&] { return !records.empty(); }, 8000));
    EXPECT_TRUE(records[0].succ);
    EXPECT_GT(records[0].timeMs, 0);
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return view.player()->stream().stats().audioFrames > 5; }, 5000));
    saveSnapshot(ui::snapshot(view), QStringLiteral("play-stream-view"));
    EXPECT_FALSE(view.player()->view()->image().bitmap().isNull());

    view.reloadPlayer();
    ASSERT_TRUE(lqtest::waitUntil([&] { return records.size() == 2; }, 8000));
    const qint64 frames = view.player()->stream().stats().videoFrames;
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return view.player()->stream().stats().videoFrames > frames + 5; }, 5000));
    view.stopPlay();
    EXPECT_EQ(view.player(), nullptr);
}
