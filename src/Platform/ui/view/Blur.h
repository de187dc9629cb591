#pragma once

#include <QImage>

namespace ui
{

// A cheap Gaussian-like blur (three box passes), for shadows and blur views.
class Blur
{
public:
    // Blurs in place; radius in pixels. The image becomes ARGB32 premultiplied.
    static void apply(QImage &image, qreal radiusPx);
};

} // namespace ui
