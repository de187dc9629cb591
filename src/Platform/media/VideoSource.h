#pragma once

#include "FrameQueue.h"
#include "I420Frame.h"
#include "Interrupt.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace media
{

// The camera: a V4L2 device when there is one, else a generated test picture
// (a moving pattern with a running clock). Frames are made on the source's own
// thread into a two-frame queue that drops the oldest. "Front" and "back" are
// the first two devices; one device (or the test picture) serves both. There
// is no torch here.
class VideoSource
{
public:
    enum class Position { Front, Back };

    explicit VideoSource(int width = 1280, int height = 720, int fps = 15);
    ~VideoSource(); // stops and joins
    VideoSource(const VideoSource &) = delete;
    VideoSource &operator=(const VideoSource &) = delete;

    void start();
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    // While off, no frames are made (the app is in the background).
    void setFeeding(bool feeding) { m_feeding = feeding; }

    void setPosition(Position position);
    Position position() const { return m_position; }
    bool hasTorch() const { return false; }
    // The device in use, or "test picture".
    QString deviceName() const;

    FrameQueue<I420Frame> &frames() { return m_frames; }
    int fps() const { return m_fps; }

    // /dev/video* that exist, in order.
    static QStringList devices();
    // The generated picture for frame n (also what tests and benchmarks feed).
    static I420Frame testPicture(int width, int height, int64_t n, int fps);

private:
    void run(QString device);
    bool runCamera(const QString &device);
    void runTestPicture();

    const int m_width;
    const int m_height;
    const int m_fps;
    Position m_position = Position::Front;
    std::atomic<bool> m_feeding { true };
    Interrupt m_interrupt;
    FrameQueue<I420Frame> m_frames { 2 };
    std::thread m_thread;
    QString m_device;
};

} // namespace media
