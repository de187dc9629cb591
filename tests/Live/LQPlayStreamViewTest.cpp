/*
 * Tests the play view on two levels. With a hand-moved clock and callbacks called directly, it
 * checks when the statistics handler is told of success or failure and which time it gets. With
 * real streams from a local RTMP server, it checks that pictures arrive, that a reload brings new
 * ones, and that a stream of any shape fills the view undistorted. Records collects the handler's
 * calls, and red pixels in a snapshot show where the picture was drawn.
 */
#include "LQPlayStreamView.h"

#include "MediaTestSupport.h"
#include "Snapshot.h"

namespace
{

struct Record {
    bool succ;
    qint64 timeMs;
    // Lets whole lists of reports be compared in one expectation.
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
        // The view goes first, while the test clock it was used with is still in place.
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
    // The callbacks are then called by hand, so the paused player must not add reports of its own.
    view->player()->pause();
    advance(1250);
    view->onFirstVideoFrame();
    // Measured from playStreamWithUrl() to the first picture.
    EXPECT_EQ(records, std::vector<Record>({ { true, 1250 } }));

    records.clear();
    view->onPlaybackError(QStringLiteral("x"));
    advance(100);
    view->onPlaybackError(QStringLiteral("x"));
    // Only the first of the two failures is reported, with a time of 0.
    EXPECT_EQ(records, std::vector<Record>({ { false, 0 } })) << "one failure per stream";
    advance(400);
    view->onFirstVideoFrame();
    // 100 + 400 ms have passed since that first failure; the second one did not start the count
    // again.
    EXPECT_EQ(records.back(), (Record { true, 500 })) << "measured from the first failure";

    view->stopPlay();
    records.clear();
    // Starting a stream after stopPlay() allows one failure report again, even for the same
    // address.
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
    // The reload has to report its own first picture, which makes the second record.
    ASSERT_TRUE(lqtest::waitUntil([&] { return records.size() == 2; }, 8000));
    // The count is taken after the reload's report, so five more frames show that the new stream
    // keeps running and did not stop at one picture.
    const qint64 frames = view.player()->stream().stats().videoFrames;
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return view.player()->stream().stats().videoFrames > frames + 5; }, 5000));
    view.stopPlay();
    // stopPlay() releases the player, so player() must not be dereferenced after it.
    EXPECT_EQ(view.player(), nullptr);
}

namespace
{

// Where a picture's red pixels lie (the known square of a test stream).
QRect redArea(const QImage &picture)
{
    // Starts as a null rectangle, which uniting ignores. The result bounds all red pixels and
    // stays empty if there are none.
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The limits leave room for the colour shifts of video compression, while the grey
            // 0x404040 around the square stays well below 150.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

// Streams of a known shape on a server of their own, stopped with it.
TEST(PlayViewShapeTest, AStreamOfAnyShapeFillsTheRoomKeepingItsProportions)
{
    lqtest::RtmpTestServer server;
    ASSERT_TRUE(server.start());
    struct Case {
        const char *stream;
        QSize size;
    };
    const Case cases[] = { { "landscape", { 640, 360 } }, { "portrait", { 480, 640 } } };
    // Being square and centred, the mark shows stretching as unequal sides and a misplaced picture
    // as a shifted centre.
    constexpr int kSquare = 96;
    for (const Case &c : cases) {
        // A red square in the middle of a grey picture of the stream's shape.
        const QString picture = QStringLiteral(
            "color=c=0x404040:size=%1x%2:rate=25,drawbox=x=%3:y=%4:w=%5:h=%5:color=0xff2020:t=fill")
                                    .arg(c.size.width())
                                    .arg(c.size.height())
                                    .arg((c.size.width() - kSquare) / 2)
                                    .arg((c.size.height() - kSquare) / 2)
                                    .arg(kSquare);
        ASSERT_TRUE(server.feed({ QString::fromLatin1(c.stream) }, picture)) << c.stream;
    }
    for (const Case &c : cases) {
        const QRectF room(0, 0, 375, 667);
        LQPlayStreamView view(room);
        view.setStatistics([](bool, qint64) {});
        view.playStreamWithUrl(server.url(QString::fromLatin1(c.stream)));
        QImage shown;
        ASSERT_TRUE(lqtest::waitUntil(
            [&] {
                // Until the first picture is there, a snapshot has nothing to measure.
                if (view.player()->view()->image().isNull())
                    return false;
                // Scale 1 gives one pixel per point, so the measured square compares directly with
                // the room.
                shown = ui::snapshot(view, 1);
                return !redArea(shown).isEmpty();
            },
            10000))
            << c.stream;
        saveSnapshot(shown, QStringLiteral("play-stream-%1").arg(QString::fromLatin1(c.stream)));
        const QRect square = redArea(shown);
        // The room's height or width, whichever the picture fills first, sets the scale.
        const qreal scale
            = std::max(room.width() / c.size.width(), room.height() / c.size.height());
        EXPECT_NEAR(square.width(), square.height(), 2) << c.stream;
        EXPECT_NEAR(square.height(), kSquare * scale, 2) << c.stream;
        // QRect's own center() rounds to whole pixels, hence the conversion to QRectF.
        EXPECT_NEAR(QRectF(square).center().x(), room.center().x(), 2) << c.stream;
        EXPECT_NEAR(QRectF(square).center().y(), room.center().y(), 2) << c.stream;
        view.stopPlay();
    }
}
