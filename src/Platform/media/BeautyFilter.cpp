#include "BeautyFilter.h"

#include <algorithm>
#include <cstdlib>

namespace media {

namespace {
constexpr int kEdgeThreshold = 24; // brightness step treated as an edge
} // namespace

void BeautyFilter::setLevel(int level)
{
    m_level = std::clamp(level, 0, kMaxLevel);
}

void BeautyFilter::apply(I420Frame &frame)
{
    if (m_level == 0 || frame.isEmpty())
        return;
    const int w = frame.width;
    const int h = frame.height;
    const int r = 1 + m_level / 2;
    uint8_t *y = frame.y();
    m_rows.resize(size_t(w) * h);
    m_blur.resize(size_t(w) * h);

    // Horizontal running sums, edges clamped.
    for (int row = 0; row < h; ++row) {
        const uint8_t *src = y + size_t(row) * w;
        uint32_t *dst = m_rows.data() + size_t(row) * w;
        uint32_t sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += src[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            dst[x] = sum;
            sum += src[std::min(x + r + 1, w - 1)];
            sum -= src[std::max(x - r, 0)];
        }
    }
    // Vertical running sums into the blurred plane.
    const uint32_t area = uint32_t((2 * r + 1) * (2 * r + 1));
    std::vector<uint32_t> col(size_t(w), 0);
    for (int i = -r; i <= r; ++i) {
        const uint32_t *src = m_rows.data() + size_t(std::clamp(i, 0, h - 1)) * w;
        for (int x = 0; x < w; ++x)
            col[size_t(x)] += src[x];
    }
    for (int row = 0; row < h; ++row) {
        uint8_t *dst = m_blur.data() + size_t(row) * w;
        for (int x = 0; x < w; ++x)
            dst[x] = uint8_t(col[size_t(x)] / area);
        const uint32_t *add = m_rows.data() + size_t(std::min(row + r + 1, h - 1)) * w;
        const uint32_t *sub = m_rows.data() + size_t(std::max(row - r, 0)) * w;
        for (int x = 0; x < w; ++x)
            col[size_t(x)] += add[x] - sub[x];
    }
    // Blend toward the blur by closeness: weight falls to 0 at an edge.
    const int strength = 16 + m_level * 12; // of 128
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        const int diff = int(m_blur[i]) - int(y[i]);
        const int closeness = std::max(0, kEdgeThreshold - std::abs(diff));
        const int weight = strength * closeness / kEdgeThreshold; // 0..strength
        y[i] = uint8_t(int(y[i]) + diff * weight / 128);
    }
}

} // namespace media
