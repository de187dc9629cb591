#pragma once

#include <QFile>

#include <algorithm>

#include <malloc.h>

// The process's peak resident memory grown from a starting point: the kernel's
// high-water mark is reset at the start (Linux, /proc/self/clear_refs).
namespace bench
{

class PeakMemory
{
public:
    PeakMemory()
    {
        // A large block freed before raises the allocator's mmap threshold,
        // after which big blocks come from the heap already held: pinned and
        // trimmed, what is measured from here is what this work needs.
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        malloc_trim(0);
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        m_startKb = field("VmRSS:");
    }
    // Bytes of the peak above the start; a page at least (the kernel counts pages).
    double grownBytes() const
    {
        return double(std::max<qint64>(kPageKb, field("VmHWM:") - m_startKb)) * 1024;
    }
    // The unit peaks are set against: one picture of the largest size shown.
    static constexpr double kScreenPictureBytes = 2048.0 * 2048 * 4;

private:
    static qint64 field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    static constexpr qint64 kPageKb = 4;
    static constexpr int kMmapThreshold = 128 * 1024; // the allocator's own default
    qint64 m_startKb = 0;
};

} // namespace bench
