/*
 * Serves the pictures of one folder under opaque asset URLs, decodes them at a bounded size and
 * writes new ones into the folder. A request that misses the thumbnail cache is checked for
 * permission and form, looked up in the index that cameraRoll() builds, decoded on the photo queue
 * and answered on the main thread. The index, the cache, the waiter lists and the pending names
 * have no lock, so the methods that touch them must stay on one thread; the queued work uses only
 * values it captured.
 */
#include "PhotoLibrary.h"

#include "ImagePickerController.h"
#include "Log.h"
#include "RunLoop.h"
#include "Screen.h"
#include "Settings.h"
#include "WorkQueue.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include <sys/stat.h>

namespace platform
{

namespace
{

const QStringList kPictureSuffixes { "png", "jpg", "jpeg", "bmp", "gif", "webp" };
constexpr int kIdHexChars = 16;

ui::WorkQueue &photoQueue()
{
    return ui::WorkQueue::named(QStringLiteral("photo_library_queue"));
}

QString albumFolder()
{
    return Settings::shared().value("album-dir");
}

// Decodes at most the asked box (keeping the shape, never enlarging).
QImage decodePicture(const QString &path, const QSize &box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is set before read(), so formats that can scale while decoding need not build the
    // full bitmap. A 4000x3000 picture in a 256 box becomes 256x192. expandedTo() matters for very
    // thin pictures: 10000x10 would otherwise round down to 256x0.
    if (box.isValid() && size.isValid()
        && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

// An invalid size means no limit; decodePicture() then leaves the picture as large as it is.
QSize boxFor(PhotoLibrary::ImageKind kind)
{
    switch (kind) {
    case PhotoLibrary::ImageKind::Thumbnail:
        return { PhotoLibrary::kThumbnailPixels, PhotoLibrary::kThumbnailPixels };
    case PhotoLibrary::ImageKind::FullScreen:
        return PhotoLibrary::fullScreenPixels();
    case PhotoLibrary::ImageKind::FullResolution:
        break;
    }
    return {};
}

// A file's modification time in ms (-1 when it cannot be read); read from
// the file system directly, as local-time conversions cost more than the stat.
qint64 modifiedMs(const QString &path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The cast makes the multiplication 64 bits wide. 5 s and 250000000 ns give 5250.
    return qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

QString metadataText(const QVariant &value)
{
    // PNG text entries hold plain strings, so a nested map is stored as compact JSON. Other values
    // go through toString(), which yields an empty text for types it cannot convert, such as a
    // QVariantList.
    if (value.typeId() == QMetaType::QVariantMap)
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(value.toMap()))
                                     .toJson(QJsonDocument::Compact));
    return value.toString();
}

} // namespace

PhotoLibrary &PhotoLibrary::shared()
{
    static PhotoLibrary library;
    return library;
}

// Pending names and thumbnail waiters stay: their queued work still finishes and removes its own
// entries, and clearing the waiters here would leave those requests unanswered.
void PhotoLibrary::reset()
{
    m_paths.clear();
    m_roll.clear();
    m_indexedFolder.clear();
    m_indexedFolderTime = -1;
    m_thumbnails.clear();
    m_thumbnailOrder.clear();
}

bool PhotoLibrary::isAuthorized()
{
    return ui::ImagePickerController::authorizationStatus()
        == ui::ImagePickerController::Authorization::Authorized;
}

QString PhotoLibrary::assetURLForFileName(const QString &fileName)
{
    // The name is hashed exactly as spelled, so "a.png" and "A.png" get different ids. Just the
    // suffix is lowercased, because isAssetURL() accepts no capitals: "Beach.JPG" ends in ".jpg".
    const QByteArray digest
        = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString id = QString::fromLatin1(digest.left(kIdHexChars));
    return QStringLiteral("%1://album/%2.%3")
        .arg(kScheme, id, QFileInfo(fileName).suffix().toLower());
}

bool PhotoLibrary::isAssetURL(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^assets://album/[0-9a-f]{%1}\\.(%2)$")
                                             .arg(kIdHexChars)
                                             .arg(kPictureSuffixes.join('|')));
    return form.match(text).hasMatch();
}

std::optional<QStringList> PhotoLibrary::cameraRoll(QString *error)
{
    if (!isAuthorized()) {
        if (error)
            *error = QStringLiteral("photo access denied");
        return std::nullopt;
    }
    const QString folder = albumFolder();
    // Emptying the index makes URLs of the former folder stop resolving, and the cleared folder
    // name forces a new listing once a folder is set again.
    if (folder.isEmpty()) {
        m_paths.clear();
        m_roll.clear();
        m_indexedFolder.clear();
        return QStringList();
    }
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isReadable()) {
        if (error)
            *error = QStringLiteral("album folder cannot be read");
        return std::nullopt;
    }
    // Adding, removing or renaming a picture changes the folder's own time;
    // while it stands still the last listing holds.
    const qint64 folderTime = modifiedMs(folder);
    if (folder == m_indexedFolder && folderTime == m_indexedFolderTime)
        return m_roll;
    struct Entry {
        qint64 timeMs;
        QString name;
        QString path;
    };
    std::vector<Entry> entries;
    const QFileInfoList files
        = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    entries.reserve(size_t(files.size()));
    for (const QFileInfo &file : files) {
        if (kPictureSuffixes.contains(file.suffix().toLower()))
            entries.push_back(Entry {
                modifiedMs(file.absoluteFilePath()), file.fileName(), file.absoluteFilePath() });
    }
    // The name breaks ties between equal times. Names are unique within a folder, so the order is
    // the same on every listing of the same files.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.timeMs != b.timeMs ? a.timeMs < b.timeMs : a.name < b.name;
    });
    m_paths.clear();
    QStringList urls;
    urls.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries) {
        const QString url = assetURLForFileName(entry.name);
        if (m_paths.contains(url))
            continue; // two names with one id: the first keeps it
        m_paths.insert(url, entry.path);
        urls << url;
    }
    // The stored time was read before the listing, so a change during the listing that moves the
    // folder's time causes another listing on the next call.
    m_indexedFolder = folder;
    m_indexedFolderTime = folderTime;
    m_roll = urls;
    return urls;
}

QString PhotoLibrary::pathForURL(const QString &assetURL)
{
    if (!isAuthorized() || !isAssetURL(assetURL))
        return {};
    // cameraRoll() lists again only when the folder or its time differs, so repeated requests for
    // an unknown URL do not each scan the album.
    if (m_indexedFolder != albumFolder() || !m_paths.contains(assetURL))
        cameraRoll(); // the folder changed, or the picture is new since the last listing
    const QString path = m_paths.value(assetURL);
    // The file may have been deleted since the listing, so an index entry alone does not prove
    // that it is still there.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return path;
}

std::optional<QSize> PhotoLibrary::pixelSize(const QString &assetURL)
{
    const QString path = pathForURL(assetURL);
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    // size() gives the stored size, before the orientation is applied, so a quarter turn swaps the
    // sides: 4000x3000 becomes 3000x4000. The value for 270 degrees contains the bit for 90, so
    // one test covers both turns.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    return turned ? size.transposed() : size;
}

QSize PhotoLibrary::fullScreenPixels()
{
    const ui::Screen &screen = ui::Screen::main();
    const QSizeF points = screen.bounds().size();
    // Screen bounds are in points: 375x667 at scale 2 gives a box of 750x1334 pixels.
    return (points * screen.scale()).toSize();
}

std::optional<QImage> PhotoLibrary::cachedThumbnail(const QString &assetURL) const
{
    const auto found = m_thumbnails.constFind(assetURL);
    if (found == m_thumbnails.constEnd())
        return std::nullopt;
    return *found;
}

void PhotoLibrary::rememberThumbnail(const QString &assetURL, const QImage &image)
{
    // A failed decode is not kept, so the next request tries the file again.
    if (image.isNull())
        return;
    // Storing a picture again moves its key to the back. A second copy in the list would use up a
    // place and could evict the picture too early.
    if (m_thumbnails.contains(assetURL))
        m_thumbnailOrder.remove(assetURL);
    m_thumbnails.insert(assetURL, image);
    m_thumbnailOrder.push_back(assetURL);
    // The map and the order list hold the same keys and must shrink together. With 400 places,
    // storing a 401st picture drops the one at the front.
    while (int(m_thumbnailOrder.size()) > kThumbnailCacheSize) {
        m_thumbnails.remove(m_thumbnailOrder.front());
        m_thumbnailOrder.pop_front();
    }
}

void PhotoLibrary::requestImage(
    const QString &assetURL, ImageKind kind, std::weak_ptr<const void> guard, ImageDone done)
{
    // A cached thumbnail is answered inside this call and without consulting guard, so callers
    // must be ready for done to run before requestImage() returns. The other answers arrive later
    // and are dropped if guard has expired.
    if (kind == ImageKind::Thumbnail) {
        if (auto cached = cachedThumbnail(assetURL)) {
            done(*cached, {});
            return;
        }
    }
    const QString path = pathForURL(assetURL);
    if (path.isEmpty()) {
        ui::WorkQueue::postToMain(std::move(guard),
            [done = std::move(done)] { done(QImage(), QStringLiteral("no such asset")); });
        return;
    }
    auto result = std::make_shared<QImage>();
    if (kind != ImageKind::Thumbnail) {
        photoQueue().runGuarded(
            std::move(guard),
            [path, box = boxFor(kind), result] { *result = decodePicture(path, box); },
            [result, done = std::move(done)] {
                done(*result,
                    result->isNull() ? QStringLiteral("cannot decode the picture") : QString());
            });
        return;
    }
    // One decode per thumbnail, however many cells ask for it meanwhile.
    auto &waiters = m_thumbnailWaiters[assetURL];
    waiters.push_back({ std::move(guard), std::move(done) });
    // The first waiter starts the decode and later ones only join the list. If three cells ask at
    // once, the second and third return here and share the first one's result.
    if (waiters.size() > 1)
        return;
    // No guard is passed, because the decode serves every waiter. If it were dropped along with
    // one owner, the list would never empty and later requests for this picture would start no new
    // decode.
    photoQueue().runThen([path, box = boxFor(kind), result] { *result = decodePicture(path, box); },
        [this, assetURL, result] {
            // take() removes the list before any callback runs. A callback may then request the
            // same picture again without altering the list being walked here.
            const std::vector<ThumbnailWaiter> answered = m_thumbnailWaiters.take(assetURL);
            rememberThumbnail(assetURL, *result);
            const QString error
                = result->isNull() ? QStringLiteral("cannot decode the picture") : QString();
            for (const ThumbnailWaiter &waiter : answered) {
                // Each guard is tested right before its own answer, since an earlier callback may
                // have destroyed a later waiter's owner.
                if (waiter.guard.lock())
                    waiter.done(*result, error);
            }
        });
}

// This does not join the waiters: a thumbnail already being decoded on the queue is decoded a
// second time here, and the result stored last stays in the cache.
QImage PhotoLibrary::readImageNow(const QString &assetURL, ImageKind kind)
{
    if (kind == ImageKind::Thumbnail) {
        if (auto cached = cachedThumbnail(assetURL))
            return *cached;
    }
    const QString path = pathForURL(assetURL);
    if (path.isEmpty())
        return {};
    const QImage image = decodePicture(path, boxFor(kind));
    if (kind == ImageKind::Thumbnail)
        rememberThumbnail(assetURL, image);
    return image;
}

void PhotoLibrary::writeImageDataToSavedPhotosAlbum(const QImage &image,
    const QVariantMap &metadata, std::weak_ptr<const void> guard, WriteDone done)
{
    const QString folder = albumFolder();
    QString refusal;
    if (!isAuthorized())
        refusal = QStringLiteral("photo access denied");
    else if (folder.isEmpty())
        refusal = QStringLiteral("no album folder");
    else if (image.isNull())
        refusal = QStringLiteral("no picture to write");
    // Only the first refusal that applies is reported, and nothing has been reserved yet, so there
    // is no pending name to release.
    if (!refusal.isEmpty()) {
        ui::WorkQueue::postToMain(
            std::move(guard), [done = std::move(done), refusal] { done({}, refusal); });
        return;
    }
    // The name is chosen here, on the main thread, so two writes in one
    // millisecond never take the same file.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(RunLoop::main().epochMs())
                              .toUTC()
                              .toString("yyyyMMdd_HHmmsszzz");
    QString name = QStringLiteral("IMG_%1.png").arg(stamp);
    // A queued write has no file under its final name yet, so the disk check alone would miss it;
    // m_pendingNames closes that gap. Three writes with one stamp end in ".png", "-1.png" and
    // "-2.png".
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(name)) || m_pendingNames.contains(name);
         ++n)
        name = QStringLiteral("IMG_%1-%2.png").arg(stamp).arg(n);
    m_pendingNames.insert(name);
    const QString path = QDir(folder).filePath(name);
    auto error = std::make_shared<QString>();
    photoQueue().runThen(
        [image, metadata, path, error] {
            QImage tagged = image;
            for (auto it = metadata.begin(); it != metadata.end(); ++it)
                tagged.setText(it.key(), metadataText(it.value()));
            // QSaveFile writes to a temporary file and renames it in commit(), so a listing never
            // meets a half-written picture under the final name.
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                *error = file.errorString();
                return;
            }
            QImageWriter writer(&file, "png");
            if (!writer.write(tagged)) {
                *error = writer.errorString();
                file.cancelWriting();
                return;
            }
            if (!file.commit())
                *error = file.errorString();
        },
        [this, name, guard = std::move(guard), error, done = std::move(done)] {
            // The name is released before the guard is tested, or a vanished caller would leave it
            // reserved. After a success the file itself keeps the name taken.
            m_pendingNames.remove(name);
            if (guard.expired())
                return;
            if (!error->isEmpty()) {
                LQLog(QStringLiteral("写入相册失败：%1").arg(*error));
                done({}, *error);
                return;
            }
            // The index is not updated here. The new file changes the folder's time, which makes
            // the next cameraRoll() list it.
            done(assetURLForFileName(name), {});
        });
}

} // namespace platform
