#pragma once

// The process's resident memory, read from /proc, for tests that bound what
// an input may cost: the peak since the last reset, or what is resident now.
#include "RealTime.h"

#include <QtGlobal>

namespace lqtest
{

// Under AddressSanitizer the figures measure the sanitizer (its quarantine
// holds freed memory), so bounds on them are not checked there.
inline constexpr bool kResidentMemoryMeasurable = !platform::kAddressSanitized;

// The peak resident memory (VmHWM), in bytes; -1 where unknown.
qint64 peakResidentBytes();
// The memory resident now (VmRSS), in bytes; -1 where unknown.
qint64 residentBytes();
// Starts the peak over from the memory resident now; false where the
// system does not allow it.
bool resetPeakResident();

} // namespace lqtest
