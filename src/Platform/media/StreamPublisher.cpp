/*
 * Turns camera pictures and captured sound into an on-screen preview and an FLV stream. The
 * preview thread filters a picture, queues it for the send thread while a stream is connected,
 * then queues it for display. The send thread runs one SendRun, which checks the address, opens
 * the encoders, connects and then loops over pictures and sound until it is stopped or fails. The
 * threads meet in Shared, which they keep alive through a shared_ptr. Stopping means raising a
 * flag, waking the queue and joining, in that order, and generation numbers discard events posted
 * by a run that has ended.
 */
#include "StreamPublisher.h"

#include "FfmpegLog.h"
#include "Interrupt.h"
#include "MainThread.h"
#include "PictureConvert.h"
#include "UrlPolicy.h"

#include <QUrl>

#include "FfmpegLibraries.h"

#include <arpa/inet.h>
#include <libyuv.h>
#include <netdb.h>

#include <mutex>

namespace media
{

namespace
{
constexpr int kNoInputMs = 5000;
constexpr int64_t kAdaptEveryMs = 2000;
// Armed once before the connection is opened, so the connect and the FLV header share this one
// limit.
constexpr int kConnectTimeoutMs = 5000;
// Armed again before each packet, so it limits a single stalled write and not the stream's length.
constexpr int kWriteTimeoutMs = 10000;
} // namespace

// The publisher and the thread lambdas each hold a shared_ptr to this; SendRun keeps a plain
// reference, valid because the lambda that runs it owns such a pointer.
struct StreamPublisher::Shared {
    // Separate from the send interrupt, so that a stream can stop while the preview goes on.
    Interrupt previewStop;
    Interrupt send;
    // Guards filter: setBeautyLevel changes the level from the caller's thread while the preview
    // thread may be applying it.
    std::mutex filterMutex;
    BeautyFilter filter { 4 };
    std::atomic<bool> filterOn { true };
    FrameQueue<QImage> preview { 2 };
    FrameQueue<I420Frame> toSend { 3 };
    // Opens the way from the preview thread into toSend. It is set after the connection stands, so
    // pictures taken while connecting are not queued.
    std::atomic<bool> streaming { false };
    // Written by the send thread, both at the start and when adapting, and read by
    // currentVideoKbps from outside, hence atomic.
    std::atomic<int> videoKbps { 0 };
};

namespace
{

using Call = std::function<void(StreamPublisher::Events &)>;
using PublisherPost = std::function<void(Call)>;
using State = StreamPublisher::State;

// One stream of the "send" thread, from connecting to stopped or failed.
class SendRun
{
public:
    // The settings are copied, so a later setSettings affects the next stream and not the one in
    // progress.
    SendRun(StreamPublisher::Shared &shared, AudioSource &audio, QString url,
        PublishSettings settings, PublisherPost post)
        : m_shared(shared)
        , m_audio(audio)
        , m_url(std::move(url))
        , m_settings(settings)
        , m_post(std::move(post))
    {
    }
    ~SendRun()
    {
        // m_out is null if the run failed before openOutput. The trailer needs a written header
        // and is skipped after a stop request, because it would have to go over a connection that
        // is being interrupted. The I/O context is closed first, since its pointer lives inside
        // m_out.
        if (m_out) {
            if (m_headerWritten && !stopped())
                av_write_trailer(m_out);
            avio_closep(&m_out->pb);
            avformat_free_context(m_out);
        }
        av_buffer_unref(&m_hwFrames);
        av_buffer_unref(&m_hwDevice);
        av_packet_free(&m_pkt);
    }

    void run()
    {
        // The sink captures this, so it is removed again at the end of run, before the object goes
        // away. Besides logging, it keeps the last server error line, which openOutput needs to
        // choose an error code.
        FfmpegLog::setThreadSink([this](const QString &line) {
            if (line.contains(QLatin1String("Server error")))
                m_serverError = line;
            log(line);
        });
        state(State::Connecting);
        log(QStringLiteral("publish %1").arg(UrlPolicy::forLog(m_url)));
        m_pkt = av_packet_alloc();
        const int code = connectAndStream();
        // A requested stop is not reported as an error, even if it made a call fail; stopStream
        // sets the Idle state itself.
        if (code != 0 && !stopped()) {
            log(QStringLiteral("publish error %1").arg(code));
            state(State::Error, code);
        }
        FfmpegLog::setThreadSink({});
    }

private:
    bool stopped() const { return m_shared.send.stop.load(); }
    void log(const QString &line)
    {
        m_post([line](StreamPublisher::Events &e) {
            if (e.log)
                e.log(line);
        });
    }
    void state(State s, int code = 0)
    {
        // State and code are captured by value because the call runs later on the main thread,
        // possibly after this object is gone.
        m_post([s, code](StreamPublisher::Events &e) {
            if (e.stateChanged)
                e.stateChanged(s, code);
        });
    }

    // Returns 0 after a stop and an ErrorCode otherwise. The encoders open before the connection
    // because the FLV header is built from their parameters, and a missing codec is then found
    // without contacting the server.
    int connectAndStream()
    {
        if (!UrlPolicy::allowsPublish(m_url))
            return StreamPublisher::BadParams;
        const QString host = QUrl(m_url).host();
        // Serves as scratch space for both address families: its 16 bytes also hold the 4 of an
        // IPv4 address.
        in6_addr literal {};
        const QByteArray hostBytes = host.toUtf8();
        if (inet_pton(AF_INET, hostBytes.constData(), &literal) != 1
            && inet_pton(AF_INET6, hostBytes.constData(), &literal) != 1) {
            // The lookup result is thrown away; the lookup is made to tell an unknown host from a
            // failed connection. Literal addresses skip it.
            addrinfo *found = nullptr;
            if (getaddrinfo(host.toUtf8().constData(), nullptr, nullptr, &found) != 0)
                return StreamPublisher::NonExistDomain;
            freeaddrinfo(found);
        }
        if (!openVideoEncoder() || !openAudioEncoder())
            return StreamPublisher::CodecNotSupported;
        if (const int code = openOutput())
            return code;
        // openOutput also returns 0 when a stop cut it short, so success has to be told apart
        // here.
        if (stopped())
            return 0;
        m_shared.streaming = true;
        // Drops the sound gathered while connecting, so that the first chunk sent lies close to
        // the stream's time zero.
        m_audio.chunks().clear();
        state(State::Connected);
        return stream();
    }

    // On failure this may leave m_hwDevice and m_hwFrames set; openVideoEncoder releases them
    // before it falls back.
    bool openHardware()
    {
        const AVCodec *codec = avcodec_find_encoder_by_name("h264_vaapi");
        if (!codec
            || av_hwdevice_ctx_create(&m_hwDevice, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) < 0)
            return false;
        m_hwFrames = av_hwframe_ctx_alloc(m_hwDevice);
        auto *frames = reinterpret_cast<AVHWFramesContext *>(m_hwFrames->data);
        frames->format = AV_PIX_FMT_VAAPI;
        frames->sw_format = AV_PIX_FMT_NV12;
        frames->width = m_settings.width;
        frames->height = m_settings.height;
        // Surfaces are allocated up front: sendVideo takes one per picture and uploads NV12 data
        // into it.
        frames->initial_pool_size = 8;
        if (av_hwframe_ctx_init(m_hwFrames) < 0)
            return false;
        CodecPtr enc(avcodec_alloc_context3(codec));
        configureVideo(enc.get());
        enc->pix_fmt = AV_PIX_FMT_VAAPI;
        // The encoder gets a reference of its own; m_hwFrames stays with this object for the
        // uploads in sendVideo.
        enc->hw_frames_ctx = av_buffer_ref(m_hwFrames);
        if (avcodec_open2(enc.get(), codec, nullptr) < 0)
            return false;
        m_video = std::move(enc);
        return true;
    }

    // Reads the bit rate from Shared, so videoKbps must be set before this is called.
    void configureVideo(AVCodecContext *enc) const
    {
        enc->width = m_settings.width;
        enc->height = m_settings.height;
        // Timestamps given to the video encoder are therefore plain milliseconds.
        enc->time_base = { 1, 1000 };
        enc->framerate = { m_settings.fps, 1 };
        // Rounded to whole pictures and at least 1: 15 fps with 0.5 s gives 7.5 + 0.5, so 8; 15
        // fps with 5 s gives 75.
        enc->gop_size = std::max(1, int(m_settings.fps * m_settings.keyFrameIntervalSec + 0.5));
        enc->keyint_min = enc->gop_size;
        // Without B-frames packets leave in display order, so the encoder need not hold pictures
        // back to reorder them.
        enc->max_b_frames = 0;
        enc->bit_rate = int64_t(m_shared.videoKbps) * 1000;
        enc->rc_max_rate = enc->bit_rate;
        // The buffer holds one second at the target rate: 800 kbps gives 800000 bits.
        enc->rc_buffer_size = int(enc->bit_rate);
        // FLV carries the codec configuration once, ahead of the media, so the encoder must put it
        // in extradata, from where openOutput copies it into the stream.
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }

    bool openVideoEncoder()
    {
        m_shared.videoKbps = m_settings.videoKbps;
        // Auto and Hardware behave alike: both try VAAPI first and both fall back to x264.
        if (m_settings.encoder != PublishSettings::Encoder::Software) {
            if (openHardware()) {
                log(QStringLiteral("video encoder h264_vaapi"));
                return true;
            }
            // Clearing m_hwFrames matters beyond freeing it, because sendVideo chooses between
            // surface upload and plain memory by whether it is null.
            av_buffer_unref(&m_hwFrames);
            av_buffer_unref(&m_hwDevice);
            log(QStringLiteral("no working VAAPI device; video encoder x264"));
        }
        const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            return false;
        CodecPtr enc(avcodec_alloc_context3(codec));
        configureVideo(enc.get());
        enc->pix_fmt = AV_PIX_FMT_YUV420P;
        enc->thread_count = 2;
        av_opt_set(enc->priv_data, "preset", "veryfast", 0);
        av_opt_set(enc->priv_data, "tune", "zerolatency", 0);
        // Scene changes would otherwise insert key frames of their own and disturb the regular
        // interval.
        av_opt_set(enc->priv_data, "x264-params", "scenecut=0", 0);
        if (avcodec_open2(enc.get(), codec, nullptr) < 0)
            return false;
        m_video = std::move(enc);
        return true;
    }

    bool openAudioEncoder()
    {
        const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return false;
        CodecPtr enc(avcodec_alloc_context3(codec));
        enc->sample_rate = AudioSource::kRate;
        enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        enc->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        enc->bit_rate = int64_t(m_settings.audioKbps) * 1000;
        // One tick is one sample per channel, which lets sendAudio advance the timestamp by the
        // frame size.
        enc->time_base = { 1, AudioSource::kRate };
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(enc.get(), codec, nullptr) < 0)
            return false;
        m_audioEnc = std::move(enc);
        return true;
    }

    int openOutput()
    {
        if (avformat_alloc_output_context2(&m_out, nullptr, "flv", nullptr) < 0)
            return StreamPublisher::InternalError;
        // FFmpeg polls this during blocking network calls; it is how a stop request or an expired
        // deadline gets it to return.
        m_out->interrupt_callback = { &Interrupt::callback, &m_shared.send };
        m_videoStream = avformat_new_stream(m_out, nullptr);
        avcodec_parameters_from_context(m_videoStream->codecpar, m_video.get());
        // A wish, not a promise: writing the header may replace the stream's time base, which is
        // why write() rescales each packet.
        m_videoStream->time_base = m_video->time_base;
        m_videoStream->avg_frame_rate = m_video->framerate;
        m_audioStream = avformat_new_stream(m_out, nullptr);
        avcodec_parameters_from_context(m_audioStream->codecpar, m_audioEnc.get());
        m_audioStream->time_base = m_audioEnc->time_base;

        AVDictionary *opts = nullptr;
        av_dict_set(&opts, "protocol_whitelist", UrlPolicy::publishWhitelist(), 0);
        m_shared.send.armDeadline(kConnectTimeoutMs);
        int rc = avio_open2(&m_out->pb, m_url.toUtf8().constData(), AVIO_FLAG_WRITE,
            &m_out->interrupt_callback, &opts);
        av_dict_free(&opts);
        if (rc >= 0) {
            rc = avformat_write_header(m_out, nullptr);
            m_headerWritten = rc >= 0;
        }
        // A failure caused by a stop counts as no error; the caller checks stopped() again.
        if (rc >= 0 || stopped())
            return 0;
        log(QStringLiteral("connect failed: %1").arg(FfmpegLog::errorText(rc)));
        // The server's own words come before the socket code, since a refusal such as a name
        // already in use does not show in rc.
        if (!m_serverError.isEmpty())
            return m_serverError.contains(QLatin1String("BadName"))
                ? StreamPublisher::AlreadyExistStreamName
                : StreamPublisher::InternalError;
        // AVERROR_EXIT comes from the interrupt callback. Stops have returned above, so here it
        // means that the connect deadline passed.
        if (rc == AVERROR(ECONNREFUSED) || rc == AVERROR(ETIMEDOUT) || rc == AVERROR(EHOSTUNREACH)
            || rc == AVERROR(ENETUNREACH) || rc == AVERROR_EXIT)
            return StreamPublisher::ConnectFailed;
        return StreamPublisher::InternalError; // the server took the connection and then refused
                                               // the stream
    }

    // Sends on whatever packets the encoder has ready. Running out of packets is the normal end
    // and returns true; false means that a write failed.
    bool write(AVCodecContext *enc, AVStream *st)
    {
        while (avcodec_receive_packet(enc, m_pkt) >= 0) {
            // Restarts the interval from the key frame that really came out, including one the
            // encoder chose itself. This must precede the rescaling, while pts is still in
            // milliseconds.
            if (enc == m_video.get() && (m_pkt->flags & AV_PKT_FLAG_KEY))
                m_nextKeyPts = m_pkt->pts + keyIntervalMs();
            av_packet_rescale_ts(m_pkt, enc->time_base, st->time_base);
            m_pkt->stream_index = st->index;
            if (!keepAfterFirstPacket(st))
                continue;
            // Read now because av_packet_unref resets the packet's size.
            const int size = m_pkt->size;
            const int64_t before = Interrupt::nowMs();
            m_shared.send.armDeadline(kWriteTimeoutMs);
            const int rc = av_write_frame(m_out, m_pkt);
            av_packet_unref(m_pkt);
            // Time spent inside the write shows how hard the network pushes back; adapt() divides
            // the bytes sent by it.
            m_blockedMs += Interrupt::nowMs() - before;
            if (rc < 0)
                return false;
            m_bytes += size;
        }
        return true;
    }

    // FLV refuses a packet older than the first one written, which may be of
    // the other stream: at the start, older sound is dropped and older
    // pictures (the first key frame) move up to it.
    bool keepAfterFirstPacket(const AVStream *st)
    {
        // Example: if the first packet had dts 100 ms, sound at 80 ms is dropped, while a picture
        // at 80 ms gets dts 100 and pts 100.
        constexpr AVRational kMs { 1, 1000 };
        const int64_t dtsMs = av_rescale_q(m_pkt->dts, st->time_base, kMs);
        if (m_firstDtsMs == AV_NOPTS_VALUE)
            m_firstDtsMs = dtsMs;
        if (dtsMs >= m_firstDtsMs)
            return true;
        if (st == m_audioStream) {
            av_packet_unref(m_pkt);
            return false;
        }
        m_pkt->dts = av_rescale_q(m_firstDtsMs, kMs, st->time_base);
        m_pkt->pts = std::max(m_pkt->pts, m_pkt->dts);
        return true;
    }

    int64_t keyIntervalMs() const
    {
        return std::max<int64_t>(1, int64_t(m_settings.keyFrameIntervalSec * 1000));
    }

    bool sendVideo(const I420Frame &captured)
    {
        // Must live until the end of the function: in the software path f points straight into its
        // planes and owns no memory.
        I420Frame frame = scaled(captured, m_settings.width, m_settings.height);
        AVFrame *f = av_frame_alloc();
        int64_t pts = captured.captureMs - m_startMs;
        // The encoder needs rising timestamps. After 500, a picture computed at 498 gets 501; a
        // first picture captured 20 ms before the start gets 0 instead of -20.
        pts = std::max(pts, m_lastVideoPts + 1);
        m_lastVideoPts = pts;
        bool ok = true;
        if (m_hwFrames) {
            AVFrame *sw = av_frame_alloc();
            sw->format = AV_PIX_FMT_NV12;
            sw->width = frame.width;
            sw->height = frame.height;
            av_frame_get_buffer(sw, 0);
            libyuv::I420ToNV12(frame.y(), frame.strideY(), frame.u(), frame.strideUV(), frame.v(),
                frame.strideUV(), sw->data[0], sw->linesize[0], sw->data[1], sw->linesize[1],
                frame.width, frame.height);
            // Takes a surface from the pool and copies the picture up to it; if either step fails,
            // nothing is encoded and the caller sees false.
            ok = av_hwframe_get_buffer(m_hwFrames, f, 0) >= 0
                && av_hwframe_transfer_data(f, sw, 0) >= 0;
            av_frame_free(&sw);
        } else {
            f->format = AV_PIX_FMT_YUV420P;
            f->width = frame.width;
            f->height = frame.height;
            f->data[0] = frame.y();
            f->data[1] = frame.u();
            f->data[2] = frame.v();
            f->linesize[0] = frame.strideY();
            f->linesize[1] = f->linesize[2] = frame.strideUV();
        }
        f->pts = pts;
        // Key frames keep their interval in time: the encoder counts pictures,
        // and pictures dropped under load would stretch it.
        if (pts >= m_nextKeyPts) {
            f->pict_type = AV_PICTURE_TYPE_I;
            // Set at once, not just when the packet appears, so that the following picture is not
            // forced too if the encoder delays its output. With a 5 s interval, a key at 5000 puts
            // the next at 10000.
            m_nextKeyPts = pts + keyIntervalMs();
        }
        ok = ok && avcodec_send_frame(m_video.get(), f) >= 0 && write(m_video.get(), m_videoStream);
        av_frame_free(&f);
        return ok;
    }

    // Regroups chunks of arbitrary length into frames of the size the encoder demands. Returns
    // false when encoding or writing fails.
    bool sendAudio()
    {
        // Only the first chunk's capture time sets the clock; from then on the timestamp follows
        // the count of samples encoded.
        while (auto chunk = m_audio.chunks().tryPop()) {
            // The encoder's first packet comes out its priming delay earlier than
            // its input; before zero, FLV refuses it once a picture went out.
            if (m_audioPts < 0)
                m_audioPts = std::max<int64_t>(m_audioEnc->initial_padding,
                    (chunk->captureMs - m_startMs) * AudioSource::kRate / 1000);
            m_pcm.insert(m_pcm.end(), chunk->samples.begin(), chunk->samples.end());
        }
        const int frameSize = m_audioEnc->frame_size > 0 ? m_audioEnc->frame_size : 1024;
        size_t used = 0;
        // Samples are interleaved stereo, hence the factor 2. With 3000 values and a frame size of
        // 1024, one frame takes 2048 and 952 wait for the next call.
        while (m_pcm.size() - used >= size_t(frameSize) * 2) {
            AVFrame *f = av_frame_alloc();
            f->format = AV_SAMPLE_FMT_FLTP;
            f->nb_samples = frameSize;
            f->sample_rate = AudioSource::kRate;
            av_channel_layout_copy(&f->ch_layout, &m_audioEnc->ch_layout);
            av_frame_get_buffer(f, 0);
            auto *left = reinterpret_cast<float *>(f->data[0]);
            auto *right = reinterpret_cast<float *>(f->data[1]);
            for (int i = 0; i < frameSize; ++i) {
                // Maps 16-bit samples to the encoder's planar floats: -32768 becomes -1.0 and
                // 16384 becomes 0.5.
                left[i] = m_pcm[used + size_t(i) * 2] / 32768.0f;
                right[i] = m_pcm[used + size_t(i) * 2 + 1] / 32768.0f;
            }
            used += size_t(frameSize) * 2;
            f->pts = m_audioPts;
            m_audioPts += frameSize;
            const bool ok = avcodec_send_frame(m_audioEnc.get(), f) >= 0
                && write(m_audioEnc.get(), m_audioStream);
            av_frame_free(&f);
            if (!ok)
                return false;
        }
        // Removes the consumed samples in one go after the loop, which avoids shifting the vector
        // for each frame.
        m_pcm.erase(m_pcm.begin(), m_pcm.begin() + ptrdiff_t(used));
        return true;
    }

    int stream()
    {
        // Time zero for both picture and sound timestamps, which keeps them in step.
        m_startMs = Interrupt::nowMs();
        int64_t lastFrameMs = m_startMs;
        int64_t lastAdaptMs = m_startMs;
        int backlogMs = 0;
        while (!stopped()) {
            // The short wait lets sound go out and a stop be noticed even when no pictures arrive.
            if (auto frame = m_shared.toSend.waitPop(50)) {
                lastFrameMs = Interrupt::nowMs();
                // The picture's age on leaving the queue; it grows when encoding or writing falls
                // behind the camera.
                backlogMs = int(lastFrameMs - frame->captureMs);
                // A stop interrupts the write and makes it fail, so the flag decides whether this
                // was a broken connection or a normal end.
                if (!sendVideo(*frame))
                    return stopped() ? 0 : int(StreamPublisher::ConnectionBreak);
            } else if (Interrupt::nowMs() - lastFrameMs > kNoInputMs) {
                return StreamPublisher::NoInputSample;
            }
            if (!sendAudio())
                return stopped() ? 0 : int(StreamPublisher::ConnectionBreak);
            const int64_t now = Interrupt::nowMs();
            if (m_settings.adaptive && now - lastAdaptMs >= kAdaptEveryMs) {
                adapt(backlogMs);
                lastAdaptMs = now;
            }
        }
        return 0;
    }

    void adapt(int backlogMs)
    {
        // Bits per millisecond equal kbit/s: 100000 bytes in 400 ms give 2000. If no write took
        // measurable time, a huge value stands for no observed limit.
        const int throughputKbps = m_blockedMs > 0 ? int(m_bytes * 8 / m_blockedMs) : 1 << 30;
        const AdaptationResult r = adaptBitrate({ .currentKbps = m_shared.videoKbps,
            .minKbps = m_settings.minVideoKbps,
            .maxKbps = m_settings.maxVideoKbps,
            .backlogMs = backlogMs,
            .throughputKbps = throughputKbps });
        // Starts a new measuring window, so each decision rests on the traffic since the previous
        // one.
        m_bytes = 0;
        m_blockedMs = 0;
        if (r.kbps != m_shared.videoKbps) {
            m_shared.videoKbps = r.kbps;
            // Changes the open encoder without restarting it. The three values move together, as
            // in configureVideo, so the buffer stays at one second.
            m_video->bit_rate = int64_t(r.kbps) * 1000;
            m_video->rc_max_rate = m_video->bit_rate;
            m_video->rc_buffer_size = int(m_video->bit_rate);
        }
        if (r.event != NetEvent::None)
            m_post([event = r.event](StreamPublisher::Events &e) {
                if (e.netEvent)
                    e.netEvent(event);
            });
    }

    StreamPublisher::Shared &m_shared;
    AudioSource &m_audio;
    const QString m_url;
    const PublishSettings m_settings;
    const PublisherPost m_post;
    CodecPtr m_video;
    CodecPtr m_audioEnc;
    AVBufferRef *m_hwDevice = nullptr;
    AVBufferRef *m_hwFrames = nullptr;
    AVFormatContext *m_out = nullptr;
    AVStream *m_videoStream = nullptr;
    AVStream *m_audioStream = nullptr;
    AVPacket *m_pkt = nullptr;
    bool m_headerWritten = false;
    // Filled by the log sink; empty as long as FFmpeg has logged no server error in this run.
    QString m_serverError;
    int64_t m_startMs = 0;
    // One below zero, so that the first picture may have timestamp 0.
    int64_t m_lastVideoPts = -1;
    // Zero makes the first picture a forced key frame, since its timestamp is at least 0.
    int64_t m_nextKeyPts = 0;
    int64_t m_firstDtsMs = AV_NOPTS_VALUE;
    // Negative until the first chunk of sound arrives.
    int64_t m_audioPts = -1;
    // Interleaved samples that do not yet fill an encoder frame.
    std::vector<int16_t> m_pcm;
    int64_t m_bytes = 0;
    int64_t m_blockedMs = 0;
};

} // namespace

StreamPublisher::StreamPublisher()
    : m_video(std::make_unique<VideoSource>())
    , m_shared(std::make_shared<Shared>())
    , m_self(std::make_shared<StreamPublisher *>(this))
{
}

StreamPublisher::~StreamPublisher()
{
    // The stream goes first because the preview thread feeds it; both joins must finish before the
    // sources they use are destroyed.
    stopStream();
    stopPreview();
}

// Builds the function a thread uses to report events. The generation is fixed at creation, and the
// call itself is carried out on the main thread.
std::function<void(std::function<void(StreamPublisher::Events &)>)> StreamPublisher::poster(
    int generation)
{
    std::weak_ptr<StreamPublisher *> self = m_self;
    return [self, generation](Call call) {
        postToMain([self, generation, call = std::move(call)] {
            if (auto alive = self.lock())
                (*alive)->deliver(generation, call);
        });
    };
}

void StreamPublisher::deliver(int generation, const std::function<void(Events &)> &call)
{
    // Stream runs carry positive numbers and preview runs negative ones, so one check serves both.
    // With stream run 3 and preview run 2, the tags are 3 and -2; stopping the stream makes its
    // counter 4, so 3 is dropped and -2 still passes.
    if (generation != m_sendGeneration && generation != -m_previewGeneration)
        return;
    Events events = m_events; // a handler may destroy this publisher
    // Wraps the user's handler so that m_state is updated even without one, and before it runs:
    // state() called inside the handler gives the new value. Nothing touches the publisher after
    // the handler returns.
    events.stateChanged = [this, user = m_events.stateChanged](State s, int code) {
        m_state = s;
        if (user)
            user(s, code);
    };
    call(events);
}

void StreamPublisher::setBeautyLevel(int level)
{
    std::lock_guard lock(m_shared->filterMutex);
    m_shared->filter.setLevel(level);
}

void StreamPublisher::setFilterEnabled(bool enabled)
{
    m_shared->filterOn = enabled;
}

void StreamPublisher::startPreview()
{
    if (isPreviewing())
        return;
    m_video->start();
    const int generation = ++m_previewGeneration;
    m_shared->previewStop.stop = false;
    // The thread holds a raw pointer to the video source, so m_video may be replaced or destroyed
    // only after stopPreview has joined it.
    m_preview = std::thread([shared = m_shared, video = m_video.get(), post = poster(-generation)] {
        while (!shared->previewStop.stop) {
            auto frame = video->frames().waitPop(100);
            if (!frame)
                continue;
            if (shared->filterOn) {
                // Held just for the filter step, so a level change does not wait for the queueing
                // and conversion below.
                std::lock_guard lock(shared->filterMutex);
                shared->filter.apply(*frame);
            }
            if (shared->streaming)
                shared->toSend.push(*frame);
            // Queued before the event is posted, so a previewReady handler can fetch it through
            // previewPicture.
            shared->preview.push(toImage(*frame));
            post([](Events &e) {
                if (e.previewReady)
                    e.previewReady();
            });
        }
    });
}

void StreamPublisher::stopPreview()
{
    // Raised first, so events already posted by this run are dropped even if they are delivered
    // after the join.
    ++m_previewGeneration;
    if (!m_preview.joinable())
        return;
    m_shared->previewStop.stop = true;
    // Ends a wait for the next frame at once instead of after its 100 ms timeout.
    m_video->frames().wake();
    m_preview.join();
    m_video->stop();
}

// Returns the newest queued picture, or the previous one again if none has arrived; before the
// first picture the image is null.
QImage StreamPublisher::previewPicture()
{
    if (auto picture = m_shared->preview.popLatest())
        m_picture = std::move(*picture);
    return m_picture;
}

void StreamPublisher::startStream(const QString &url)
{
    stopStream();
    if (m_video->fps() != m_settings.fps) {
        // The camera runs at the stream's rate, so the key-frame interval holds in seconds.
        const bool previewing = isPreviewing();
        // Must come before the replacement, as the preview thread uses the old source. References
        // obtained from video() do not survive this either.
        stopPreview();
        m_video = std::make_unique<VideoSource>(1280, 720, m_settings.fps);
        if (previewing)
            startPreview();
    }
    // Does nothing if the preview already runs. A preview started here keeps running after
    // stopStream.
    startPreview(); // the stream is fed by the preview's filtered frames
    m_audio.start();
    const int generation = ++m_sendGeneration;
    m_shared->send.stop = false;
    // Removes pictures left over from an earlier stream, whose capture times lie before the new
    // start.
    m_shared->toSend.clear();
    m_send = std::thread(
        [shared = m_shared, audio = &m_audio, url, settings = m_settings,
            post = poster(generation)] { SendRun(*shared, *audio, url, settings, post).run(); });
}

void StreamPublisher::stopStream()
{
    ++m_sendGeneration;
    if (!m_send.joinable())
        return;
    // Closes the feed first, then interrupts network calls and wakes the queue wait, so that the
    // join is not held up. The sound source stops last because the send thread reads from it.
    m_shared->streaming = false;
    m_shared->send.stop = true;
    m_shared->toSend.wake();
    m_send.join();
    m_audio.stop();
    // Set directly, since the raised generation keeps the ended run from reporting further states.
    m_state = State::Idle;
}

// Zero before the first stream; after a stop it keeps the last rate used.
int StreamPublisher::currentVideoKbps() const
{
    return m_shared->videoKbps;
}

QString StreamPublisher::version()
{
    return QStringLiteral("lq-media %1").arg(QString::fromLatin1(av_version_info()));
}

} // namespace media
