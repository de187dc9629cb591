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

// The pages lying wholly within [start, start + bytes) made present in one
// call, then each touched once: by a read, or by writing a zero where the
// memory holds nothing yet. A fault per page costs several times the one
// call, and where the host keeps the page tables a present page still traps
// on the program's first access; both are taken here, not by whoever draws
// or allocates there next.
enum class FirstTouch { Read, WriteZero };
void makePagesPresent(void *start, size_t bytes, FirstTouch touch);

} // namespace ui
