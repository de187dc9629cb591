#include "LQHeapWarmUp.h"
#include "MappedPixels.h"
#include "ProcessMemory.h"
#include "TestSupport.h"

#include <malloc.h>

namespace
{

constexpr qint64 kWarmBytes = 16 * 1024 * 1024;

} // namespace

// The warmed pages are the heap's, held for the start page while it starts
// (freed, not given back), and given back by the next trim once released.
TEST(LQHeapWarmUpTest, WarmedPagesStayWithTheHeapUntilReleased)
{
    if (!lqtest::kResidentMemoryMeasurable)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory itself";
    // As the client sets its heap: large blocks mapped on their own.
    mallopt(M_MMAP_THRESHOLD, ui::kOwnMappingBytes);
    malloc_trim(0);
    const qint64 before = lqtest::residentBytes();
    LQHeapWarmUp::hold();
    LQHeapWarmUp::warm(kWarmBytes);
    const qint64 warmed = lqtest::residentBytes();
    EXPECT_GE(warmed, before + kWarmBytes * 3 / 4) << "the warmed pages went back at once";
    LQHeapWarmUp::release();
    malloc_trim(0);
    EXPECT_LE(lqtest::residentBytes(), warmed - kWarmBytes * 3 / 4)
        << "the warmed pages were not freed";
}
