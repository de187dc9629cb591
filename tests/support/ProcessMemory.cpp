#include "ProcessMemory.h"

#include <QFile>

#include <malloc.h>

namespace lqtest
{

namespace
{

constexpr int kMmapThreshold = 128 * 1024; // the allocator's own default

// A "kB" line of /proc/self/status in bytes.
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM");
}

qint64 residentBytes()
{
    return statusBytes("VmRSS");
}

bool resetPeakResident()
{
    // A large block an earlier test freed raises the allocator's mmap
    // threshold, after which big buffers grow in the heap by copying (twice
    // their size at the peak): pinned, a peak measured from here does not
    // depend on what ran before.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace lqtest
