#pragma once

#include "ContentMode.h"
#include "Image.h"

// Resized, square, rounded and upright copies of pictures; safe on any thread.
class LQImageResize
{
public:
    // Size in the bitmap's own orientation; the result is upright.
    static ui::Image resizedImageToSize(const ui::Image &image, const QSizeF &size);
    static ui::Image resizedImageToFitSize(
        const ui::Image &image, const QSizeF &bounds, bool isScale);
    static ui::Image resizedSquareImage(const ui::Image &image);
    static ui::Image resizedSquareImageToSize(const ui::Image &image, qreal side);
    static ui::Image imageWithRoundedCornersAndSize(
        const ui::Image &image, const QSizeF &size, qreal cornerRadius, ui::ContentMode mode);
    static ui::Image fixOrientation(const ui::Image &image);
    // The two pictures' PNG encodings are equal (both present).
    static bool isEqualWithImage(const ui::Image &image, const ui::Image &reference);
};
