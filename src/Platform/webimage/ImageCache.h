#pragma once

#include "Image.h"
#include "WebImageTypes.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

namespace ui
{

// The pictures of the process by key (usually a full address; derived copies
// use keys of their own): a memory cache over a disk cache in one folder,
// whose file names are a hash of the key and whose size is capped (oldest
// files go first). In memory, a picture stays while anything else holds it
// (keeping it costs nothing more); of the pictures only the cache holds (a
// page gone, a one-off splash), the latest asked for stay up to
// kUnheldMemoryBytes: the rest read back from disk when asked again. Every
// operation is safe on any thread.
class ImageCache
{
public:
    static constexpr qint64 kDefaultMaxDiskBytes = 100LL * 1024 * 1024;
    static constexpr qsizetype kUnheldMemoryBytes = 2 << 20;

    explicit ImageCache(QString folder, qint64 maxDiskBytes = kDefaultMaxDiskBytes);

    // The process-wide cache under the data folder's "ImageCache"; tests may
    // put another in its place.
    static std::shared_ptr<ImageCache> shared();
    static void setShared(std::shared_ptr<ImageCache> cache);

    // Memory first, then disk (a disk hit is kept in memory); type tells which.
    Image imageFromCache(const QString &key, ImageCacheType *type = nullptr);
    Image imageFromMemory(const QString &key) const;
    // Synchronous disk read, for renderers that draw off the main thread.
    Image imageFromDisk(const QString &key) const;
    // The stored bytes (animated pictures keep all their frames there).
    QByteArray dataFromDisk(const QString &key) const;

    // The picture kept in memory under key when there is one, else image,
    // then kept: two reads of one key share one picture.
    Image keepInMemory(const Image &image, const QString &key);
    // Memory and, when toDisk, disk. Bytes, when given, are what goes to disk
    // (the original download); otherwise the picture is encoded.
    void storeImage(
        const Image &image, const QString &key, bool toDisk = true, const QByteArray &bytes = {});
    void storeInMemory(const Image &image, const QString &key);
    void removeImage(const QString &key);
    void clearMemory();
    // The pictures only the memory cache holds let go (read from disk when
    // asked again).
    void dropUnheldFromMemory();
    void clearDisk();

    QString folder() const { return m_folder; }
    // The file a key is stored in: the folder and the key's SHA-256.
    QString pathForKey(const QString &key) const;
    qint64 maxDiskBytes() const { return m_maxDiskBytes; }
    void setMaxDiskBytes(qint64 bytes);
    qint64 diskBytes() const;

private:
    struct MemoryEntry {
        Image image;
        quint64 lastAsked = 0;
    };

    void writeToDisk(const QString &key, const QByteArray &bytes);
    void trimDiskLocked();
    void insertInMemoryLocked(const Image &image, const QString &key);
    void trimMemoryLocked(qsizetype unheldBytes = kUnheldMemoryBytes);

    const QString m_folder;
    qint64 m_maxDiskBytes;
    mutable QMutex m_memoryMutex;
    mutable QHash<QString, MemoryEntry> m_memory;
    mutable quint64 m_memoryClock = 0;
    mutable QMutex m_diskMutex;
    qint64 m_diskBytes = 0;
};

} // namespace ui
