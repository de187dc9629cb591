/*
 * Chooses the next bit rate by testing the worst condition first, so a bad backlog halves the rate
 * whatever the throughput.
 */
#include "BitrateAdaptation.h"

#include <algorithm>

namespace media
{

namespace
{
constexpr int kBadBacklogMs = 1500;
constexpr int kHighBacklogMs = 500;
constexpr int kClearBacklogMs = 150;
constexpr int kMinStepKbps = 50;
} // namespace

AdaptationResult adaptBitrate(const AdaptationInput &in)
{
    // Ordering the limits first matters because std::clamp requires low <= high.
    const int lo = std::min(in.minKbps, in.maxKbps);
    const int hi = std::max(in.minKbps, in.maxKbps);
    const int current = std::clamp(in.currentKbps, lo, hi);
    if (in.backlogMs >= kBadBacklogMs)
        return { std::max(lo, current / 2), NetEvent::BadNetwork };
    // Slow means under 90% of the rate: at 1000 kbps, 899 is slow and 900 is not. Zero throughput
    // does not count as slow.
    const bool slowLink = in.throughputKbps > 0 && in.throughputKbps * 10 < current * 9;
    if (in.backlogMs >= kHighBacklogMs || slowLink) {
        const int next = std::max(lo, current * 4 / 5);
        return { next, next < current ? NetEvent::BitrateDropping : NetEvent::None };
    }
    if (in.backlogMs <= kClearBacklogMs && in.throughputKbps >= current + current / 10) {
        // Small rates rise by the minimum step: 300 goes to 350, 1000 to 1100.
        const int next = std::min(hi, current + std::max(kMinStepKbps, current / 10));
        return { next, next > current ? NetEvent::BitrateRaising : NetEvent::None };
    }
    return { current, NetEvent::None };
}

} // namespace media
