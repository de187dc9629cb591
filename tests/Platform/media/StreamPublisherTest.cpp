#include "StreamPublisher.h"

#include "MediaTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

#include <QTcpServer>
#include <future>

using media::PublishSettings;
using media::StreamPublisher;

namespace
{

struct StateRecorder {
    QList<std::pair<StreamPublisher::State, int>> states;
    QStringList log;
    int previews = 0;

    StreamPublisher::Events events()
    {
        return { .stateChanged =
                     [this](StreamPublisher::State s, int code) {
                         states.append({ s, code });
                     },
            .netEvent = {},
            .log = [this](const QString &line) { log << line; },
            .previewReady = [this] { ++previews; } };
    }
    int count(StreamPublisher::State s) const
    {
        return int(std::count_if(
            states.begin(), states.end(), [s](const auto &p) { return p.first == s; }));
    }
    int lastError() const
    {
        for (auto it = states.rbegin(); it != states.rend(); ++it)
            if (it->first == StreamPublisher::State::Error)
                return it->second;
        return 0;
    }
};

// ffprobe's view of a live stream: its streams and the first seconds of video packets.
QJsonObject probe(const QString &url, int packets)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
        { "-v", "error", "-read_intervals", QStringLiteral("%+#%1").arg(packets), "-select_streams",
            "v:0", "-show_entries", "packet=pts_time,flags", "-show_entries",
            "stream=codec_name,width,height,avg_frame_rate,bit_rate", "-of", "json", url });
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject probeAudio(const QString &url)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
        { "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name,bit_rate",
            "-of", "json", url });
    p.waitForFinished(20000);
    return QJsonDocument::fromJson(p.readAllStandardOutput())
        .object()
        .value("streams")
        .toArray()
        .at(0)
        .toObject();
}

double keyFrameIntervalSec(const QJsonObject &probed)
{
    QList<double> keys;
    for (const QJsonValue &v : probed.value("packets").toArray())
        if (v.toObject().value("flags").toString().startsWith('K'))
            keys << v.toObject().value("pts_time").toString().toDouble();
    return keys.size() >= 2 ? keys[1] - keys[0] : 0;
}

} // namespace

class StreamPublisherTest : public LiveServerTest
{
};

TEST_F(StreamPublisherTest, PublishesH264AndAacAsSet)
{
    struct Case {
        const char *stream;
        PublishSettings settings;
    };
    const Case cases[] = {
        { "p360",
            { .width = 640,
                .height = 360,
                .fps = 15,
                .videoKbps = 500,
                .audioKbps = 48,
                .keyFrameIntervalSec = 2.0,
                .encoder = PublishSettings::Encoder::Software } },
        { "p540",
            { .width = 960,
                .height = 540,
                .fps = 20,
                .videoKbps = 800,
                .audioKbps = 64,
                .keyFrameIntervalSec = 2.0,
                .encoder = PublishSettings::Encoder::Auto } },
        { "p720",
            { .width = 1280,
                .height = 720,
                .fps = 10,
                .videoKbps = 1200,
                .audioKbps = 96,
                .keyFrameIntervalSec = 2.0,
                .encoder = PublishSettings::Encoder::Hardware } },
    };
    std::vector<std::unique_ptr<StreamPublisher>> publishers;
    std::vector<std::unique_ptr<StateRecorder>> recorders;
    for (const Case &c : cases) {
        publishers.push_back(std::make_unique<StreamPublisher>());
        recorders.push_back(std::make_unique<StateRecorder>());
        publishers.back()->setEvents(recorders.back()->events());
        publishers.back()->setSettings(c.settings);
        publishers.back()->startStream(server().url(QString::fromLatin1(c.stream)));
    }
    ASSERT_TRUE(lqtest::waitUntil(
        [&] {
            return std::all_of(recorders.begin(), recorders.end(),
                [](const auto &r) { return r->count(StreamPublisher::State::Connected) == 1; });
        },
        8000));

    // Probe all streams at once: each needs two key-frame intervals.
    std::vector<std::future<QJsonObject>> probes;
    std::vector<std::future<QJsonObject>> audioProbes;
    for (const Case &c : cases) {
        const QString url = server().url(QString::fromLatin1(c.stream));
        const int packets = int(c.settings.fps * c.settings.keyFrameIntervalSec) + 3;
        probes.push_back(
            std::async(std::launch::async, [url, packets] { return probe(url, packets); }));
        audioProbes.push_back(std::async(std::launch::async, [url] { return probeAudio(url); }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PublishSettings &s = cases[i].settings;
        SCOPED_TRACE(cases[i].stream);
        const QJsonObject probed = probes[i].get();
        const QJsonObject video = probed.value("streams").toArray().at(0).toObject();
        EXPECT_EQ(video.value("codec_name").toString(), QStringLiteral("h264"));
        EXPECT_EQ(video.value("width").toInt(), s.width);
        EXPECT_EQ(video.value("height").toInt(), s.height);
        EXPECT_EQ(video.value("avg_frame_rate").toString(), QStringLiteral("%1/1").arg(s.fps));
        EXPECT_NEAR(video.value("bit_rate").toString().toDouble(), s.videoKbps * 1000.0,
            s.videoKbps * 30.0);
        EXPECT_NEAR(keyFrameIntervalSec(probed), s.keyFrameIntervalSec, 0.25);
        const QJsonObject audio = audioProbes[i].get();
        EXPECT_EQ(audio.value("codec_name").toString(), QStringLiteral("aac"));
        EXPECT_NEAR(audio.value("bit_rate").toString().toDouble(), s.audioKbps * 1000.0,
            s.audioKbps * 30.0);
    }
    EXPECT_TRUE(
        recorders[2]->log.contains(QStringLiteral("no working VAAPI device; video encoder x264")));
    EXPECT_FALSE(recorders[0]->log.join('\n').contains(QLatin1String("VAAPI")))
        << "software asks for no device";
    const int threadsBefore = threadCount();
    publishers.clear();
    EXPECT_LT(threadCount(), threadsBefore);
}

TEST_F(StreamPublisherTest, ServerStoppedAndStartedUnderAPublish)
{
    lqtest::RtmpTestServer own;
    ASSERT_TRUE(own.start());
    StreamPublisher publisher;
    StateRecorder rec;
    publisher.setEvents(rec.events());
    publisher.startStream(own.url(QStringLiteral("restart")));
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return rec.count(StreamPublisher::State::Connected) == 1; }, 8000));

    own.stopServer();
    ASSERT_TRUE(lqtest::waitUntil([&] { return rec.lastError() != 0; }, 12000));
    EXPECT_EQ(rec.lastError(), StreamPublisher::ConnectionBreak);
    publisher.startStream(own.url(QStringLiteral("restart")));
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return rec.count(StreamPublisher::State::Error) == 2; }, 8000));
    EXPECT_EQ(rec.lastError(), StreamPublisher::ConnectFailed) << "nothing listens now";

    ASSERT_TRUE(own.restartServer());
    publisher.startStream(own.url(QStringLiteral("restart")));
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return rec.count(StreamPublisher::State::Connected) == 2; }, 8000));
}

TEST(StreamPublisherErrors, CodesForAddressesThatCannotWork)
{
    QTcpServer closing; // accepts and hangs up
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    QObject::connect(
        &closing, &QTcpServer::newConnection, [&] { delete closing.nextPendingConnection(); });
    const std::pair<QString, int> cases[] = {
        { QStringLiteral("http://127.0.0.1/live/a"), StreamPublisher::BadParams },
        { QStringLiteral("file:///tmp/out.flv"), StreamPublisher::BadParams },
        { QStringLiteral("rtmp://no-such-host.invalid/live/a"), StreamPublisher::NonExistDomain },
        { QStringLiteral("rtmp://127.0.0.1:1/live/a"), StreamPublisher::ConnectFailed },
        { QStringLiteral("rtmp://127.0.0.1:%1/live/a").arg(closing.serverPort()),
            StreamPublisher::InternalError },
    };
    for (const auto &[url, code] : cases) {
        StreamPublisher publisher;
        StateRecorder rec;
        publisher.setEvents(rec.events());
        publisher.startStream(url);
        EXPECT_TRUE(lqtest::waitUntil([&] { return rec.lastError() != 0; }, 8000))
            << url.toStdString();
        EXPECT_EQ(rec.lastError(), code) << url.toStdString();
        EXPECT_EQ(publisher.state(), StreamPublisher::State::Error) << url.toStdString();
    }
}

TEST(StreamPublisherPreview, ShowsTheFilteredTestPicture)
{
    StreamPublisher publisher;
    StateRecorder rec;
    publisher.setEvents(rec.events());
    publisher.startPreview();
    ASSERT_TRUE(lqtest::waitUntil([&] { return rec.previews > 2; }, 5000));
    const QImage preview = publisher.previewPicture();
    EXPECT_EQ(preview.size(), QSize(1280, 720));
    EXPECT_EQ(publisher.video().deviceName(), QStringLiteral("test picture"));
    saveSnapshot(preview, QStringLiteral("publisher-preview"));
    publisher.stopPreview();
    EXPECT_FALSE(publisher.video().isRunning());
}
