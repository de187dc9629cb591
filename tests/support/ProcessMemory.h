#pragma once

// The process's resident memory, read from /proc, for tests that bound what
// an input may cost: the peak since the last reset, or what is resident now.
#include <QtGlobal>

namespace lqtest
{

// Under AddressSanitizer the figures measure the sanitizer (its quarantine
// holds freed memory), so bounds on them are not checked there.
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

// The peak resident memory (VmHWM), in bytes; -1 where unknown.
qint64 peakResidentBytes();
// The memory resident now (VmRSS), in bytes; -1 where unknown.
qint64 residentBytes();
// Starts the peak over from the memory resident now; false where the
// system does not allow it.
bool resetPeakResident();

} // namespace lqtest
