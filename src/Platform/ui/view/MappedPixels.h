#pragma once

#include <QImage>

#include <cstddef>

namespace ui
{

// Pictures and buffers this large are mapped on their own, by blankImage
// and, as the client sets its threshold, by the allocator.
constexpr int kOwnMappingBytes = 128 * 1024;

// Pixels in a mapping of their own, handed to a QImage as its cleanup: the
// pages go back to the system whole when the picture's last copy goes.
struct MappedPixels {
    void *start;
    size_t length;
    static void release(void *info);
};

// A picture to draw into, every pixel transparent. One mapped on its own has
// its pages mapped in with it, in one call: drawing into fresh pages
// otherwise takes a fault for each, which on a virtual machine costs more
// than the drawing (a window-sized picture of 2 MB: about 10 ms here). Null
// when there is no memory for it.
QImage blankImage(const QSize &pixels);

} // namespace ui
