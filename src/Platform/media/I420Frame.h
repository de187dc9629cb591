#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace media
{

// One picture in I420 (planar Y, then U and V at half size), tightly packed,
// with the steady-clock time it was captured.
struct I420Frame {
    int width = 0;
    int height = 0;
    int64_t captureMs = 0;
    std::vector<uint8_t> data;

    static I420Frame make(int w, int h)
    {
        I420Frame f;
        f.width = w;
        f.height = h;
        f.data.resize(size_t(w) * h + 2 * size_t(chromaWidth(w)) * chromaHeight(h));
        return f;
    }
    static int chromaWidth(int w) { return (w + 1) / 2; }
    static int chromaHeight(int h) { return (h + 1) / 2; }
    bool isEmpty() const { return data.empty(); }
    uint8_t *y() { return data.data(); }
    uint8_t *u() { return y() + size_t(width) * height; }
    uint8_t *v() { return u() + size_t(chromaWidth(width)) * chromaHeight(height); }
    const uint8_t *y() const { return data.data(); }
    const uint8_t *u() const { return y() + size_t(width) * height; }
    const uint8_t *v() const { return u() + size_t(chromaWidth(width)) * chromaHeight(height); }
    int strideY() const { return width; }
    int strideUV() const { return chromaWidth(width); }
};

} // namespace media
