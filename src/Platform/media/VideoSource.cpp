/*
 * Supplies timestamped I420 pictures on a thread of its own, from a camera or, if none can be
 * opened, from a drawn test picture. start() picks the device and launches the thread, which
 * pushes into the frame queue; stop() interrupts it, joins it and empties the queue. Running
 * sources are also kept in a global set, so that the application's end can stop them.
 */
#include "VideoSource.h"

#include "PictureConvert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPainter>

#include "FfmpegLibraries.h"

#include <mutex>
#include <set>

namespace media
{

namespace
{

// Sources whose thread runs. They end with the application, not later with
// their owner: the test picture is drawn with the application's painter and
// fonts, which are gone once it has ended.
std::mutex g_runningMutex;
std::set<VideoSource *> g_running;

void stopWithTheApplication()
{
    // Works on a copy because stop() takes the same mutex and erases from the set; calling it
    // under the lock would deadlock.
    std::set<VideoSource *> running;
    {
        const std::lock_guard lock(g_runningMutex);
        running = g_running;
    }
    for (VideoSource *source : running)
        source->stop();
}

} // namespace

VideoSource::VideoSource(int width, int height, int fps)
    : m_width(width)
    , m_height(height)
    , m_fps(fps)
{
}

VideoSource::~VideoSource()
{
    stop();
}

QStringList VideoSource::devices()
{
    QStringList out;
    for (const QString &name :
        QDir(QStringLiteral("/dev"))
            .entryList({ QStringLiteral("video*") }, QDir::System, QDir::Name))
        out << QStringLiteral("/dev/") + name;
    return out;
}

QString VideoSource::deviceName() const
{
    return m_device.isEmpty() ? QStringLiteral("test picture") : m_device;
}

void VideoSource::setPosition(Position position)
{
    if (position == m_position)
        return;
    m_position = position;
    const QStringList found = devices();
    // A running source restarts to switch device. Otherwise the new position takes effect at the
    // next start, and with a single device there is nothing to switch to.
    if (isRunning() && found.size() > 1) {
        stop();
        start();
    }
}

void VideoSource::start()
{
    if (isRunning())
        return;
    const QStringList found = devices();
    // Devices are sorted by name: Back takes the second if there is one, and everything else the
    // first.
    const int index = m_position == Position::Back && found.size() > 1 ? 1 : 0;
    // Empty when no device exists, which sends run() straight to the test picture.
    m_device = found.value(index);
    m_interrupt.stop = false;
    // The name is passed as a copy, since run() clears m_device when it falls back.
    m_thread = std::thread([this, device = m_device] { run(device); });
    if (QCoreApplication::instance()) {
        qRemovePostRoutine(stopWithTheApplication); // once in the list, however often started
        qAddPostRoutine(stopWithTheApplication);
    }
    const std::lock_guard lock(g_runningMutex);
    g_running.insert(this);
}

void VideoSource::stop()
{
    if (!m_thread.joinable())
        return;
    // The flag ends the capture loop or sleep and the wake releases a waiting consumer. The queue
    // is cleared after the join, when the thread can add nothing more, so a restart does not
    // deliver old pictures.
    m_interrupt.stop = true;
    m_frames.wake();
    m_thread.join();
    m_frames.clear();
    const std::lock_guard lock(g_runningMutex);
    g_running.erase(this);
}

void VideoSource::run(QString device)
{
    // False means that the camera could not be opened. Once it has delivered, a later read error
    // ends the thread without switching to the test picture.
    if (!device.isEmpty() && runCamera(device))
        return;
    m_device.clear();
    runTestPicture();
}

bool VideoSource::runCamera(const QString &device)
{
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    const AVInputFormat *v4l2 = av_find_input_format("video4linux2");
    if (!v4l2)
        return false;
    AVFormatContext *fmt = avformat_alloc_context();
    // Lets a stop or the deadline interrupt a blocking open or read.
    fmt->interrupt_callback = { &Interrupt::callback, &m_interrupt };
    AVDictionary *opts = nullptr;
    av_dict_set(
        &opts, "video_size", QStringLiteral("%1x%2").arg(m_width).arg(m_height).toLatin1(), 0);
    av_dict_set(&opts, "framerate", QByteArray::number(m_fps), 0);
    m_interrupt.armDeadline(3000);
    const int rc = avformat_open_input(&fmt, device.toLocal8Bit().constData(), v4l2, &opts);
    av_dict_free(&opts);
    if (rc < 0 || avformat_find_stream_info(fmt, nullptr) < 0 || fmt->nb_streams == 0) {
        // A failed open has already freed the context and set fmt to null, which this call
        // accepts.
        avformat_close_input(&fmt);
        return false;
    }
    const AVCodecParameters *par = fmt->streams[0]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    AVCodecContext *dec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!dec || avcodec_parameters_to_context(dec, par) < 0
        || avcodec_open2(dec, codec, nullptr) < 0) {
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        return false;
    }
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *sws = nullptr;
    while (!m_interrupt.stop) {
        // Renewed for each packet, so a camera that goes silent for 3 seconds ends the loop.
        m_interrupt.armDeadline(3000);
        if (av_read_frame(fmt, pkt) < 0)
            break;
        // With feeding off, packets are still read and discarded, so the device keeps running and
        // feeding can resume at once.
        if (m_feeding && avcodec_send_packet(dec, pkt) >= 0) {
            while (avcodec_receive_frame(dec, frame) >= 0) {
                // I420 halves the chroma planes in both directions, so odd sizes are rounded down:
                // 641 becomes 640.
                I420Frame out = I420Frame::make(frame->width & ~1, frame->height & ~1);
                // Reuses the converter and rebuilds it only when the size or pixel format changes.
                sws = sws_getCachedContext(sws, frame->width, frame->height,
                    AVPixelFormat(frame->format), out.width, out.height, AV_PIX_FMT_YUV420P,
                    SWS_BILINEAR, nullptr, nullptr, nullptr);
                uint8_t *dst[4] = { out.y(), out.u(), out.v(), nullptr };
                const int strides[4] = { out.strideY(), out.strideUV(), out.strideUV(), 0 };
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, strides);
                out.captureMs = Interrupt::nowMs();
                m_frames.push(std::move(out));
                av_frame_unref(frame);
            }
        }
        av_packet_unref(pkt);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return true;
}

void VideoSource::runTestPicture()
{
    const int64_t start = Interrupt::nowMs();
    for (int64_t n = 0; !m_interrupt.stop; ++n) {
        // Computed from the start and not from the previous picture, so delays do not add up. At
        // 15 fps picture 1 is due at 66 ms and picture 15 at 1000 ms.
        const int64_t due = start + n * 1000 / m_fps;
        if (!m_interrupt.sleepFor(due - Interrupt::nowMs()))
            break;
        // The count goes on while feeding is off, so the animation resumes at the right place.
        if (!m_feeding)
            continue;
        I420Frame frame = testPicture(m_width, m_height, n, m_fps);
        frame.captureMs = Interrupt::nowMs();
        m_frames.push(std::move(frame));
    }
}

I420Frame VideoSource::testPicture(int width, int height, int64_t n, int fps)
{
    static const QColor bars[]
        = { Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue };
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const int barCount = int(std::size(bars));
    // The bars move 4 pixels per picture and wrap at the picture's width.
    const int shift = int(n * 4 % width);
    for (int i = 0; i <= barCount; ++i) {
        // Bars start up to one bar width left of the picture, and the second copy, one width
        // further right, fills the gap at the other edge. With width 700 and no shift, the first
        // set covers -100 to 600 and the copy the rest. The extra pixel hides rounding gaps.
        const int x = (i * width / barCount + shift) % width - width / barCount;
        p.fillRect(x, 0, width / barCount + 1, height * 2 / 3, bars[(i + barCount) % barCount]);
        p.fillRect(
            x + width, 0, width / barCount + 1, height * 2 / 3, bars[(i + barCount) % barCount]);
    }
    p.fillRect(0, height * 2 / 3, width, height - height * 2 / 3, QColor(24, 24, 40));
    const int ball = height / 8;
    // The ball moves by seconds, not pictures, so its speed is the same at different frame rates.
    const double t = double(n) / std::max(1, fps);
    p.setBrush(QColor(255, 140, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(
        QPointF(width / 2 + (width / 3) * std::sin(t * 1.5), height * 5 / 6), ball / 2, ball / 2);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(std::max(12, height / 12));
    p.setFont(font);
    p.drawText(QRect(0, height * 2 / 3, width, height / 6), Qt::AlignCenter,
        QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    // Drawing must be finished before the image's pixels are read for the conversion.
    p.end();
    return toI420(image);
}

} // namespace media
