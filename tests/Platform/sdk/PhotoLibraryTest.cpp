/*
 * Exercises the photo library on a temporary album folder with real image files. Tests add
 * pictures or write them through the library, then ask for them by asset URL. Reads and writes
 * finish on a work queue and answer through the event loop, so the request() and write() helpers
 * drain both before they return. Requests also carry a guard object, and an answer is dropped once
 * its guard is gone. Access rights and the album folder are shared settings that a test may change
 * midway.
 */
#include "AlbumTestSupport.h"

#include <QImageReader>

using platform::PhotoLibrary;

namespace
{

class PhotoLibraryTest : public lqtest::ClockTest
{
protected:
    // Turns the asynchronous request into a plain call. A failed request also gives a null image,
    // so the answered flag is checked to tell a failure from a callback that never came.
    QImage request(const QString &url, PhotoLibrary::ImageKind kind, QString *error = nullptr)
    {
        QImage answer;
        bool answered = false;
        PhotoLibrary::shared().requestImage(
            url, kind, guard, [&](const QImage &image, const QString &err) {
                answer = image;
                answered = true;
                if (error)
                    *error = err;
            });
        // Must come before the return, since the callback writes to locals of this method.
        albumtest::drain();
        EXPECT_TRUE(answered) << url.toStdString();
        return answer;
    }
    // Answers the new asset URL, or an empty one on failure. The error is required here, unlike in
    // request(), and is overwritten with an empty text on success.
    QString write(const QImage &image, const QVariantMap &metadata, QString *error)
    {
        QString url;
        PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(
            image, metadata, guard, [&](const QString &u, const QString &e) {
                url = u;
                *error = e;
            });
        albumtest::drain();
        return url;
    }

    // Lives as long as the fixture, so answers to requests made with it are delivered.
    std::shared_ptr<int> guard = std::make_shared<int>(0);
    albumtest::AlbumFolder album;
};

TEST_F(PhotoLibraryTest, UrlsAreStableIdsOldestFirstAndThumbnailsKeepTheShape)
{
    // Wide, tall, square and very wide shapes; 100 x 100 and 3000 x 1000 also cover a small and a
    // large source.
    struct Case {
        QSize size;
    } cases[] = { { { 400, 300 } }, { { 1000, 250 } }, { { 200, 800 } }, { { 100, 100 } },
        { { 3000, 1000 } } };
    QStringList added;
    for (const Case &c : cases)
        added << album.add(c.size, albumtest::AlbumFolder::colorOf(added.size()));

    const auto roll = PhotoLibrary::shared().cameraRoll();
    ASSERT_TRUE(roll);
    // add() dates the files an hour apart, so the order of adding is the order of age and the roll
    // must list the oldest first.
    EXPECT_EQ(*roll, added);
    for (const QString &url : added) {
        EXPECT_TRUE(PhotoLibrary::isAssetURL(url)) << url.toStdString();
        EXPECT_FALSE(url.contains("photo-")) << "the file name leaks into " << url.toStdString();
    }
    PhotoLibrary::shared().reset(); // a restart
    // The same URLs must come back without anything remembered, so they can be stored and used in
    // a later run.
    EXPECT_EQ(*PhotoLibrary::shared().cameraRoll(), added);

    for (int i = 0; i < added.size(); ++i) {
        const QSize size = cases[i].size;
        const QImage thumb = request(added[i], PhotoLibrary::ImageKind::Thumbnail);
        ASSERT_FALSE(thumb.isNull()) << i;
        EXPECT_LE(std::max(thumb.width(), thumb.height()), PhotoLibrary::kThumbnailPixels) << i;
        // The shape may differ only by rounding to whole pixels: 3000 x 1000 has a ratio of 3.0,
        // so the thumbnail must lie between 2.95 and 3.05.
        EXPECT_NEAR(
            qreal(thumb.width()) / thumb.height(), qreal(size.width()) / size.height(), 0.05)
            << i;
        EXPECT_TRUE(albumtest::showsColor(thumb, albumtest::AlbumFolder::colorOf(i))) << i;
        // The request just made must have left its thumbnail in the cache.
        EXPECT_TRUE(PhotoLibrary::shared().cachedThumbnail(added[i])) << i;
        EXPECT_EQ(request(added[i], PhotoLibrary::ImageKind::FullResolution).size(), size) << i;
        const QSize screen = request(added[i], PhotoLibrary::ImageKind::FullScreen).size();
        // Full screen is an upper bound in both directions, not an exact size, while full
        // resolution above must match the source exactly.
        EXPECT_TRUE(screen.width() <= PhotoLibrary::fullScreenPixels().width()
            && screen.height() <= PhotoLibrary::fullScreenPixels().height())
            << i;
    }
}

TEST_F(PhotoLibraryTest, AWrittenPictureIsTheNewestAssetWithItsMetadata)
{
    // These are dated about 30 days back, so the picture written now has to sort after them.
    album.addMany(3);
    QImage picture(90, 160, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QString error;
    const QString url = write(picture,
        { { "Orientation", 1 }, { "{Exif}", QVariantMap { { "Make", "test" } } } }, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(PhotoLibrary::isAssetURL(url)) << url.toStdString();
    const auto roll = PhotoLibrary::shared().cameraRoll();
    ASSERT_EQ(roll->size(), 4);
    EXPECT_EQ(roll->last(), url);
    EXPECT_EQ(request(url, PhotoLibrary::ImageKind::FullResolution).size(), picture.size());

    // The album's own pictures start with "photo-", so the pattern finds only the written file.
    const QStringList files = QDir(album.path).entryList({ "IMG_*.png" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QImageReader reader(QDir(album.path).filePath(files.first()));
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.text("Orientation"), "1");
    // A nested map is stored as compact JSON in one PNG text entry, while the plain number above
    // becomes "1".
    EXPECT_EQ(reader.text("{Exif}"), R"({"Make":"test"})");

    // A second write in the same millisecond takes a file of its own.
    EXPECT_NE(write(picture, {}, &error), url);
    EXPECT_EQ(PhotoLibrary::shared().cameraRoll()->size(), 5);
}

TEST_F(PhotoLibraryTest, DeniedAccessAndAnUnwritableFolderFailCleanly)
{
    // Added while access is still granted, so the later refusal is not due to a bad URL.
    const QString url = album.addMany(1).front();
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);

    ui::ImagePickerController::setAuthorizationStatus(
        ui::ImagePickerController::Authorization::Denied);
    QString error;
    // Without access there is no list at all, which is different from an empty list for an empty
    // album.
    EXPECT_FALSE(PhotoLibrary::shared().cameraRoll(&error));
    EXPECT_FALSE(error.isEmpty());
    QString readError;
    EXPECT_TRUE(request(url, PhotoLibrary::ImageKind::Thumbnail, &readError).isNull());
    EXPECT_FALSE(readError.isEmpty());
    EXPECT_TRUE(write(picture, {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // Access is given back so that the failures below can only come from the folder.
    ui::ImagePickerController::setAuthorizationStatus(
        ui::ImagePickerController::Authorization::Authorized);
    // A folder under a plain file can be neither made nor written, even by root.
    QFile plain(album.path + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::Settings::shared().set("album-dir", album.path + "/plain/album");
    // Cleared because the denied write left a text here that would satisfy the check below by
    // itself.
    error.clear();
    EXPECT_TRUE(write(picture, {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(PhotoLibrary::shared().cameraRoll());
}

TEST_F(PhotoLibraryTest, ACraftedUrlReadsNothing)
{
    const QString real = album.add({ 40, 30 }, Qt::blue);
    const QString outside = QDir(album.path).filePath("../outside.png");
    // A readable image really exists outside the album, so a null answer means the URL was refused
    // and not that the file was missing.
    QImage(8, 8, QImage::Format_RGB32).save(outside);
    // Made by the same function that names album files, but for a name that leaves the folder. A
    // correctly built URL must still match a file in the album.
    const QString hashOfOutside = PhotoLibrary::assetURLForFileName("../outside.png");
    const QString wrongSuffix = QString(real).replace(".png", ".jpg");
    // Covers a path inside the URL, file URLs and bare paths, the wrong suffix, changed case, an
    // added query, an id that matches no picture and a null string.
    for (const QString &url :
        { QStringLiteral("assets://album/../outside.png"), QStringLiteral("file://") + outside,
            outside, hashOfOutside, wrongSuffix, real.toUpper(), real + "?x=1",
            QStringLiteral("assets://album/0123456789abcdef.png"), QString() }) {
        QString error;
        EXPECT_TRUE(request(url, PhotoLibrary::ImageKind::FullResolution, &error).isNull())
            << url.toStdString();
        EXPECT_FALSE(error.isEmpty()) << url.toStdString();
        // The synchronous read has to refuse the same URLs as the queued one.
        EXPECT_TRUE(
            PhotoLibrary::shared().readImageNow(url, PhotoLibrary::ImageKind::Thumbnail).isNull())
            << url.toStdString();
    }
    // The unchanged URL still works, so the refusals above are not a general failure.
    EXPECT_FALSE(request(real, PhotoLibrary::ImageKind::FullResolution).isNull());
    // The file lies beside the album folder, so removing the album would not take it along.
    QFile::remove(outside);
}

TEST_F(PhotoLibraryTest, AnAnswerForAGoneRequesterIsDropped)
{
    const QString url = album.addMany(1).front();
    bool goneAnswered = false;
    QImage liveAnswer;
    {
        // The only owner of this guard is the block, which ends before the answers are drained.
        // The library must not keep the guard alive, or the first callback would still run.
        auto shortLived = std::make_shared<int>(0);
        PhotoLibrary::shared().requestImage(url, PhotoLibrary::ImageKind::Thumbnail, shortLived,
            [&](const QImage &, const QString &) { goneAnswered = true; });
        // A second asker while the first decode is on its way shares it.
        PhotoLibrary::shared().requestImage(url, PhotoLibrary::ImageKind::Thumbnail, guard,
            [&](const QImage &image, const QString &) { liveAnswer = image; });
    }
    albumtest::drain();
    // Dropping the first requester must not cancel the decode for the second, which still gets the
    // picture.
    EXPECT_FALSE(goneAnswered);
    EXPECT_TRUE(albumtest::showsColor(liveAnswer, albumtest::AlbumFolder::colorOf(0)));
}

} // namespace
