/*
 * Gives large pictures a memory mapping of their own and faults pages in ahead of use. The
 * mapping's record travels with the QImage as its cleanup argument; small pictures, and large ones
 * whose mapping fails, take QImage's own allocation instead.
 */
#include "MappedPixels.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui
{

void MappedPixels::release(void *info)
{
    auto *mapping = static_cast<MappedPixels *>(info);
    ::munmap(mapping->start, mapping->length);
    delete mapping;
}

QImage blankImage(const QSize &pixels)
{
    constexpr auto format = QImage::Format_ARGB32_Premultiplied;
    constexpr qsizetype pixelBytes = 4;
    const qsizetype rowBytes = qsizetype(std::max(pixels.width(), 0)) * pixelBytes;
    // Dividing by the height first keeps the byte count within int. A picture of 256 x 128 takes
    // exactly 131072 bytes and is mapped; 256 x 127 is not.
    const bool large = pixels.height() > 0
        && rowBytes <= std::numeric_limits<int>::max() / pixels.height()
        && rowBytes * pixels.height() >= kOwnMappingBytes;
    if (large) {
        const auto length = size_t(rowBytes * pixels.height());
        // Anonymous pages are zero: transparent black in this format.
        void *start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (start != MAP_FAILED)
            return QImage(static_cast<uchar *>(start), pixels.width(), pixels.height(), rowBytes,
                format, &MappedPixels::release, new MappedPixels { start, length });
    }
    QImage image(pixels, format);
    image.fill(Qt::transparent);
    return image;
}

void makePagesPresent(void *start, size_t bytes, FirstTouch touch)
{
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    // The start rounds up and the end down, so a page shared with neighbouring data is never
    // written: 10000 bytes from 5000 leave 8192 to 12288, one page.
    const std::uintptr_t begin = (at + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (at + bytes) & ~(kPage - 1);
    if (end <= begin)
        return;
#ifdef MADV_POPULATE_WRITE
    // Older kernels refuse it: the touches below fault the pages in then.
    ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    // The volatile access keeps the compiler from dropping a touch whose result nobody uses.
    for (std::uintptr_t page = begin; page < end; page += kPage) {
        if (touch == FirstTouch::Read)
            (void)*reinterpret_cast<const volatile char *>(page);
        else
            *reinterpret_cast<volatile char *>(page) = 0;
    }
}

} // namespace ui
