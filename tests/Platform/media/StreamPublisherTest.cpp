#include "StreamPublisher.h"

#include "MediaTestSupport.h"
#include "RealTime.h"

#include <QElapsedTimer>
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
    // What the publisher went through, for a failure's message.
    std::string story() const
    {
        QStringList lines = log;
        for (const auto &[s, code] : states)
            lines << QStringLiteral("state %1 code %2").arg(int(s)).arg(code);
        return lines.join('\n').toStdString();
    }
};

// ffprobe's view of a live stream: its tracks and the video packets of its
// first seconds (nginx starts a reader at a key frame).
struct Probed {
    QJsonObject video;
    QJsonObject audio;
    QList<double> videoPts;
    QList<double> keyPts;
};

// Waits for a process while its output grows: a stream slowed down by a busy
// machine takes longer to read, and only output that stalls for stallMs ends
// the wait. ffprobe writes packets as it reads them.
QByteArray outputWhileItGrows(QProcess &p, int stallMs)
{
    QByteArray out;
    QElapsedTimer quiet;
    quiet.start();
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100)) {
        const QByteArray more = p.readAllStandardOutput();
        out += more;
        if (!more.isEmpty())
            quiet.restart();
        else if (quiet.elapsed() >= stallMs)
            break;
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    return out + p.readAllStandardOutput();
}

Probed probeOnce(const QString &url, double keyFrameIntervalSec, int stallMs)
{
    // The reader starts at a key frame, or at sound before one.
    const double seconds = 3 * keyFrameIntervalSec + 0.5;
    // The tracks' parameters are in the stream's metadata and headers, the
    // picture's in its first key frame: the analysis spans one interval and a
    // second, not the five seconds ffprobe reads by default. A shorter one
    // that ends before the reader's first picture shows sound alone.
    const auto analyseUs = qint64((keyFrameIntervalSec + 1) * 1'000'000);
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
        { "-v", "error", "-analyzeduration", QString::number(analyseUs), "-read_intervals",
            QStringLiteral("%+%1").arg(seconds), "-show_entries",
            "packet=stream_index,pts_time,flags", "-show_entries",
            "stream=index,codec_type,codec_name,width,height,avg_frame_rate,bit_rate", "-of",
            "json", url });
    const QJsonObject probed = QJsonDocument::fromJson(outputWhileItGrows(p, stallMs)).object();
    Probed result;
    int videoIndex = -1;
    for (const QJsonValue &v : probed.value("streams").toArray()) {
        const QJsonObject stream = v.toObject();
        if (stream.value("codec_type") == QLatin1String("video")) {
            result.video = stream;
            videoIndex = stream.value("index").toInt();
        } else if (stream.value("codec_type") == QLatin1String("audio")) {
            result.audio = stream;
        }
    }
    for (const QJsonValue &v : probed.value("packets").toArray()) {
        const QJsonObject packet = v.toObject();
        if (packet.value("stream_index").toInt() != videoIndex)
            continue;
        const double pts = packet.value("pts_time").toString().toDouble();
        result.videoPts << pts;
        if (packet.value("flags").toString().startsWith('K'))
            result.keyPts << pts;
    }
    return result;
}

// Probes again while a probe ends without both tracks and three key frames.
// A sanitizer build or a busy machine publishes its stream several times
// slower than real time (each picture's buffers are mapped afresh), so the
// limit scales with the build, and a probe still reading is not cut short.
Probed probe(const QString &url, double keyFrameIntervalSec)
{
    const int limitMs = platform::realTimeLimitMs(30000);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        Probed probed = probeOnce(url, keyFrameIntervalSec, limitMs);
        const bool complete
            = !probed.video.isEmpty() && !probed.audio.isEmpty() && probed.keyPts.size() >= 3;
        if (complete || clock.elapsed() >= limitMs)
            return probed;
    }
}

// A key frame comes by the first picture at or after the interval from the
// one before: a picture that comes late (a loaded machine) moves it, never
// further. The encoder also counts the pictures of an interval, which may
// bring it a little early when they came early. The stream's very first
// picture may have moved up to its sound, so the second and third key frames
// are compared.
void expectKeyFrameAfterItsInterval(const Probed &probed, double intervalSec)
{
    ASSERT_GE(probed.keyPts.size(), 3);
    const double from = probed.keyPts[1];
    const double key = probed.keyPts[2];
    constexpr double kEarlySec = 0.25;
    EXPECT_GT(key - from, intervalSec - kEarlySec);
    const qsizetype at = probed.videoPts.indexOf(key);
    ASSERT_GT(at, 0);
    constexpr double kHalfPtsStep = 0.0005; // FLV's timestamps are whole milliseconds
    EXPECT_LT(probed.videoPts[at - 1] - from, intervalSec - kHalfPtsStep)
        << "the picture before the key frame was already past the interval";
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

    // Probe all streams at once: each needs three key frames.
    std::vector<std::future<Probed>> probes;
    for (const Case &c : cases) {
        const QString url = server().url(QString::fromLatin1(c.stream));
        const double interval = c.settings.keyFrameIntervalSec;
        probes.push_back(
            std::async(std::launch::async, [url, interval] { return probe(url, interval); }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PublishSettings &s = cases[i].settings;
        SCOPED_TRACE(cases[i].stream);
        const Probed probed = probes[i].get();
        const QJsonObject &video = probed.video;
        EXPECT_EQ(video.value("codec_name").toString(), QStringLiteral("h264"));
        EXPECT_EQ(video.value("width").toInt(), s.width);
        EXPECT_EQ(video.value("height").toInt(), s.height);
        EXPECT_EQ(video.value("avg_frame_rate").toString(), QStringLiteral("%1/1").arg(s.fps));
        EXPECT_NEAR(video.value("bit_rate").toString().toDouble(), s.videoKbps * 1000.0,
            s.videoKbps * 30.0);
        expectKeyFrameAfterItsInterval(probed, s.keyFrameIntervalSec);
        const QJsonObject &audio = probed.audio;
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
        lqtest::waitUntil([&] { return rec.count(StreamPublisher::State::Connected) == 1; }, 8000))
        << rec.story();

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
        lqtest::waitUntil([&] { return rec.count(StreamPublisher::State::Connected) == 2; }, 8000))
        << rec.story();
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
