#pragma once

#include "ContentMode.h"
#include "Image.h"

#include <QColor>

namespace ui
{

// Draws a picture at a size into a rounded rectangle, with an optional
// border and background, by a content mode, at the main screen's scale.
// Works on any thread.
class RoundedImageDrawer
{
public:
    struct Options {
        QSizeF size;
        qreal cornerRadius = 0;
        QColor borderColor; // invalid: no border
        qreal borderWidth = 0;
        QColor backgroundColor; // invalid: none
        ContentMode contentMode = ContentMode::ScaleAspectFill;
        qreal scale = 0; // 0: the main screen's
    };
    static Image draw(const Image &image, const Options &options);
};

} // namespace ui
