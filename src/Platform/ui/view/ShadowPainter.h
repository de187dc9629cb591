#pragma once

#include "LayerState.h"

#include <QRegion>

class QPainter;

namespace ui
{

// Draws a view's shadow: its shadow path (or its rounded bounds) blurred,
// from masks that are blurred once and cached until the shape's size, the
// path, the radius, the colour or the scale change. A rectangle's shadow is
// drawn in nine pieces of one small blurred tile, so only the margin band is
// ever blurred; pieces off the device or under cover (what the view's own
// drawing makes opaque, in its bounds coordinates) are not drawn.
class ShadowPainter
{
public:
    static void paint(QPainter &painter, const LayerState &state, const QRegion &cover);
    // How far past the shape the shadow reaches, in the painter's units.
    static qreal reach(const QPainter &painter, const LayerState &state);
    // Drops every cached mask.
    static void clearCache();
};

} // namespace ui
