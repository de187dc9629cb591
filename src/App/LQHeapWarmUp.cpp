#include "LQHeapWarmUp.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// glibc's default, kept since the client fixed its mapping threshold (which
// stops the allocator from moving this one).
constexpr int kTrimThreshold = 128 * 1024;
constexpr int kHeldTrimThreshold = 64 * 1024 * 1024;
constexpr std::uintptr_t kPage = 4096;

void makePresent(void *block, std::size_t bytes)
{
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kPage - 1);
    if (end <= begin)
        return;
#ifdef MADV_POPULATE_WRITE
    // The pages in one call: a fault per page costs several times as much.
    ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    // On such a machine a present page still traps on the program's first
    // access to it (the host keeps the page tables): taken here, not in the
    // frame.
    for (std::uintptr_t page = begin; page < end; page += kPage)
        *reinterpret_cast<volatile char *>(page) = 0;
}

} // namespace

void LQHeapWarmUp::hold()
{
    mallopt(M_TRIM_THRESHOLD, kHeldTrimThreshold);
}

void LQHeapWarmUp::warm(std::size_t bytes)
{
    std::vector<void *> blocks;
    blocks.reserve(bytes / kBlockBytes + 1);
    for (std::size_t taken = 0; taken < bytes; taken += kBlockBytes) {
        void *block = std::malloc(kBlockBytes);
        if (!block)
            break;
        makePresent(block, kBlockBytes);
        blocks.push_back(block);
    }
    for (void *block : blocks)
        std::free(block);
}

void LQHeapWarmUp::release()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
