#include "BeautyFilter.h"

#include <algorithm>
#include <cstdlib>

namespace media
{

namespace
{
constexpr int kEdgeThreshold = 24; // brightness step treated as an edge

// The loops below are written so that the compiler turns them into vector
// code (this file is built with vectorization on): no sums carried from pixel
// to pixel, no table look-ups, 16-bit lanes (every value fits). Those over
// whole rows are built twice on x86-64, for AVX2 and for the baseline, and
// the loader picks what the machine runs.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_LOOP
#endif

// x / 24 for x up to 124 x 24 (the strongest level's scale), as a multiply
// and a shift that 16-bit lanes do at once.
constexpr uint32_t kBy24 = 2731;
constexpr bool dividesBy24(int most)
{
    for (int x = 0; x <= most; ++x)
        if (int((uint32_t(x) * kBy24) >> 16) != x / kEdgeThreshold)
            return false;
    return true;
}
static_assert(dividesBy24((16 + 9 * 12) * kEdgeThreshold));

// The box sum of one row at x, its ends clamped.
uint16_t clampedSum(const uint8_t *src, int w, int r, int x)
{
    uint16_t sum = 0;
    for (int i = x - r; i <= x + r; ++i)
        sum = uint16_t(sum + src[std::clamp(i, 0, w - 1)]);
    return sum;
}

// Horizontal box sums of one row (at most 11 x 255): the ends clamped one by
// one, the middle (where the whole box lies inside the row) added up one
// offset at a time.
WIDE_LOOP void rowSums(const uint8_t *src, uint16_t *dst, int w, int r)
{
    const int first = std::min(r, w);
    const int last = std::max(first, w - r); // [first, last) needs no clamping
    for (int x = 0; x < first; ++x)
        dst[x] = clampedSum(src, w, r, x);
    for (int x = first; x < last; ++x)
        dst[x] = src[x - r];
    for (int i = -r + 1; i <= r; ++i)
        for (int x = first; x < last; ++x)
            dst[x] = uint16_t(dst[x] + src[x + i]);
    for (int x = last; x < w; ++x)
        dst[x] = clampedSum(src, w, r, x);
}

// Moves each pixel of a row toward its blur (col * reciprocal >> 16) as far
// as it is close to it: all the way (times strength / 128) when equal,
// nothing from an edge on. The move is worked out on the distance, so that
// its division by 128 rounds toward zero as the signed one would.
WIDE_LOOP void blendRow(
    uint8_t *line, const uint16_t *col, int w, uint16_t reciprocal, uint16_t strength)
{
    for (int x = 0; x < w; ++x) {
        const auto blur = uint16_t((uint32_t(col[x]) * reciprocal) >> 16);
        const uint16_t own = line[x];
        const auto distance = uint16_t(blur > own ? blur - own : own - blur);
        const auto closeness = uint16_t(distance < kEdgeThreshold ? kEdgeThreshold - distance : 0);
        const auto scale = uint16_t((uint32_t(uint16_t(strength * closeness)) * kBy24) >> 16);
        const auto move = uint16_t(uint16_t(distance * scale) >> 7);
        line[x] = uint8_t(blur > own ? own + move : own - move);
    }
}

// col += add - sub, lane by lane (the sums stay within 16 bits).
WIDE_LOOP void slideColumns(uint16_t *col, const uint16_t *add, const uint16_t *sub, int w)
{
    for (int x = 0; x < w; ++x)
        col[x] = uint16_t(col[x] + add[x] - sub[x]);
}

WIDE_LOOP void addRow(uint16_t *col, const uint16_t *add, int w)
{
    for (int x = 0; x < w; ++x)
        col[x] = uint16_t(col[x] + add[x]);
}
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

    // The horizontal sums of the rows the box spans, made from the original
    // plane as the box reaches each row, which is before the row is blended;
    // a ring of 2r + 2 rows holds what the vertical sums still add or take.
    const int ringRows = 2 * r + 2;
    m_rows.resize(size_t(w) * ringRows);
    int made = 0; // rows summed so far
    const auto sums = [&](int row) -> const uint16_t * {
        for (; made <= row; ++made)
            rowSums(y + size_t(made) * w, m_rows.data() + size_t(made % ringRows) * w, w, r);
        return m_rows.data() + size_t(row % ringRows) * w;
    };

    // Vertical sums of those give the blur (at most 121 x 255: 16 bits hold
    // them, and the reciprocal too); each row is blended once its sum is done.
    const auto strength = uint16_t(16 + m_level * 12); // of 128
    const auto reciprocal = uint16_t((1u << 16) / uint32_t((2 * r + 1) * (2 * r + 1)) + 1);
    m_cols.assign(size_t(w), 0);
    uint16_t *col = m_cols.data();
    for (int i = -r; i <= r; ++i)
        addRow(col, sums(std::clamp(i, 0, h - 1)), w);
    for (int row = 0; row < h; ++row) {
        const uint16_t *add = sums(std::min(row + r + 1, h - 1));
        blendRow(y + size_t(row) * w, col, w, reciprocal, strength);
        slideColumns(col, add, sums(std::max(row - r, 0)), w);
    }
}

} // namespace media
