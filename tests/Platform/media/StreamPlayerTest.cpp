#include "StreamPlayer.h"

#include "FfmpegLibraries.h"

#include "MediaTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

using media::FfmpegLibraries;
using media::StreamPlayer;

namespace
{

struct Recorder {
    int prepared = 0;
    int firstFrames = 0;
    int pictures = 0;
    QStringList errors;
    QStringList log;

    StreamPlayer::Events events()
    {
        return { .prepared = [this] { ++prepared; },
            .firstVideoFrame = [this] { ++firstFrames; },
            .pictureReady = [this] { ++pictures; },
            .finishedWithError = [this](const QString &reason) { errors << reason; },
            .suggestReload = {},
            .log = [this](const QString &line) { log << line; } };
    }
};

// The colour bars of the test picture: the top-left is white-ish or one of the
// bar colours, never black, and the picture has the feeder's size.
bool looksLikeTestPicture(const QImage &image)
{
    if (image.size() != QSize(640, 360))
        return false;
    const QColor top = image.pixelColor(320, 100);
    return top.value() > 120;
}

} // namespace

class StreamPlayerTest : public LiveServerTest
{
};

TEST_F(StreamPlayerTest, ShowsTheTestPictureAndDecodesSound)
{
    StreamPlayer player;
    Recorder rec;
    player.setEvents(rec.events());
    player.play(server().url(QStringLiteral("a")));
    ASSERT_TRUE(lqtest::waitUntil([&] { return rec.firstFrames == 1; }, 8000))
        << rec.errors.join('\n').toStdString();
    EXPECT_EQ(rec.prepared, 1);
    ASSERT_TRUE(lqtest::waitUntil([&] { return player.stats().audioFrames > 10; }, 5000));
    const QImage picture = player.currentPicture();
    EXPECT_TRUE(looksLikeTestPicture(picture));
    saveSnapshot(picture, QStringLiteral("player-picture"));
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join('\n').toStdString();
    player.stop();
}

TEST_F(StreamPlayerTest, ReloadKeepsPicturesComing)
{
    StreamPlayer player;
    Recorder rec;
    player.setEvents(rec.events());
    player.play(server().url(QStringLiteral("b")));
    ASSERT_TRUE(lqtest::waitUntil([&] { return rec.firstFrames == 1; }, 8000));
    const QImage before = player.currentPicture();
    player.reload(server().url(QStringLiteral("b")));
    EXPECT_FALSE(player.currentPicture().isNull()) << "the last picture stays during a reload";
    const qint64 framesBefore = player.stats().videoFrames;
    ASSERT_TRUE(lqtest::waitUntil([&] { return rec.firstFrames == 2; }, 8000));
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return player.stats().videoFrames > framesBefore + 10; }, 5000));
    EXPECT_TRUE(looksLikeTestPicture(player.currentPicture()));
    EXPECT_NE(player.currentPicture(), before);
}

TEST(StreamPlayerStop, ReturnsAtOnceWhileTheOpenHangsOnASilentServer)
{
    QTcpServer silent; // accepts, never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // FFmpeg opens on first use; on a busy machine that can outlast the wait
    // below, and what is measured here is the hanging open, not the loading.
    using Lib = FfmpegLibraries::Library;
    for (const auto &[lib, name] : { std::pair { Lib::AvUtil, "avutil_version" },
             { Lib::AvCodec, "avcodec_version" }, { Lib::AvFormat, "avformat_version" },
             { Lib::SwScale, "swscale_version" }, { Lib::SwResample, "swresample_version" } })
        ASSERT_NE(FfmpegLibraries::symbol(lib, name), nullptr);
    StreamPlayer player;
    Recorder rec;
    player.setEvents(rec.events());
    player.play(QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(silent.serverPort()));
    lqtest::waitUntil([] { return false; }, 300);
    QElapsedTimer timer;
    timer.start();
    player.stop();
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_FALSE(player.isRunning());
    lqtest::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(rec.errors.isEmpty()) << "a stopped player reports nothing";
}

TEST_F(StreamPlayerTest, PlayStopCyclesLeaveNoThreadBehind)
{
    const int before = threadCount();
    for (int i = 0; i < 4; ++i) {
        auto player = std::make_unique<StreamPlayer>();
        Recorder rec;
        player->setEvents(rec.events());
        player->play(server().url(QStringLiteral("a")));
        if (i % 2 == 0)
            lqtest::waitUntil([&] { return rec.firstFrames > 0; }, 8000);
        player.reset();
    }
    lqtest::waitUntil([] { return false; }, 50);
    EXPECT_EQ(threadCount(), before);
}

TEST(StreamPlayerAddress, RefusedAddressTakesTheErrorPathWithoutReadingAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.flv"));
    // A real, playable file: the player must still not open it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                  { "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10", "-t", "1",
                      "-c:v", "libx264", "-f", "flv", path }),
        0);
    const QStringList refused { QStringLiteral("file://") + path, path,
        QStringLiteral("concat:") + path, QStringLiteral("subfile,,start,0,end,0,,:") + path };
    for (const QString &url : refused) {
        StreamPlayer player;
        Recorder rec;
        player.setEvents(rec.events());
        player.play(url);
        ASSERT_TRUE(lqtest::waitUntil([&] { return !rec.errors.isEmpty(); }, 2000))
            << url.toStdString();
        EXPECT_EQ(rec.prepared, 0) << url.toStdString();
        EXPECT_EQ(player.stats().bytesRead, 0) << url.toStdString();
        EXPECT_TRUE(player.currentPicture().isNull()) << url.toStdString();
    }
}
