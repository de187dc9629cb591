#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace lqtest
{

// The contrast ratio of two opaque colours, as readability guides count it
// (4.5 : 1 is the least for small text).
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The opaque colour a see-through one shows over an opaque page.
inline QColor over(const QColor &top, const QColor &page)
{
    const auto mix = [a = top.alphaF()](double t, double p) { return a * t + (1 - a) * p; };
    return QColor::fromRgbF(float(mix(top.redF(), page.redF())),
        float(mix(top.greenF(), page.greenF())), float(mix(top.blueF(), page.blueF())));
}

} // namespace lqtest
