#include "Blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

// One box pass along rows (stride 1) or columns (stride = width).
void boxPass(QRgb *pixels, int length, int lines, int step, int lineStep, int radius,
             std::vector<QRgb> &scratch)
{
    scratch.resize(size_t(length));
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        QRgb *p = pixels + qptrdiff(line) * lineStep;
        int sums[4] = {0, 0, 0, 0};
        const auto add = [&](int index, int sign) {
            const QRgb c = p[qptrdiff(std::clamp(index, 0, length - 1)) * step];
            sums[0] += sign * qAlpha(c);
            sums[1] += sign * qRed(c);
            sums[2] += sign * qGreen(c);
            sums[3] += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            scratch[size_t(i)] = qRgba(sums[1] / window, sums[2] / window, sums[3] / window,
                                       sums[0] / window);
            add(i + radius + 1, 1);
            add(i - radius, -1);
        }
        for (int i = 0; i < length; ++i)
            p[qptrdiff(i) * step] = scratch[size_t(i)];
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
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(pixels, w, h, 1, stride, box, scratch);
        boxPass(pixels, h, w, stride, 1, box, scratch);
    }
}

} // namespace ui
