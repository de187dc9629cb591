#include "Blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ui
{

namespace
{

// sum / window for sums of 8-bit values, by one multiplication, which is
// exact while the window stays under 256 pixels.
struct Divider {
    explicit Divider(int window)
        : m_window(unsigned(window))
        , m_inverse((1u << 24) / m_window + 1)
    {
    }
    unsigned operator()(unsigned sum) const
    {
        return m_window < 256 ? unsigned((uint64_t(sum) * m_inverse) >> 24) : sum / m_window;
    }
    unsigned m_window;
    uint64_t m_inverse;
};

inline QRgb average(const unsigned *sums, const Divider &divide)
{
    return qRgba(divide(sums[1]), divide(sums[2]), divide(sums[3]), divide(sums[0]));
}

inline void addPixel(unsigned *sums, QRgb c)
{
    sums[0] += qAlpha(c);
    sums[1] += qRed(c);
    sums[2] += qGreen(c);
    sums[3] += qBlue(c);
}

inline void subtractPixel(unsigned *sums, QRgb c)
{
    sums[0] -= qAlpha(c);
    sums[1] -= qRed(c);
    sums[2] -= qGreen(c);
    sums[3] -= qBlue(c);
}

// One box pass along every row; the window clamps at the row's ends.
void horizontalPass(QRgb *pixels, int w, int h, int stride, int radius, std::vector<QRgb> &line)
{
    const int window = 2 * radius + 1;
    const Divider divide(window);
    line.resize(size_t(w));
    for (int y = 0; y < h; ++y) {
        QRgb *row = pixels + qptrdiff(y) * stride;
        std::memcpy(line.data(), row, size_t(w) * sizeof(QRgb));
        const auto at = [&](int x) { return line[size_t(std::clamp(x, 0, w - 1))]; };
        unsigned sums[4] = { 0, 0, 0, 0 };
        for (int i = -radius; i <= radius; ++i)
            addPixel(sums, at(i));
        for (int x = 0; x < w; ++x) {
            row[x] = average(sums, divide);
            addPixel(sums, at(x + radius + 1));
            subtractPixel(sums, at(x - radius));
        }
    }
}

// One box pass along every column, walking memory row by row: each column
// keeps its running sums, and rows are read and written whole.
void verticalPass(QRgb *pixels, int w, int h, int stride, int radius, std::vector<QRgb> &copy,
    std::vector<unsigned> &sums)
{
    const int window = 2 * radius + 1;
    const Divider divide(window);
    copy.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(copy.data() + size_t(y) * size_t(w), pixels + qptrdiff(y) * stride,
            size_t(w) * sizeof(QRgb));
    const auto row
        = [&](int y) { return copy.data() + size_t(std::clamp(y, 0, h - 1)) * size_t(w); };
    sums.assign(size_t(w) * 4, 0);
    for (int i = -radius; i <= radius; ++i) {
        const QRgb *src = row(i);
        for (int x = 0; x < w; ++x)
            addPixel(&sums[size_t(x) * 4], src[x]);
    }
    for (int y = 0; y < h; ++y) {
        QRgb *out = pixels + qptrdiff(y) * stride;
        const QRgb *enter = row(y + radius + 1);
        const QRgb *leave = row(y - radius);
        for (int x = 0; x < w; ++x) {
            unsigned *s = &sums[size_t(x) * 4];
            out[x] = average(s, divide);
            addPixel(s, enter[x]);
            subtractPixel(s, leave[x]);
        }
    }
}

} // namespace

void Blur::apply(QImage &image, qreal radiusPx)
{
    if (image.isNull() || radiusPx < 0.5)
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of this radius approximate a Gaussian of sigma radius/2.
    const int box = std::max(1, int(std::lround(radiusPx / 2.0)));
    const int w = image.width();
    const int h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    std::vector<QRgb> scratch;
    std::vector<unsigned> sums;
    for (int pass = 0; pass < 3; ++pass) {
        horizontalPass(pixels, w, h, stride, box, scratch);
        verticalPass(pixels, w, h, stride, box, scratch, sums);
    }
}

} // namespace ui
