#include "LQHeapWarmUp.h"

#include "MappedPixels.h"

#include <malloc.h>

#include <cstdlib>
#include <vector>

namespace
{

// glibc's default, kept since the client fixed its mapping threshold (which
// stops the allocator from moving this one).
constexpr int kTrimThreshold = 128 * 1024;
constexpr int kHeldTrimThreshold = 64 * 1024 * 1024;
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
        ui::makePagesPresent(block, kBlockBytes, ui::FirstTouch::WriteZero);
        blocks.push_back(block);
    }
    for (void *block : blocks)
        std::free(block);
}

void LQHeapWarmUp::release()
{
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
