#pragma once

#include "Image.h"
#include "ImageBounds.h"

#include <QByteArray>
#include <QList>

namespace ui
{

// Turns downloaded or stored bytes into pictures and back; safe on any thread.
// A picture stored by encode() keeps its scale; other bytes decode at scale 1.
// Every road reads the structure and the header first (ImageReading): bytes
// asking for unbounded work or a canvas past the budget are refused, a larger
// one than shown decodes scaled, keeping its size in points; a decoding past
// its time budget, or on a queue that closes, gives nothing.
class ImageDecoder
{
public:
    // The picture, or the first frame of an animation; null when unreadable.
    static Image decode(const QByteArray &data, const QSize &shown = ImageBounds::kLargestShown);
    // Every frame of an animation (one for a still picture) and the time the
    // whole sequence takes.
    struct Frames {
        QList<Image> images;
        qint64 durationMs = 0;
    };
    // How much an animation may cost: a few bytes can describe hundreds of
    // huge frames. 0 leaves a bound out.
    struct FrameBudget {
        int frames = 0;
        qint64 pixels = 0; // of every frame together
    };
    // An animation over the budget gives its first frame alone.
    static Frames decodeFrames(const QByteArray &data, const FrameBudget &budget,
        const QSize &shown = ImageBounds::kLargestShown);
    static Frames decodeFrames(const QByteArray &data); // no frame budget
    // PNG bytes that decode() reads back with the same scale.
    static QByteArray encode(const Image &image);
};

} // namespace ui
