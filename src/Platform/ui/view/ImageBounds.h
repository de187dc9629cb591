#pragma once

#include <QImage>
#include <QSize>

class QByteArray;

namespace ui
{

// Bytes from outside become a picture only after their header has been read:
// a few kilobytes can declare a canvas of gigabytes. A canvas past the pixel
// budget (or one whose header tells no size) is refused; any other decodes at
// no more than the size it is shown at, within a time budget (ImageReading).
class ImageBounds
{
public:
    // The canvas a decoder may be made to fill: a phone photo fits.
    static constexpr qint64 kCanvasPixelBudget = 4096LL * 3072;
    // No picture is shown larger than the screen (667 points at 3x).
    static constexpr int kLargestShownSide = 2048;
    static constexpr QSize kLargestShown { kLargestShownSide, kLargestShownSide };
    // How long one picture may hold a decoder: a phone photo takes a fraction.
    static constexpr int kDecodeTimeBudgetMs = 3000;

    // The size to decode a canvas of that size at to fit within shown
    // (aspect kept); an empty size when the canvas is refused.
    static QSize decodeSize(const QSize &canvas, const QSize &shown = kLargestShown);
    // The picture, bounded; null when unreadable or refused.
    static QImage read(const QByteArray &bytes, const QSize &shown = kLargestShown);
};

} // namespace ui
