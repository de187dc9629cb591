/*
 * Plays a network stream: a worker thread demuxes, decodes, paces and converts it, while the
 * facade on the main thread starts and stops runs and hands out pictures. Each run opens the
 * address, then reads packets, finds or opens the stream's decoder, and sends frames to the
 * picture queue or the sound device. Sound and pictures share one mapping of timestamps to
 * steady-clock time. Events travel back as closures queued on the main thread, tagged with a
 * generation number so that those of an older run are dropped. Each run is joined before the next
 * starts.
 */
#include "StreamPlayer.h"

#include "AudioOutput.h"
#include "FfmpegLog.h"
#include "FrameQueue.h"
#include "Interrupt.h"
#include "MainThread.h"
#include "UrlPolicy.h"

#include "FfmpegLibraries.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace media
{

namespace
{
constexpr int kLazyOpenPackets = 120; // then fall back to probing
constexpr int64_t kAudioResyncMs = 300;
constexpr int64_t kStallMs = 5000;
} // namespace

// Held by shared_ptr on both sides, so it outlasts a single run; the counters are not reset
// between runs and add up over the player's life.
struct StreamPlayer::Shared {
    Interrupt interrupt;
    FrameQueue<QImage> pictures { 2 };
    std::atomic<qint64> audioFrames { 0 };
    std::atomic<qint64> videoFrames { 0 };
    std::atomic<qint64> bytesRead { 0 };
};

namespace
{

using Post = std::function<void(std::function<void(StreamPlayer::Events &)>)>;

// One run of the player thread: open, then read and decode until stopped or failed.
class PlayerRun
{
public:
    PlayerRun(StreamPlayer::Shared &shared, QString url, PlayerSettings settings, Post post)
        : m_shared(shared)
        , m_url(std::move(url))
        , m_settings(settings)
        , m_post(std::move(post))
    {
    }
    // Shared outlives the run while onWait captures this, so the callback is cleared here. Closing
    // the input comes first and can still call it, which works because the members exist until
    // this body ends.
    ~PlayerRun()
    {
        avformat_close_input(&m_fmt);
        sws_freeContext(m_sws);
        swr_free(&m_swr);
        m_shared.interrupt.onWait = nullptr;
    }

    void run()
    {
        FfmpegLog::setThreadSink([this](const QString &line) { log(line); });
        log(QStringLiteral("open %1").arg(UrlPolicy::forLog(m_url)));
        if (!UrlPolicy::allowsPlay(m_url)) {
            fail(QStringLiteral("address not allowed"));
            return;
        }
        if (!open())
            return;
        // For FLV this says the container is open, not that a decoder exists yet.
        m_post([](StreamPlayer::Events &e) {
            if (e.prepared)
                e.prepared();
        });
        readLoop();
        FfmpegLog::setThreadSink({});
    }

private:
    bool stopped() const { return m_shared.interrupt.stop.load(); }

    void log(const QString &line)
    {
        m_post([line](StreamPlayer::Events &e) {
            if (e.log)
                e.log(line);
        });
    }

    // A stop makes blocked FFmpeg calls return errors too; those end the run silently instead of
    // being reported as failures.
    void fail(const QString &reason)
    {
        if (stopped())
            return;
        log(QStringLiteral("play error: %1").arg(reason));
        m_post([reason](StreamPlayer::Events &e) {
            if (e.finishedWithError)
                e.finishedWithError(reason);
        });
    }

    bool open()
    {
        m_fmt = avformat_alloc_context();
        // The context is allocated by hand so the interrupt callback is in place before
        // avformat_open_input starts to block.
        m_fmt->interrupt_callback = { &Interrupt::callback, &m_shared.interrupt };
        AVDictionary *opts = nullptr;
        av_dict_set(&opts, "protocol_whitelist", UrlPolicy::playWhitelist(), 0);
        av_dict_set(&opts, "probesize", "4096", 0);
        av_dict_set(&opts, "analyzeduration", "0", 0);
        av_dict_set(&opts, "fflags", "nobuffer", 0);
        av_dict_set(&opts, "rtmp_live", "live", 0);
        // Opening is a volley of small messages; a small write held back
        // until the peer acknowledges the last one waits out its delayed
        // acknowledgement (~40 ms), several times per open.
        av_dict_set(&opts, "tcp_nodelay", "1", 0);
        m_shared.interrupt.armDeadline(m_settings.prepareTimeoutMs);
        // RTMP carries FLV: named, the container is not guessed from the
        // stream's first bytes, which costs a round of waiting for them.
        const AVInputFormat *container
            = UrlPolicy::carriesFlv(m_url) ? av_find_input_format("flv") : nullptr;
        const int rc = avformat_open_input(&m_fmt, m_url.toUtf8().constData(), container, &opts);
        av_dict_free(&opts);
        if (rc < 0) {
            m_fmt = nullptr; // freed by FFmpeg on failure
            fail(m_shared.interrupt.timedOut() ? QStringLiteral("open timed out")
                                               : FfmpegLog::errorText(rc));
            return false;
        }
        const QString format = QString::fromLatin1(m_fmt->iformat->name);
        // FLV names its codecs in the first tags and carries the decoder set-up
        // in the sequence headers, so decoders open from those without probing.
        m_lazy = format == QLatin1String("flv") || format == QLatin1String("live_flv");
        if (!m_lazy)
            return probe();
        return true;
    }

    // Lets FFmpeg read ahead to work out the codec parameters. Clearing m_lazy makes decoderFor
    // accept streams without extradata and keeps readLoop from probing again. With its fresh
    // deadline, an open that probes may take twice prepareTimeoutMs, 10 s at the default.
    bool probe()
    {
        m_shared.interrupt.armDeadline(m_settings.prepareTimeoutMs);
        const int rc = avformat_find_stream_info(m_fmt, nullptr);
        if (rc < 0) {
            fail(FfmpegLog::errorText(rc));
            return false;
        }
        m_lazy = false;
        return true;
    }

    // Returns the stream's decoder, opening it on first use and keeping it in m_decoders. Null
    // means this packet is skipped; the slot stays empty, so the next packet tries again. The
    // vector grows on demand because FLV can announce streams after the open.
    AVCodecContext *decoderFor(AVStream *st)
    {
        const size_t index = size_t(st->index);
        if (m_decoders.size() <= index)
            m_decoders.resize(index + 1);
        if (m_decoders[index])
            return m_decoders[index].get();
        const AVCodecParameters *par = st->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO)
            return nullptr;
        const bool needsHeader = par->codec_id == AV_CODEC_ID_H264
            || par->codec_id == AV_CODEC_ID_AAC || par->codec_id == AV_CODEC_ID_HEVC;
        if (par->codec_id == AV_CODEC_ID_NONE
            || (m_lazy && needsHeader && par->extradata_size == 0))
            return nullptr; // the sequence header has not come yet
        const AVCodec *codec = avcodec_find_decoder(par->codec_id);
        if (!codec)
            return nullptr;
        CodecPtr ctx(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(ctx.get(), par);
        ctx->pkt_timebase = st->time_base;
        ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
        ctx->thread_type = FF_THREAD_SLICE;
        if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
            return nullptr;
        log(QStringLiteral("decoder %1 opened").arg(QString::fromLatin1(codec->name)));
        m_decoders[index] = std::move(ctx);
        return m_decoders[index].get();
    }

    void readLoop()
    {
        m_shared.interrupt.onWait = [this] { watchStall(); };
        AVPacket *pkt = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        int undecodable = 0;
        while (!stopped()) {
            // Armed anew per read, so readTimeoutMs limits one silent read and not the run. With
            // the defaults, a stream that falls silent suggests a reload after about 5 s and fails
            // after about 30 s.
            m_shared.interrupt.armDeadline(m_settings.readTimeoutMs);
            const int rc = av_read_frame(m_fmt, pkt);
            if (rc < 0) {
                if (!stopped())
                    fail(rc == AVERROR_EOF                  ? QStringLiteral("stream ended")
                            : m_shared.interrupt.timedOut() ? QStringLiteral("read timed out")
                                                            : FfmpegLog::errorText(rc));
                break;
            }
            m_lastDataMs = Interrupt::nowMs();
            m_stallReported = false;
            m_shared.bytesRead += pkt->size;
            AVStream *st = m_fmt->streams[pkt->stream_index];
            AVCodecContext *dec = decoderFor(st);
            // Counts packets that found no decoder over the whole run: 120 are skipped and the
            // 121st starts the probe. That packet is dropped as well, since dec stays null for
            // this pass.
            if (!dec && m_lazy && ++undecodable > kLazyOpenPackets) {
                log(QStringLiteral("no decoder from the stream's headers; probing"));
                if (!probe())
                    break;
            }
            if (dec && avcodec_send_packet(dec, pkt) >= 0) {
                while (!stopped() && avcodec_receive_frame(dec, frame) >= 0) {
                    const int64_t ptsMs = frame->best_effort_timestamp == AV_NOPTS_VALUE
                        ? 0
                        : av_rescale_q(frame->best_effort_timestamp, st->time_base, { 1, 1000 });
                    if (dec->codec_type == AVMEDIA_TYPE_VIDEO)
                        showPicture(frame, ptsMs);
                    else
                        playSound(frame, ptsMs);
                    av_frame_unref(frame);
                }
            }
            av_packet_unref(pkt);
        }
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }

    // Runs inside Interrupt::callback while FFmpeg blocks. It stays quiet until a first packet has
    // come, then reports once per gap, as the next packet clears m_stallReported.
    void watchStall()
    {
        if (m_lastDataMs == 0 || m_stallReported || Interrupt::nowMs() - m_lastDataMs < kStallMs)
            return;
        m_stallReported = true;
        m_post([](StreamPlayer::Events &e) {
            if (e.suggestReload)
                e.suggestReload();
        });
    }

    // Declares ptsMs due now; later frames are due at m_baseWallMs plus their distance from
    // m_basePtsMs.
    void rebase(int64_t ptsMs)
    {
        m_baseWallMs = Interrupt::nowMs();
        m_basePtsMs = ptsMs;
    }

    // Video follows the clock that sound sets (or its own when there is none).
    void showPicture(AVFrame *frame, int64_t ptsMs)
    {
        if (m_baseWallMs < 0)
            rebase(ptsMs);
        // With a base of 10000 ms for timestamp 2000, a picture stamped 2040 and reached at 10010
        // waits 30 ms.
        const int64_t waitMs = m_baseWallMs + (ptsMs - m_basePtsMs) - Interrupt::nowMs();
        const int64_t maxBufferMs = int64_t(m_settings.maxBufferSec * 1000);
        // Outside the limit on either side, the clock restarts at this picture and it is shown at
        // once. Slightly late pictures are shown without a wait, and so is the run's first; a stop
        // during the sleep gives the picture up.
        if (waitMs > maxBufferMs || waitMs < -maxBufferMs)
            rebase(ptsMs);
        else if (waitMs > 0 && m_pictures > 0 && !m_shared.interrupt.sleepFor(waitMs))
            return;
        m_sws = sws_getCachedContext(m_sws, frame->width, frame->height,
            AVPixelFormat(frame->format), frame->width, frame->height, AV_PIX_FMT_RGB32,
            SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_sws)
            return;
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        uint8_t *dst[4] = { image.bits(), nullptr, nullptr, nullptr };
        const int dstStride[4] = { int(image.bytesPerLine()), 0, 0, 0 };
        sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        m_shared.pictures.push(std::move(image));
        ++m_shared.videoFrames;
        // m_pictures counts per run, so a reload reports its first picture again. The push comes
        // before both posts, so the picture has been queued by the time a handler runs.
        if (m_pictures++ == 0)
            m_post([](StreamPlayer::Events &e) {
                if (e.firstVideoFrame)
                    e.firstVideoFrame();
            });
        m_post([](StreamPlayer::Events &e) {
            if (e.pictureReady)
                e.pictureReady();
        });
    }

    void playSound(AVFrame *frame, int64_t ptsMs)
    {
        ++m_shared.audioFrames;
        if (m_baseWallMs < 0)
            rebase(ptsMs);
        if (m_output.hasDevice()) {
            writeSound(frame);
            rebase(ptsMs); // the device's pace is the clock
            return;
        }
        // No device: the sound is dropped at the pace it would have played.
        const int64_t waitMs = m_baseWallMs + (ptsMs - m_basePtsMs) - Interrupt::nowMs();
        // Sleeping here also holds up reading, since one thread does both; a gap above 300 ms
        // either way restarts the clock instead.
        if (waitMs > kAudioResyncMs || waitMs < -kAudioResyncMs)
            rebase(ptsMs);
        else if (waitMs > 0)
            m_shared.interrupt.sleepFor(waitMs);
    }

    void writeSound(AVFrame *frame)
    {
        // Built from the first frame's format and kept for the run. A failed set-up is freed, so
        // the next frame tries again.
        if (!m_swr) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_S16, AudioOutput::kRate,
                    &frame->ch_layout, AVSampleFormat(frame->format), frame->sample_rate, 0,
                    nullptr)
                    < 0
                || swr_init(m_swr) < 0) {
                swr_free(&m_swr);
                return;
            }
        }
        const int capacity = swr_get_out_samples(m_swr, frame->nb_samples);
        m_pcm.resize(size_t(std::max(capacity, 0)) * AudioOutput::kChannels);
        uint8_t *out[1] = { reinterpret_cast<uint8_t *>(m_pcm.data()) };
        const int n = swr_convert(m_swr, out, capacity,
            const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        if (n <= 0)
            return;
        // Clamping keeps loud samples from wrapping: 30000 at volume 1.5 gives 45000 and is stored
        // as 32767.
        if (m_settings.volume != 1.0f)
            for (int i = 0; i < n * AudioOutput::kChannels; ++i)
                m_pcm[size_t(i)] = int16_t(
                    std::clamp(m_pcm[size_t(i)] * m_settings.volume, -32768.0f, 32767.0f));
        m_output.write(m_pcm.data(), n);
    }

    StreamPlayer::Shared &m_shared;
    const QString m_url;
    const PlayerSettings m_settings;
    const Post m_post;
    AVFormatContext *m_fmt = nullptr;
    bool m_lazy = false;
    std::vector<CodecPtr> m_decoders;
    SwsContext *m_sws = nullptr;
    SwrContext *m_swr = nullptr;
    AudioOutput m_output;
    std::vector<int16_t> m_pcm;
    int64_t m_baseWallMs = -1;
    int64_t m_basePtsMs = 0;
    int64_t m_pictures = 0;
    std::atomic<int64_t> m_lastDataMs { 0 };
    bool m_stallReported = false;
};

} // namespace

StreamPlayer::StreamPlayer(PlayerSettings settings)
    : m_settings(settings)
    , m_shared(std::make_shared<Shared>())
    , m_self(std::make_shared<StreamPlayer *>(this))
{
}

StreamPlayer::~StreamPlayer()
{
    stop();
}

void StreamPlayer::play(const QString &url)
{
    stop();
    // Cleared after the stop, since a running thread could still push a picture of the old stream.
    m_picture = QImage();
    m_shared->pictures.clear();
    start(url);
}

void StreamPlayer::reload(const QString &url)
{
    stop();
    start(url);
}

// Needs the old thread joined: assigning to a joinable std::thread terminates the process, and
// clearing the stop flag would let the old run go on.
void StreamPlayer::start(const QString &url)
{
    const int generation = ++m_generation;
    std::weak_ptr<StreamPlayer *> self = m_self;
    // Called on the player thread, but self is locked only on the main thread; once the player is
    // destroyed the lock fails and the event is dropped.
    Post post = [self, generation](std::function<void(Events &)> call) {
        postToMain([self, generation, call = std::move(call)] {
            if (auto alive = self.lock())
                (*alive)->deliver(generation, call);
        });
    };
    m_shared->interrupt.stop = false;
    m_thread = std::thread([shared = m_shared, url, settings = m_settings, post = std::move(post)] {
        PlayerRun(*shared, url, settings, post).run();
    });
}

// A run that ended by itself stays joinable until here, so isRunning remains true until then.
void StreamPlayer::stop()
{
    ++m_generation; // events still in flight belong to the old run
    if (!m_thread.joinable())
        return;
    m_shared->interrupt.stop = true;
    m_thread.join();
}

void StreamPlayer::deliver(int generation, std::function<void(Events &)> call)
{
    if (generation != m_generation)
        return;
    Events events = m_events; // a handler may destroy this player
    call(events);
}

// Takes the newest queued picture and drops older ones; with none queued the last picture is
// returned again, or a null image before the first.
QImage StreamPlayer::currentPicture()
{
    if (auto picture = m_shared->pictures.popLatest())
        m_picture = std::move(*picture);
    return m_picture;
}

StreamPlayer::Stats StreamPlayer::stats() const
{
    return { m_shared->audioFrames.load(), m_shared->videoFrames.load(),
        m_shared->bytesRead.load() };
}

QString StreamPlayer::version()
{
    return QString::fromLatin1(av_version_info());
}

} // namespace media
