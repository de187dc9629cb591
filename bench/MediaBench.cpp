#include "BeautyFilter.h"
#include "BenchRatio.h"
#include "RtmpTestServer.h"
#include "StandinService.h"
#include "VideoSource.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <functional>
#include <iterator>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

// Opening a room's stream to its first decoded picture, and a tap on a room
// (the entry without a stream address: the room-enter request, the room
// socket, the player) to the first picture drawn on the live screen, each a
// fresh process next to FFmpeg's own command line doing the same on the same
// nginx-rtmp stream;
// and the beauty filter on a 1280x720 frame next to x264 encoding that frame.
namespace
{

const char *const kBenchRoom = "10201";
// The stand-in's seeded user and its token, signed in by the tapping client.
const char *const kBenchUid = "10001";
const char *const kBenchToken = "standin-token-10001";
StandinService *g_service = nullptr;

QString streamUrl()
{
    return g_service->streams().playUrl(QString::fromLatin1(kBenchRoom));
}

bool spinUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Seconds from starting a process to its exit, or -1 when it failed or ran
// past the time-out. The stand-in answers nginx's publish checks on this
// thread, so its events keep running meanwhile.
double secondsToExit(const QString &program, const QStringList &args)
{
    constexpr qint64 kTimeoutMs = 20000;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // The exit is timed when it is seen, by the finished signal: waitForFinished
    // answers false for a process that has already finished, so looping on
    // it alone would spin on to the time-out and take that for the run's time.
    double seconds = -1;
    QObject::connect(&process, &QProcess::finished, [&](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            seconds = double(t.nsecsElapsed()) / 1e9;
    });
    process.start(program, args);
    if (!process.waitForStarted())
        return -1;
    while (process.state() != QProcess::NotRunning && t.elapsed() < kTimeoutMs) {
        process.waitForFinished(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (process.state() != QProcess::NotRunning) {
        // Ran past the time-out: a failure, never a figure.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return seconds;
}

// The first picture from a fresh process each run: the client's player
// (lq-firstpicture), a tap on the room in a signed-in client
// (lq-tapfirstpicture) and the ffmpeg command line, in rounds that rotate
// which goes first, since the time depends on where in the stream's key
// frame interval a run starts and on the machine's load at the moment.
// A pause goes before every run: a run started the moment the last one
// exited would start at the same place in the key frame interval as the
// one before it (the stream is waited for from its key frames), and in the
// wake of the last process's exit. The pauses step through one key frame
// interval, so each program's starts fall all over it.
constexpr qint64 kKeyFrameIntervalMs = 1000; // the feeder's: 25 frames at 25 a second
constexpr qint64 kPauseMs = 400;

// The pause before the nth run: seven offsets, taken in an order whose
// step (3) and the three runs of a round are both prime to seven, so each
// program meets every offset over seven rounds.
qint64 pauseBeforeRun(int n)
{
    constexpr int kSteps = 7;
    return kPauseMs + qint64(n * 3 % kSteps) * kKeyFrameIntervalMs / kSteps;
}

struct Runs {
    std::vector<double> seconds;
    size_t reported = 0;
};
struct FirstPictureRuns {
    static constexpr int kRounds = 13;
    Runs player;
    Runs tap;
    Runs ffmpeg;
    bool failed = false;
};

FirstPictureRuns &firstPictureRuns()
{
    static FirstPictureRuns runs = [] {
        FirstPictureRuns r;
        const std::pair<Runs *, std::function<double()>> programs[] = {
            { &r.player,
                [] {
                    return secondsToExit(QStringLiteral(LQ_FIRSTPICTURE_PATH), { streamUrl() });
                } },
            { &r.tap,
                [] {
                    return secondsToExit(QStringLiteral(LQ_TAPFIRSTPICTURE_PATH),
                        { g_service->httpBase(), QString::fromLatin1(kBenchRoom),
                            QString::fromLatin1(kBenchUid), QString::fromLatin1(kBenchToken) });
                } },
            { &r.ffmpeg,
                [] {
                    return secondsToExit(QStringLiteral("ffmpeg"),
                        { "-v", "error", "-i", streamUrl(), "-frames:v", "1", "-f", "null", "-" });
                } },
        };
        constexpr size_t kPrograms = std::size(programs);
        int n = 0;
        for (int round = 0; round < FirstPictureRuns::kRounds; ++round) {
            for (size_t i = 0; i < kPrograms; ++i) {
                const auto &[series, run] = programs[(round + i) % kPrograms];
                const qint64 pause = pauseBeforeRun(n++);
                spinUntil([] { return false; }, pause);
                series->seconds.push_back(run());
                r.failed = r.failed || series->seconds.back() < 0;
            }
        }
        return r;
    }();
    return runs;
}

// One repetition per run, so that the ratio compares the medians.
void reportRuns(benchmark::State &state, Runs &runs)
{
    const double seconds = runs.seconds[runs.reported++ % runs.seconds.size()];
    for (auto _ : state)
        state.SetIterationTime(std::max(seconds, 0.0));
    if (firstPictureRuns().failed)
        state.SkipWithError("a run showed no picture");
}

void BM_PlayerFirstPicture(benchmark::State &state)
{
    reportRuns(state, firstPictureRuns().player);
}
BENCHMARK(BM_PlayerFirstPicture)
    ->Iterations(1)
    ->Repetitions(FirstPictureRuns::kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TapToFirstPicture(benchmark::State &state)
{
    reportRuns(state, firstPictureRuns().tap);
}
BENCHMARK(BM_TapToFirstPicture)
    ->Iterations(1)
    ->Repetitions(FirstPictureRuns::kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FfmpegCommandFirstPicture(benchmark::State &state)
{
    reportRuns(state, firstPictureRuns().ffmpeg);
}
BENCHMARK(BM_FfmpegCommandFirstPicture)
    ->Iterations(1)
    ->Repetitions(FirstPictureRuns::kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

const media::I420Frame &frame720()
{
    static const media::I420Frame frame = media::VideoSource::testPicture(1280, 720, 7, 15);
    return frame;
}

void BM_BeautyFilter720(benchmark::State &state)
{
    media::BeautyFilter filter(4);
    media::I420Frame frame = frame720();
    for (auto _ : state) {
        filter.apply(frame);
        benchmark::DoNotOptimize(frame.data.data());
    }
}
BENCHMARK(BM_BeautyFilter720)->Unit(benchmark::kMillisecond);

void BM_X264Encode720(benchmark::State &state)
{
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    AVCodecContext *enc = avcodec_alloc_context3(codec);
    enc->width = 1280;
    enc->height = 720;
    enc->time_base = { 1, 1000 };
    enc->framerate = { 15, 1 };
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->bit_rate = 1200000;
    enc->max_b_frames = 0;
    enc->thread_count = 2;
    av_opt_set(enc->priv_data, "preset", "veryfast", 0);
    av_opt_set(enc->priv_data, "tune", "zerolatency", 0);
    avcodec_open2(enc, codec, nullptr);
    media::I420Frame frame = frame720();
    AVFrame *f = av_frame_alloc();
    f->format = AV_PIX_FMT_YUV420P;
    f->width = 1280;
    f->height = 720;
    f->data[0] = frame.y();
    f->data[1] = frame.u();
    f->data[2] = frame.v();
    f->linesize[0] = frame.strideY();
    f->linesize[1] = f->linesize[2] = frame.strideUV();
    AVPacket *pkt = av_packet_alloc();
    int64_t pts = 0;
    for (auto _ : state) {
        f->pts = pts += 66;
        avcodec_send_frame(enc, f);
        while (avcodec_receive_packet(enc, pkt) >= 0)
            av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&enc);
}
BENCHMARK(BM_X264Encode720)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The stand-in hands out the room's play address on this nginx and
    // signs the feeder's publish keys.
    StandinService service;
    if (!service.start())
        return 1;
    g_service = &service;
    lqtest::RtmpTestServer server(service.httpBase());
    if (!server.start())
        return 1;
    service.streams().setRtmpBase(server.base());
    QStringList feeds;
    for (const QString &url : service.streams().feedPublishUrls())
        feeds << url.mid(server.base().size() + 1);
    if (!server.feed(feeds))
        return 1;
    spinUntil([] { return false; }, 1500); // the feeder is publishing
    return bench::runBenchmarks(argc, argv,
        { { .label = "open to first picture / ffmpeg command line to first picture",
              .measured = "^BM_PlayerFirstPicture",
              .baseline = "^BM_FfmpegCommandFirstPicture",
              .target = bench::atMost(0.5) },
            { .label
                = "tap on a room to first picture drawn / ffmpeg command line to first picture",
                .measured = "^BM_TapToFirstPicture",
                .baseline = "^BM_FfmpegCommandFirstPicture",
                .target = bench::atMost(0.55) },
            { .label = "beauty filter / x264 encoding, per 1280x720 frame",
                .measured = "^BM_BeautyFilter720",
                .baseline = "^BM_X264Encode720",
                .target = bench::atMost(1.0) } });
}
