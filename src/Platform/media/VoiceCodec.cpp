/*
 * Encodes 16 kHz mono samples to Speex packets in an Ogg file and decodes such a file back, both
 * through FFmpeg. On the writing side open builds encoder, muxer and file, write cuts the input
 * into encoder frames, encode passes one frame in and drain moves finished packets to the muxer. A
 * failure in encode or drain sets a flag in the shared State that stops further encoding and makes
 * finish answer false. finish has to be called to flush the encoder and write the trailer;
 * destroying an open writer only releases its resources.
 */
#include "VoiceCodec.h"

#include "FfmpegLibraries.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace media
{

namespace
{

// Freeing an output context does not close its file, so pb is closed first. It is still null when
// open gave up before avio_open2.
struct FormatOutDeleter {
    void operator()(AVFormatContext *f) const
    {
        if (f->pb)
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
// avformat_close_input closes the file and frees the context; it nulls only the local copy of the
// pointer.
struct FormatInDeleter {
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

// The layout macro is an initializer, so it needs a named variable whose address can be passed.
void setMono(AVChannelLayout &layout)
{
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&layout, &mono);
}

// Clamping before scaling keeps the result inside int16_t: 1.5 gives 32767, 0.5 gives 16384 and -1
// gives -32767.
int16_t toSample(float v)
{
    return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

// The stream belongs to format and is not freed separately. pts counts the samples sent so far, in
// units of 1 / kVoiceRate. After a successful write, pending holds less than one encoder frame.
struct OggSpeexWriter::State {
    std::unique_ptr<AVFormatContext, FormatOutDeleter> format;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec;
    std::unique_ptr<AVPacket, PacketDeleter> packet;
    AVStream *stream = nullptr;
    std::vector<int16_t> pending;
    int64_t pts = 0;
    bool failed = false;
};

OggSpeexWriter::OggSpeexWriter() = default;

OggSpeexWriter::~OggSpeexWriter() = default;

bool OggSpeexWriter::isOpen() const
{
    return m_state != nullptr;
}

// Everything is built in a local State, so an early return frees it and leaves m_state untouched.
// A failure after avio_open2 can leave a file on disk, which the caller removes.
bool OggSpeexWriter::open(const QString &path)
{
    auto s = std::make_unique<State>();
    const AVCodec *codec = avcodec_find_encoder_by_name("libspeex");
    if (!codec)
        return false;
    s->codec.reset(avcodec_alloc_context3(codec));
    AVCodecContext *c = s->codec.get();
    c->sample_rate = kVoiceRate; // 16 kHz: the wideband mode
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    setMono(c->ch_layout);
    c->time_base = { 1, kVoiceRate };
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext *f = nullptr;
    if (avformat_alloc_output_context2(&f, nullptr, "ogg", file.constData()) < 0 || !f)
        return false;
    s->format.reset(f);
    // The flag has to be set before avcodec_open2, because the encoder prepares its stream headers
    // while opening.
    if (f->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // write relies on a fixed positive frame size; with 0 its loop would never end.
    if (avcodec_open2(c, codec, nullptr) < 0 || c->frame_size <= 0)
        return false;
    s->stream = avformat_new_stream(f, nullptr);
    if (!s->stream || avcodec_parameters_from_context(s->stream->codecpar, c) < 0)
        return false;
    // This is only a request: avformat_write_header may pick another time base, which is why drain
    // rescales the timestamps.
    s->stream->time_base = c->time_base;
    if (avio_open2(&f->pb, file.constData(), AVIO_FLAG_WRITE, nullptr, nullptr) < 0)
        return false;
    if (avformat_write_header(f, nullptr) < 0)
        return false;
    s->packet.reset(av_packet_alloc());
    m_state = std::move(s);
    return true;
}

bool OggSpeexWriter::write(const int16_t *samples, size_t count)
{
    if (!m_state || m_state->failed)
        return false;
    std::vector<int16_t> &pending = m_state->pending;
    pending.insert(pending.end(), samples, samples + count);
    const size_t frame = size_t(m_state->codec->frame_size);
    size_t used = 0;
    // With a frame_size of 320, 700 pending samples give two encoded frames and leave 60 for the
    // next call.
    while (pending.size() - used >= frame && !m_state->failed) {
        encode(pending.data() + used);
        used += frame;
    }
    // The used samples are erased once after the loop, so the remainder is moved a single time.
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(used));
    return !m_state->failed;
}

// samples must point to at least frame_size values; write and finish both see to that.
bool OggSpeexWriter::encode(const int16_t *samples)
{
    State &s = *m_state;
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frame->nb_samples = s.codec->frame_size;
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = kVoiceRate;
    setMono(frame->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0) {
        s.failed = true;
        return false;
    }
    std::copy(samples, samples + s.codec->frame_size, reinterpret_cast<int16_t *>(frame->data[0]));
    // With 320 samples a frame, the timestamps run 0, 320, 640.
    frame->pts = s.pts;
    s.pts += s.codec->frame_size;
    if (avcodec_send_frame(s.codec.get(), frame.get()) < 0)
        s.failed = true;
    return drain();
}

bool OggSpeexWriter::drain()
{
    State &s = *m_state;
    AVPacket *pkt = s.packet.get();
    while (!s.failed) {
        const int rc = avcodec_receive_packet(s.codec.get(), pkt);
        // EAGAIN means the encoder wants more input and EOF that it is flushed; both are normal
        // ends, not failures.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            break;
        if (rc < 0) {
            s.failed = true;
            break;
        }
        pkt->stream_index = s.stream->index;
        av_packet_rescale_ts(pkt, s.codec->time_base, s.stream->time_base);
        if (av_write_frame(s.format.get(), pkt) < 0)
            s.failed = true;
        // av_write_frame leaves the packet with the caller, so it is released here before the next
        // receive.
        av_packet_unref(pkt);
    }
    return !s.failed;
}

bool OggSpeexWriter::finish()
{
    if (!m_state)
        return false;
    State &s = *m_state;
    if (!s.pending.empty() && !s.failed) {
        // write has already taken the whole frames, so this only lengthens: 60 samples left of a
        // 320-sample frame get 260 zeros.
        s.pending.resize(size_t(s.codec->frame_size), 0);
        encode(s.pending.data());
    }
    if (!s.failed) {
        // A null frame tells the encoder that no more input comes, so that drain also gets the
        // packets it still holds.
        avcodec_send_frame(s.codec.get(), nullptr);
        drain();
    }
    // The trailer is written even after an encoding failure, since the header is already in the
    // file.
    const bool trailer = av_write_trailer(s.format.get()) >= 0;
    const bool ok = !s.failed && trailer;
    // This closes the file; a second finish then answers false.
    m_state.reset();
    return ok;
}

std::optional<std::vector<int16_t>> decodeOggSpeex(const QString &path)
{
    // Local files only: a path is never handed to FFmpeg as an address.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    AVFormatContext *raw = nullptr;
    const int opened = avformat_open_input(&raw, file.constData(), nullptr, &opts);
    // FFmpeg leaves the options it did not use in opts, so they are freed on success and failure
    // alike.
    av_dict_free(&opts);
    if (opened < 0)
        return std::nullopt;
    // Ownership starts only here, because a failed avformat_open_input frees the context itself.
    std::unique_ptr<AVFormatContext, FormatInDeleter> format(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0)
        return std::nullopt;
    AVStream *stream = nullptr;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        if (raw->streams[i]->codecpar->codec_id == AV_CODEC_ID_SPEEX)
            stream = raw->streams[i];
    }
    if (!stream)
        return std::nullopt;
    const AVCodec *codec = avcodec_find_decoder_by_name("libspeex");
    if (!codec)
        codec = avcodec_find_decoder(AV_CODEC_ID_SPEEX);
    std::unique_ptr<AVCodecContext, CodecDeleter> ctx(avcodec_alloc_context3(codec));
    if (avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0
        || avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return std::nullopt;
    std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::vector<int16_t> out;
    // Empties the decoder of finished frames. Interleaved formats step by the channel count to
    // stay on the first channel, while planar data[0] holds that channel alone; other formats add
    // nothing.
    const auto take = [&]() {
        while (avcodec_receive_frame(ctx.get(), frame.get()) >= 0) {
            const int n = frame->nb_samples;
            const int channels = std::max(1, frame->ch_layout.nb_channels);
            // Only the first channel: voice messages are mono.
            switch (frame->format) {
            case AV_SAMPLE_FMT_S16: {
                const auto *d = reinterpret_cast<const int16_t *>(frame->data[0]);
                for (int i = 0; i < n; ++i)
                    out.push_back(d[i * channels]);
                break;
            }
            case AV_SAMPLE_FMT_FLT: {
                const auto *d = reinterpret_cast<const float *>(frame->data[0]);
                for (int i = 0; i < n; ++i)
                    out.push_back(toSample(d[i * channels]));
                break;
            }
            case AV_SAMPLE_FMT_FLTP: {
                const auto *d = reinterpret_cast<const float *>(frame->data[0]);
                for (int i = 0; i < n; ++i)
                    out.push_back(toSample(d[i]));
                break;
            }
            default:
                break;
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(raw, pkt.get()) >= 0) {
        // A packet the decoder refuses is skipped and reading goes on, so a partly damaged file
        // still yields what could be decoded.
        if (pkt->stream_index == stream->index && avcodec_send_packet(ctx.get(), pkt.get()) >= 0)
            take();
        av_packet_unref(pkt.get());
    }
    // A null packet flushes the decoder, and the last take collects the remaining frames. The
    // result may be empty, which is not the same as nullopt.
    avcodec_send_packet(ctx.get(), nullptr);
    take();
    return out;
}

} // namespace media
