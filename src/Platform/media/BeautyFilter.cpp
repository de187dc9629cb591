#include "BeautyFilter.h"

#include <algorithm>
#include <cstdlib>

namespace media
{

namespace
{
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

    // Horizontal running sums of the original plane, edges clamped.
    for (int row = 0; row < h; ++row) {
        const uint8_t *src = y + size_t(row) * w;
        uint16_t *dst = m_rows.data() + size_t(row) * w;
        uint32_t sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += src[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            dst[x] = uint16_t(sum);
            sum += src[std::min(x + r + 1, w - 1)];
            sum -= src[std::max(x - r, 0)];
        }
    }
    // How far a pixel moves toward the blur, by their difference: all the way
    // (times the strength) when equal, nothing at an edge.
    const int strength = 16 + m_level * 12; // of 128
    int8_t move[511];
    for (int diff = -255; diff <= 255; ++diff) {
        const int closeness = std::max(0, kEdgeThreshold - std::abs(diff));
        move[diff + 255] = int8_t(diff * (strength * closeness / kEdgeThreshold) / 128);
    }
    // Vertical running sums give the blur; each row is blended as it is done
    // (the sums were taken from the original plane).
    const uint32_t reciprocal = (1u << 16) / uint32_t((2 * r + 1) * (2 * r + 1)) + 1;
    m_cols.assign(size_t(w), 0);
    uint32_t *col = m_cols.data();
    for (int i = -r; i <= r; ++i) {
        const uint16_t *src = m_rows.data() + size_t(std::clamp(i, 0, h - 1)) * w;
        for (int x = 0; x < w; ++x)
            col[x] += src[x];
    }
    for (int row = 0; row < h; ++row) {
        uint8_t *line = y + size_t(row) * w;
        for (int x = 0; x < w; ++x) {
            const int blur = int((col[x] * reciprocal) >> 16);
            line[x] = uint8_t(line[x] + move[blur - line[x] + 255]);
        }
        const uint16_t *add = m_rows.data() + size_t(std::min(row + r + 1, h - 1)) * w;
        const uint16_t *sub = m_rows.data() + size_t(std::max(row - r, 0)) * w;
        for (int x = 0; x < w; ++x)
            col[x] += uint32_t(add[x]) - sub[x];
    }
}

} // namespace media
