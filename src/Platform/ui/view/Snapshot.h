#pragma once

#include <QImage>

namespace ui
{

class View;

// Renders a view (laid out first) into an image of its bounds at a scale
// (pixels per point; 0 takes the main screen's). Transparent where nothing
// is drawn. The image's device pixel ratio is the scale.
QImage snapshot(View &view, qreal scale = 0);

} // namespace ui
