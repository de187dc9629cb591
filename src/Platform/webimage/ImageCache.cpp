/*
 * Looks a picture up by key in memory first and then on disk, and stores it in both. Memory
 * entries carry a counter value from their last request, which decides what trimming drops; disk
 * files go by their modification time. Each side has its own mutex, and no method holds both at
 * once, so there is no lock order to keep. Methods ending in Locked expect the caller to hold the
 * mutex of their side.
 */
#include "ImageCache.h"

#include "ImageDecoder.h"
#include "PrivateFiles.h"
#include "Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace ui
{

namespace
{

std::shared_ptr<ImageCache> &sharedSlot()
{
    static std::shared_ptr<ImageCache> cache;
    return cache;
}

// QDir::Time alone lists the newest first; reversed, the oldest come first, which trimDiskLocked()
// relies on. Reading does not change the modification time, so age counts from the last write, not
// the last use.
QFileInfoList cacheFiles(const QString &folder)
{
    return QDir(folder).entryInfoList(
        QDir::Files | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
}

} // namespace

ImageCache::ImageCache(QString folder, qint64 maxDiskBytes)
    : m_folder(std::move(folder))
    , m_maxDiskBytes(maxDiskBytes)
{
    platform::PrivateFiles::makeFolder(m_folder);
    // Files left from earlier runs count towards the cap. Nothing is trimmed here; that waits for
    // the next write or a new cap.
    for (const QFileInfo &file : cacheFiles(m_folder))
        m_diskBytes += file.size();
}

std::shared_ptr<ImageCache> ImageCache::shared()
{
    auto &cache = sharedSlot();
    if (!cache)
        cache = std::make_shared<ImageCache>(
            platform::Settings::shared().dataDir() + QStringLiteral("/ImageCache"));
    return cache;
}

void ImageCache::setShared(std::shared_ptr<ImageCache> cache)
{
    sharedSlot() = std::move(cache);
}

// The hash gives a name of 64 hex digits whatever the key's length or characters, so an address
// with slashes still makes one plain file name.
QString ImageCache::pathForKey(const QString &key) const
{
    const QByteArray hash
        = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + '/' + QString::fromLatin1(hash);
}

Image ImageCache::imageFromCache(const QString &key, ImageCacheType *type)
{
    if (type)
        *type = ImageCacheType::None;
    if (key.isEmpty())
        return {};
    Image image = imageFromMemory(key);
    if (!image.isNull()) {
        if (type)
            *type = ImageCacheType::Memory;
        return image;
    }
    image = imageFromDisk(key);
    if (!image.isNull()) {
        // The disk is read without the memory lock, so another thread may have stored the same key
        // meanwhile. Its picture is then returned in place of this one, and both callers share it.
        image = keepInMemory(image, key);
        if (type)
            *type = ImageCacheType::Disk;
    }
    return image;
}

// A lookup also counts as a request: it renews lastAsked, which is why the map and the clock are
// mutable.
Image ImageCache::imageFromMemory(const QString &key) const
{
    QMutexLocker lock(&m_memoryMutex);
    const auto found = m_memory.find(key);
    if (found == m_memory.end())
        return {};
    found->lastAsked = ++m_memoryClock;
    return found->image;
}

Image ImageCache::imageFromDisk(const QString &key) const
{
    return ImageDecoder::decode(dataFromDisk(key));
}

QByteArray ImageCache::dataFromDisk(const QString &key) const
{
    if (key.isEmpty())
        return {};
    // No disk lock is needed: writeToDisk() replaces a file in one step on commit, so a reader
    // finds the old bytes or the new ones, not a mixture.
    QFile file(pathForKey(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void ImageCache::storeImage(
    const Image &image, const QString &key, bool toDisk, const QByteArray &bytes)
{
    if (image.isNull() || key.isEmpty())
        return;
    storeInMemory(image, key);
    // An encoding that fails gives empty bytes, which writeToDisk() ignores: the picture is then
    // in memory only.
    if (toDisk)
        writeToDisk(key, bytes.isEmpty() ? ImageDecoder::encode(image) : bytes);
}

// Replaces a picture already kept under the key, unlike keepInMemory(), which prefers the one
// there.
void ImageCache::storeInMemory(const Image &image, const QString &key)
{
    if (image.isNull() || key.isEmpty())
        return;
    QMutexLocker lock(&m_memoryMutex);
    insertInMemoryLocked(image, key);
}

Image ImageCache::keepInMemory(const Image &image, const QString &key)
{
    if (image.isNull() || key.isEmpty())
        return image;
    QMutexLocker lock(&m_memoryMutex);
    if (const auto found = m_memory.find(key); found != m_memory.end()) {
        found->lastAsked = ++m_memoryClock;
        return found->image;
    }
    insertInMemoryLocked(image, key);
    return image;
}

void ImageCache::insertInMemoryLocked(const Image &image, const QString &key)
{
    m_memory.insert(key, { image, ++m_memoryClock });
    trimMemoryLocked();
}

void ImageCache::dropUnheldFromMemory()
{
    QMutexLocker lock(&m_memoryMutex);
    trimMemoryLocked(0);
}

// Keys are collected first, because removing entries during the walk would upset the iterator.
// Pictures in use elsewhere are neither counted nor dropped.
void ImageCache::trimMemoryLocked(qsizetype unheldBytes)
{
    // A bitmap nothing else shares is held by the cache alone.
    std::vector<std::pair<quint64, QString>> unheld;
    for (auto it = m_memory.cbegin(); it != m_memory.cend(); ++it) {
        if (it->image.bitmap().isDetached())
            unheld.emplace_back(it->lastAsked, it.key());
    }
    std::sort(unheld.begin(), unheld.end(), std::greater<>()); // the latest first
    qsizetype kept = 0;
    for (const auto &[asked, key] : unheld) {
        // Dropped pictures stay in the sum, so once the limit is passed all older ones go too.
        // With 2 MiB allowed and 1.5, 1 and 0.4 MiB from latest to oldest, only the first stays. A
        // limit of 0 drops them all.
        kept += m_memory.value(key).image.bitmap().sizeInBytes();
        if (kept > unheldBytes)
            m_memory.remove(key);
    }
}

void ImageCache::writeToDisk(const QString &key, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    QMutexLocker lock(&m_diskMutex);
    const QString path = pathForKey(key);
    // Overwriting counts only the difference: 500 bytes over a file of 300 add 200 to the total.
    const qint64 before = QFileInfo(path).exists() ? QFileInfo(path).size() : 0;
    QSaveFile file(path);
    // The file mode is set before any content is written. Until commit() succeeds the old file
    // stays in place, and an early return leaves the total unchanged.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(platform::PrivateFiles::kFileMode)
        || file.write(bytes) != bytes.size() || !file.commit())
        return; // a full disk loses only the disk copy
    m_diskBytes += bytes.size() - before;
    if (m_diskBytes > m_maxDiskBytes)
        trimDiskLocked();
}

void ImageCache::trimDiskLocked()
{
    // Oldest first, down to nine tenths of the cap so that trimming is rare.
    const qint64 target = m_maxDiskBytes * 9 / 10;
    // Counted afresh from the folder, which also corrects a running total that has drifted. With a
    // cap of 100 MiB, files go until at most 90 MiB are left; one that cannot be removed stays in
    // the count.
    qint64 total = 0;
    const QFileInfoList files = cacheFiles(m_folder);
    for (const QFileInfo &file : files)
        total += file.size();
    for (const QFileInfo &file : files) {
        if (total <= target)
            break;
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
    m_diskBytes = total;
}

void ImageCache::removeImage(const QString &key)
{
    {
        QMutexLocker lock(&m_memoryMutex);
        m_memory.remove(key);
    }
    QMutexLocker lock(&m_diskMutex);
    const QFileInfo file(pathForKey(key));
    const qint64 size = file.exists() ? file.size() : 0;
    if (size > 0 && QFile::remove(file.absoluteFilePath()))
        m_diskBytes -= size;
}

// Pictures held elsewhere live on, but the next request for their key reads a separate copy from
// disk.
void ImageCache::clearMemory()
{
    QMutexLocker lock(&m_memoryMutex);
    m_memory.clear();
}

void ImageCache::clearDisk()
{
    QMutexLocker lock(&m_diskMutex);
    for (const QFileInfo &file : cacheFiles(m_folder))
        QFile::remove(file.absoluteFilePath());
    m_diskBytes = 0;
}

void ImageCache::setMaxDiskBytes(qint64 bytes)
{
    QMutexLocker lock(&m_diskMutex);
    m_maxDiskBytes = bytes;
    // A lower cap takes effect at once, not at the next write.
    if (m_diskBytes > m_maxDiskBytes)
        trimDiskLocked();
}

qint64 ImageCache::diskBytes() const
{
    QMutexLocker lock(&m_diskMutex);
    return m_diskBytes;
}

} // namespace ui
