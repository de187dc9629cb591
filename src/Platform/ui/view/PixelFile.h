#pragma once

#include <QImage>
#include <QString>

namespace ui
{

// A picture kept as raw premultiplied pixels, so that a later run shows it
// without decoding. The file names what it was made from (the source file's
// size and modification time, and the size it was made for) and carries
// checksums of its header and pixels. A file that is missing, short, long or
// damaged, or made from something else, reads as a null image, and the caller
// makes it again. The picture read maps the file (read-only, unmapped with
// the last copy of the image); files are only ever replaced by a rename,
// never changed in place.
class PixelFile
{
public:
    struct Key {
        qint64 sourceBytes = -1; // -1: no source file
        qint64 sourceModifiedNs = 0;
        QSize madeFor;
        bool operator==(const Key &) const = default;
    };
    // The key of a picture made from this file for that size.
    static Key keyOf(const QString &sourcePath, const QSize &madeFor);

    static QImage read(const QString &path, const Key &key);
    // As read(), for whatever size the file was made: madeFor says which
    // (read before that size is known, checked once it is).
    struct Found {
        QImage image;
        QSize madeFor;
    };
    static Found readMadeForAnySize(const QString &path, const Key &key);
    // Replaces the file in one rename (0600, its folder made 0700).
    static bool write(const QString &path, const Key &key, const QImage &image);
};

} // namespace ui
