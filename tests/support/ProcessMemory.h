#pragma once

// The process's resident memory, read from /proc, for tests that bound what
// an input may cost: the peak since the last reset, or what is resident now.
// Under AddressSanitizer the figures measure the sanitizer (its quarantine
// holds freed memory), so they are not offered there.
#include <QFile>
#include <QRegularExpression>

namespace lqtest
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentMemoryMeasurable = false;
#else
inline constexpr bool kResidentMemoryMeasurable = true;
#endif
#else
inline constexpr bool kResidentMemoryMeasurable = true;
#endif

// A "kB" field of /proc/self/status in bytes; -1 when it cannot be read.
inline qint64 processStatusBytes(const QString &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(
        QStringLiteral("^%1:\\s+(\\d+) kB$").arg(field), QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

inline qint64 residentBytes()
{
    return processStatusBytes(QStringLiteral("VmRSS"));
}

inline qint64 peakResidentBytes()
{
    return processStatusBytes(QStringLiteral("VmHWM"));
}

// The peak starts again from what is resident now.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace lqtest
