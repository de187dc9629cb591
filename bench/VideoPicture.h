// The bare video picture under the live room's overlays, the baseline of the
// room's frame benchmarks: one 375 x 667 @2x frame of gradient.
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace bench
{

inline QImage videoPicture()
{
    QImage picture(750, 1334, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 750, 1334);
    g.setColorAt(0, QColor("#2b3a55"));
    g.setColorAt(1, QColor("#7a4f6d"));
    p.fillRect(picture.rect(), g);
    return picture;
}

} // namespace bench
