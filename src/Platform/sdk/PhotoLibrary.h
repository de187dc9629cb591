#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace platform
{

// The phone's photo album, stood in by the folder of the "album-dir" setting
// (the one the kit's image picker shows). The camera roll is that folder's
// pictures, oldest first by file time. A picture is named only by its asset
// URL "assets://album/<id>.<ext>", the id a hash of the file name: a URL is
// looked up among the folder's pictures and never becomes a path, so a
// crafted or unknown URL reads nothing.
//
// Pictures are decoded on the "photo_library_queue" and answered on the main
// thread; thumbnails (the picture's shape, at most kThumbnailPixels on the
// long side) are kept in a bounded cache and answered at once from it.
class PhotoLibrary
{
public:
    enum class ImageKind { Thumbnail, FullScreen, FullResolution };
    using ImageDone = std::function<void(const QImage &image, const QString &error)>;
    using WriteDone = std::function<void(const QString &assetURL, const QString &error)>;

    static constexpr int kThumbnailPixels = 256;
    static constexpr int kThumbnailCacheSize = 400;
    static constexpr auto kScheme = "assets";

    static PhotoLibrary &shared();
    // Forgets the cached thumbnails and the name index (tests).
    void reset();

    // The album permission, shared with the kit's image picker.
    static bool isAuthorized();

    // The camera roll's asset URLs, oldest first; nullopt with an error when
    // access is denied or the folder cannot be read. No folder set: empty.
    std::optional<QStringList> cameraRoll(QString *error = nullptr);
    // The URL a file name of the album gets (any thread).
    static QString assetURLForFileName(const QString &fileName);
    // Whether text is in our URL form at all (it may still name no picture).
    static bool isAssetURL(const QString &text);

    // The picture of an asset in the asked size; a null image and an error
    // when the URL names no picture of the album or it cannot be decoded.
    // guard: the answer is dropped when it has gone.
    void requestImage(
        const QString &assetURL, ImageKind kind, std::weak_ptr<const void> guard, ImageDone done);
    // The cached thumbnail, when there is one.
    std::optional<QImage> cachedThumbnail(const QString &assetURL) const;
    // Reads the picture now, on the calling thread (for a send that cannot
    // wait); null when the URL names no picture.
    QImage readImageNow(const QString &assetURL, ImageKind kind);
    // The picture's own size in pixels, from its header; nullopt when the URL
    // names no picture.
    std::optional<QSize> pixelSize(const QString &assetURL);
    // The pixel box a full-screen image is fitted into.
    static QSize fullScreenPixels();

    // Writes encoded picture bytes as a new PNG named by the time, with the
    // metadata as text entries; answers the new asset URL, or an error when
    // the folder is not set, cannot be written, or access is denied.
    void writeImageDataToSavedPhotosAlbum(const QImage &image, const QVariantMap &metadata,
        std::weak_ptr<const void> guard, WriteDone done);

private:
    PhotoLibrary() = default;
    // The path behind a URL, only as found in the folder's listing.
    QString pathForURL(const QString &assetURL);
    void rememberThumbnail(const QString &assetURL, const QImage &image);

    QHash<QString, QString> m_paths; // asset URL -> file path, from the last listing
    QString m_indexedFolder;
    qint64 m_indexedFolderTime = -1; // the folder's own time at the listing
    QStringList m_roll; // the listing, oldest first
    QHash<QString, QImage> m_thumbnails;
    std::list<QString> m_thumbnailOrder; // oldest use first
    QSet<QString> m_pendingNames; // files being written
    struct ThumbnailWaiter {
        std::weak_ptr<const void> guard;
        ImageDone done;
    };
    QHash<QString, std::vector<ThumbnailWaiter>> m_thumbnailWaiters; // decodes on their way
};

} // namespace platform
