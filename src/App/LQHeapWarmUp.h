#pragma once

#include <cstddef>

// The heap pages the start page's first frames take, made present ahead of
// them on a helper thread. On a virtual machine each first touch of a page
// costs tens of microseconds: the start page's text and drawing, right after
// the first frame, touched some six hundred new pages on the main thread.
// The client's threads share one heap, so the pages one thread touched and
// freed are the next ones any thread takes.
class LQHeapWarmUp
{
public:
    // Freed heap pages stay with the process (the heap is not trimmed) until
    // release(): the warmed ones included.
    static void hold();

    // Takes bytes of the heap in blocks it does not map on their own, makes
    // their pages present and touches them, and frees them.
    static void warm(std::size_t bytes);

    // The heap is trimmed again as it was before hold().
    static void release();

    // Below the mapping threshold of the client's heap (ui::kOwnMappingBytes).
    static constexpr std::size_t kBlockBytes = 64 * 1024;
};
