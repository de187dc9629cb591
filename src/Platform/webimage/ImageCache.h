#pragma once

#include "Image.h"
#include "WebImageTypes.h"

#include <QCache>
#include <QMutex>
#include <QString>

#include <memory>

namespace ui
{

// The pictures of the process by key (usually a full address; derived copies
// use keys of their own): a memory cache over a disk cache in one folder,
// whose file names are a hash of the key and whose size is capped (oldest
// files go first). Every operation is safe on any thread.
class ImageCache
{
public:
    static constexpr qint64 kDefaultMaxDiskBytes = 100LL * 1024 * 1024;
    static constexpr qint64 kDefaultMaxMemoryBytes = 64LL * 1024 * 1024;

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

    // Memory and, when toDisk, disk. Bytes, when given, are what goes to disk
    // (the original download); otherwise the picture is encoded.
    void storeImage(
        const Image &image, const QString &key, bool toDisk = true, const QByteArray &bytes = {});
    void storeInMemory(const Image &image, const QString &key);
    void removeImage(const QString &key);
    void clearMemory();
    void clearDisk();

    QString folder() const { return m_folder; }
    // The file a key is stored in: the folder and the key's SHA-256.
    QString pathForKey(const QString &key) const;
    qint64 maxDiskBytes() const { return m_maxDiskBytes; }
    void setMaxDiskBytes(qint64 bytes);
    qint64 diskBytes() const;

private:
    void writeToDisk(const QString &key, const QByteArray &bytes);
    void trimDiskLocked();

    const QString m_folder;
    qint64 m_maxDiskBytes;
    mutable QMutex m_memoryMutex;
    QCache<QString, Image> m_memory;
    mutable QMutex m_diskMutex;
    qint64 m_diskBytes = 0;
};

} // namespace ui
