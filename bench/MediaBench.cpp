#include "BeautyFilter.h"
#include "BenchRatio.h"
#include "RtmpTestServer.h"
#include "StreamPlayer.h"
#include "VideoSource.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

// Opening a room's stream to its first decoded picture, next to FFmpeg's own
// command line doing the same on the same nginx-rtmp stream; and the beauty
// filter on a 1280x720 frame next to x264 encoding that frame.
namespace {

lqtest::RtmpTestServer *g_server = nullptr;

QString streamUrl()
{
    return g_server->url(QStringLiteral("bench"));
}

void BM_PlayerFirstPicture(benchmark::State &state)
{
    for (auto _ : state) {
        media::StreamPlayer player;
        bool shown = false;
        player.setEvents({.firstVideoFrame = [&] { shown = true; }});
        player.play(streamUrl());
        QElapsedTimer t;
        t.start();
        while (!shown && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!shown)
            state.SkipWithError("no picture");
    }
}
BENCHMARK(BM_PlayerFirstPicture)->Iterations(6)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FfmpegCommandFirstPicture(benchmark::State &state)
{
    for (auto _ : state) {
        const int rc = QProcess::execute(QStringLiteral("ffmpeg"), {"-v", "error", "-i", streamUrl(), "-frames:v",
                                                                    "1", "-f", "null", "-"});
        if (rc != 0)
            state.SkipWithError("ffmpeg failed");
    }
}
BENCHMARK(BM_FfmpegCommandFirstPicture)->Iterations(6)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    enc->time_base = {1, 1000};
    enc->framerate = {15, 1};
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
    lqtest::RtmpTestServer server;
    if (!server.start() || !server.feed({QStringLiteral("bench")}))
        return 1;
    g_server = &server;
    QThread::msleep(1500); // the feeder is publishing
    return bench::runBenchmarks(argc, argv,
                                {{.label = "open to first picture / ffmpeg command line to first picture",
                                  .measured = "^BM_PlayerFirstPicture",
                                  .baseline = "^BM_FfmpegCommandFirstPicture",
                                  .target = bench::atMost(0.5)},
                                 {.label = "beauty filter / x264 encoding, per 1280x720 frame",
                                  .measured = "^BM_BeautyFilter720",
                                  .baseline = "^BM_X264Encode720",
                                  .target = bench::atMost(1.0)}});
}
