#include "LQHeapWarmUp.h"
#include "MappedPixels.h"
#include "TestSupport.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace
{

constexpr std::size_t kWarmBytes = 16 * 1024 * 1024;

// The process's resident bytes, as the kernel counts them.
std::size_t residentBytes()
{
    long pages = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

// The warmed pages are the heap's, held for the start page while it starts
// (freed, not given back), and given back by the next trim once released.
TEST(LQHeapWarmUpTest, WarmedPagesStayWithTheHeapUntilReleased)
{
    // As the client sets its heap: large blocks mapped on their own.
    mallopt(M_MMAP_THRESHOLD, ui::kOwnMappingBytes);
    malloc_trim(0);
    const std::size_t before = residentBytes();
    LQHeapWarmUp::hold();
    LQHeapWarmUp::warm(kWarmBytes);
    const std::size_t warmed = residentBytes();
    EXPECT_GE(warmed, before + kWarmBytes * 3 / 4) << "the warmed pages went back at once";
    LQHeapWarmUp::release();
    malloc_trim(0);
    EXPECT_LE(residentBytes(), warmed - kWarmBytes * 3 / 4) << "the warmed pages were not freed";
}
