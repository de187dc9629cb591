/*
 * Stores decoded pixels in a file, so that a later run can map them instead of making them again.
 * A key taken from the source file's size and modification time, plus the size the picture was
 * made for, ties the file to its source. Reading checks the header, then the file's length, then
 * the pixels, and answers an empty result at the first mismatch. Writing fills the same header and
 * replaces the file as a whole.
 */
#include "PixelFile.h"

#include "Crc32c.h"
#include "MappedPixels.h"
#include "PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui
{

namespace
{

// 2: CRC-32C rather than zlib's CRC-32; a file of 1 is made again.
constexpr char kMagic[8] = { 'L', 'Q', 'P', 'I', 'X', 'E', 'L', '2' };
// With both sides held to this, the pixels come to at most 1 GiB, so the size sums below cannot
// overflow.
constexpr quint32 kLargestSide = 16384;
constexpr qsizetype kBytesPerPixel = 4;

// Host byte order: the file is made and read on the same machine.
struct Header {
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 madeForWidth;
    quint32 madeForHeight;
    qint64 sourceBytes;
    qint64 sourceModifiedNs;
    quint32 pixelsCrc;
    quint8 reserved[16];
    quint32 headerCrc; // of every byte before it
};
// The struct is written and checksummed as raw bytes, so its layout is the file's format.
static_assert(sizeof(Header) == 64);

quint32 headerChecksum(const Header &header)
{
    return crc32c(0, &header, offsetof(Header, headerCrc));
}

bool fits(quint32 width, quint32 height)
{
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// A read may return fewer bytes than asked, so it repeats until the length is filled; a signal's
// interruption is retried, and an early end of file counts as failure.
bool readFully(int fd, void *into, qsizetype length)
{
    auto *at = static_cast<char *>(into);
    while (length > 0) {
        const ssize_t got = ::read(fd, at, size_t(length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        length -= got;
    }
    return true;
}

} // namespace

PixelFile::Key PixelFile::keyOf(const QString &sourcePath, const QSize &madeFor)
{
    struct stat info;
    // A source that is missing or no regular file yields a key with only the made-for size set.
    if (::stat(QFile::encodeName(sourcePath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return { .madeFor = madeFor };
    // Seconds and nanoseconds join in one number: 1 s and 5 ns give 1000000005.
    return { qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
        madeFor };
}

QImage PixelFile::read(const QString &path, const Key &key)
{
    Found found = readMadeForAnySize(path, key);
    // The made-for size is compared only here; the other reader leaves it to its caller.
    return found.madeFor == key.madeFor ? std::move(found.image) : QImage();
}

PixelFile::Found PixelFile::readMadeForAnySize(const QString &path, const Key &key)
{
    if (key.sourceBytes < 0)
        return {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    // A mapping outlives its descriptor, so closing on every return is right for success too.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    Header header;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !readFully(fd, &header, sizeof header))
        return {};
    // The sides are checked before any size is computed from them.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0
        || header.headerCrc != headerChecksum(header) || !fits(header.width, header.height)
        || header.sourceBytes != key.sourceBytes || header.sourceModifiedNs != key.sourceModifiedNs)
        return {};
    const qsizetype rowBytes = qsizetype(header.width) * kBytesPerPixel;
    const qsizetype pixelBytes = rowBytes * header.height;
    // Must come before the mapping is read: touching pages past the end of a shortened file would
    // raise SIGBUS.
    if (qint64(info.st_size) != qint64(sizeof header) + pixelBytes)
        return {};
    // Mapped, not read: the page cache's own pages, no copy and no fresh pages to fault in.
    const size_t mappedBytes = size_t(info.st_size);
    // Mapped from offset 0, as an offset must be page-aligned; the pixels then begin 64 bytes in.
    void *mapped = ::mmap(nullptr, mappedBytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED)
        return {};
    const auto *pixels = static_cast<const uchar *>(mapped) + sizeof header;
    if (crc32c(0, pixels, pixelBytes) != header.pixelsCrc) {
        ::munmap(mapped, mappedBytes);
        return {};
    }
    // Records the mapping's true start, header included, since that is what has to be unmapped.
    // The pixels are passed as const, so a QImage that is written to copies them first.
    auto *mapping = new MappedPixels { mapped, mappedBytes };
    return { QImage(pixels, int(header.width), int(header.height), rowBytes,
                 QImage::Format_ARGB32_Premultiplied, &MappedPixels::release, mapping),
        QSize(int(header.madeForWidth), int(header.madeForHeight)) };
}

bool PixelFile::write(const QString &path, const Key &key, const QImage &image)
{
    if (image.isNull() || !fits(quint32(image.width()), quint32(image.height()))
        || key.madeFor.isEmpty())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qsizetype rowBytes = pixels.width() * kBytesPerPixel;
    // Zeroing matters: the pixel checksum grows from 0, and the reserved bytes count in the
    // header's own.
    Header header {};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = quint32(pixels.width());
    header.height = quint32(pixels.height());
    header.madeForWidth = quint32(key.madeFor.width());
    header.madeForHeight = quint32(key.madeFor.height());
    header.sourceBytes = key.sourceBytes;
    header.sourceModifiedNs = key.sourceModifiedNs;
    // Chained row by row, this equals the single pass the reader makes over the joined rows.
    for (int y = 0; y < pixels.height(); ++y)
        header.pixelsCrc = crc32c(header.pixelsCrc, pixels.constScanLine(y), rowBytes);
    // Comes last, as it covers every field set above.
    header.headerCrc = headerChecksum(header);

    if (!platform::PrivateFiles::makeFolder(QFileInfo(path).absolutePath()))
        return false;
    // Writes go to a temporary file that commit() renames into place, so a reader finds the old
    // file or the complete new one, and pictures mapped from the old one keep their pixels.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the first byte is written, so the contents never sit under wider permissions.
    file.setPermissions(platform::PrivateFiles::kFileMode);
    bool written = file.write(reinterpret_cast<const char *>(&header), sizeof header)
        == qint64(sizeof header);
    // Rows go out without any padding, as the reader expects width times 4 bytes for each.
    for (int y = 0; written && y < pixels.height(); ++y)
        written = file.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes)
            == rowBytes;
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace ui
