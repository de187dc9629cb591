#pragma once

#include "I420Frame.h"

#include <vector>

namespace media
{

// Software skin smoothing on I420: the brightness plane is blurred with a box
// whose size grows with the level, and each pixel moves toward the blur only as
// far as it is close to it, so edges (eyes, mouth, outlines) stay sharp while
// flat, noisy skin is smoothed. Level 0 leaves the picture as it is; 9 is the
// strongest. Colour planes are left alone.
class BeautyFilter
{
public:
    static constexpr int kMaxLevel = 9;

    explicit BeautyFilter(int level = 4) { setLevel(level); }
    void setLevel(int level);
    int level() const { return m_level; }

    void apply(I420Frame &frame);

private:
    int m_level = 4;
    std::vector<uint16_t> m_rows; // horizontal box sums of the rows the box spans
    std::vector<uint16_t> m_cols; // vertical sums of those
};

} // namespace media
