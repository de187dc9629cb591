/*
 * Exercises the picture cache and the decoder directly, with no loader or network in between. The
 * cache tests build their pictures in memory and store them in a folder of their own, then tell
 * from the reported type, and from a second cache opened on the same folder, whether an answer
 * came from memory or disk. Whether a bitmap is shared or merely equal is told by its cacheKey.
 * The decoder tests feed in encoded bytes and compare frame counts, sizes and, for refused
 * canvases, the growth of the process's peak memory.
 */
#include "ImageCache.h"
#include "ImageBounds.h"
#include "ImageDecoder.h"
#include "ProcessMemory.h"
#include "TestSupport.h"
#include "TinyGif.h"

#include <QBuffer>
#include <QDir>
#include <QUuid>

namespace
{

// The scale divides the side to give the size in points: 8 pixels at scale 2 are 4 x 4 points. At
// four bytes a pixel, a side of 512 takes 512 * 512 * 4 bytes, the one MiB the memory test counts
// in.
ui::Image filled(int side, QColor color, qreal scale = 1)
{
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(color);
    return ui::Image(bitmap, scale);
}

// A new id at each call keeps one test's files, or an earlier run's, from being found by another.
// The path is only composed here; no folder is made.
QString freshFolder()
{
    return lqtest::dataDir() + "/cache-" + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(ImageCacheTest, StoresLooksUpAndRemovesByAnyKey)
{
    const QString folder = freshFolder();
    ui::ImageCache cache(folder);
    cache.storeImage(filled(8, Qt::red, 2), "face/1.jpgradiusCache");
    ui::ImageCacheType type;
    EXPECT_EQ(cache.imageFromCache("face/1.jpgradiusCache", &type).size(), QSizeF(4, 4));
    EXPECT_EQ(type, ui::ImageCacheType::Memory);

    // A second cache on the same folder starts with nothing in memory, so its first hit has to
    // come from the file.
    ui::ImageCache reopened(folder);
    const ui::Image fromDisk = reopened.imageFromCache("face/1.jpgradiusCache", &type);
    EXPECT_EQ(type, ui::ImageCacheType::Disk);
    EXPECT_EQ(fromDisk.scale(), 2) << "a stored copy keeps its scale";
    EXPECT_EQ(fromDisk.bitmap().pixelColor(3, 3), QColor(Qt::red));
    // Must follow the read above: it is that disk hit which puts the picture in this cache's
    // memory.
    EXPECT_FALSE(reopened.imageFromMemory("face/1.jpgradiusCache").isNull())
        << "a disk hit is kept in memory";

    reopened.removeImage("face/1.jpgradiusCache");
    EXPECT_TRUE(reopened.imageFromCache("face/1.jpgradiusCache", &type).isNull());
    // A miss writes the type as well; it still held Disk from the earlier lookup.
    EXPECT_EQ(type, ui::ImageCacheType::None);
    // A third cache has no memory of the key, so this shows that the file itself is gone, not just
    // an entry in the cache that removed it.
    EXPECT_TRUE(ui::ImageCache(folder).imageFromDisk("face/1.jpgradiusCache").isNull());
    EXPECT_EQ(reopened.diskBytes(), 0);
}

// In memory a picture in use stays; of those only the cache holds, the latest
// asked for stay within a budget, the rest come back from disk; two reads of
// one key at once end in one picture.
TEST(ImageCacheTest, MemoryKeepsWhatIsHeldAndOnlyTheLatestOfTheRest)
{
    ui::ImageCache cache(freshFolder());
    const ui::Image held = filled(512, Qt::red); // one MiB
    // The budget holds two of these pictures but not three. The evictions expected below rest on
    // that, so a change of the constant stops the test here instead of failing it further down.
    ASSERT_GE(ui::ImageCache::kUnheldMemoryBytes, 2 * held.bitmap().sizeInBytes());
    ASSERT_LT(ui::ImageCache::kUnheldMemoryBytes, 3 * held.bitmap().sizeInBytes());
    cache.storeImage(held, "held");
    // Each let go at once: the cache trims as the next one comes.
    for (const char *key : { "b", "c", "d", "e" })
        cache.storeImage(filled(512, Qt::blue), key);
    // Equal cache keys mean the same shared pixels, not a second decoding that looks alike.
    EXPECT_EQ(cache.imageFromMemory("held").bitmap().cacheKey(), held.bitmap().cacheKey());
    // When "e" arrives, "b", "c" and "d" are held by the cache alone: three MiB against a budget
    // of less than three, so the oldest goes and two stay. "held" does not count, as the local
    // variable still shares it.
    EXPECT_TRUE(cache.imageFromMemory("b").isNull()) << "the oldest of the rest";
    EXPECT_FALSE(cache.imageFromMemory("c").isNull());
    EXPECT_FALSE(cache.imageFromMemory("d").isNull());
    ui::ImageCacheType type;
    // Comes after the memory checks because this read brings "b" back into memory and may push
    // others out.
    EXPECT_FALSE(cache.imageFromCache("b", &type).isNull());
    EXPECT_EQ(type, ui::ImageCacheType::Disk);

    // Each imageFromDisk call decodes a bitmap of its own, as two simultaneous loads would. The
    // second call must hand back the first bitmap, still in use here, and let its own go.
    const ui::Image first = cache.keepInMemory(cache.imageFromDisk("held"), "f");
    const ui::Image second = cache.keepInMemory(cache.imageFromDisk("held"), "f");
    EXPECT_EQ(second.bitmap().cacheKey(), first.bitmap().cacheKey());

    // Letting go of what only the cache holds keeps the pictures in use.
    cache.dropUnheldFromMemory();
    EXPECT_EQ(cache.imageFromMemory("held").bitmap().cacheKey(), held.bitmap().cacheKey());
    EXPECT_EQ(cache.imageFromMemory("f").bitmap().cacheKey(), first.bitmap().cacheKey());
    // The earlier lookups returned temporaries that are gone by now, so nothing outside the cache
    // holds these three.
    for (const char *key : { "c", "d", "e" })
        EXPECT_TRUE(cache.imageFromMemory(key).isNull()) << key;
    // Dropping from memory leaves the files alone: the picture is read again from disk.
    EXPECT_FALSE(cache.imageFromCache("d", &type).isNull());
    EXPECT_EQ(type, ui::ImageCacheType::Disk);
}

TEST(ImageCacheTest, DiskStaysUnderItsCapByDroppingTheOldestFiles)
{
    const QString folder = freshFolder();
    const QByteArray bytes = ui::ImageDecoder::encode(filled(64, Qt::blue));
    // Room for three encoded pictures and ten bytes to spare, so a fourth file of that size goes
    // over the cap.
    ui::ImageCache cache(folder, bytes.size() * 3 + 10);
    for (int i = 0; i < 6; ++i) {
        cache.storeImage(filled(64, Qt::blue), QString::number(i));
        QFile file(cache.pathForKey(QString::number(i)));
        file.open(QIODevice::ReadWrite);
        // Files written in quick succession could carry the same time and leave the order of
        // eviction to chance. Stamps one second apart, all in the past, make "0" the oldest and
        // leave a file just being stored newer than those stamped before it. Qt sets the time only
        // on an open file.
        file.setFileTime(
            QDateTime::fromSecsSinceEpoch(1'700'000'000 + i), QFileDevice::FileModificationTime);
    }
    EXPECT_LE(cache.diskBytes(), cache.maxDiskBytes());
    EXPECT_TRUE(cache.imageFromDisk("5").isNull() == false) << "the newest stays";
    EXPECT_TRUE(cache.imageFromDisk("0").isNull()) << "the oldest goes";
    // The cache keeps a running count of its bytes; adding up the real files shows that it stayed
    // in step through the evictions.
    qint64 onDisk = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        onDisk += file.size();
    EXPECT_EQ(onDisk, cache.diskBytes());
}

TEST(ImageCacheTest, UnwritableFolderLosesOnlyTheDiskCopy)
{
    const QString folder = freshFolder();
    ui::ImageCache cache(folder);
    // The folder is replaced by a plain file: every disk write fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Stored while no write can succeed; the lookup below can then be answered from memory alone.
    cache.storeImage(filled(4, Qt::green), "k");
    EXPECT_FALSE(cache.imageFromCache("k").isNull());
    // A write that failed must not be counted, or the total would drift from what the folder
    // holds.
    EXPECT_EQ(cache.diskBytes(), 0);
}

TEST(ImageDecoderTest, AnimatedPictureGivesItsFirstFrameOrAllFrames)
{
    const QByteArray gif = lqtest::readTestData("webimage/three_frames.gif");
    ASSERT_FALSE(gif.isEmpty());
    const ui::Image first = ui::ImageDecoder::decode(gif);
    ASSERT_FALSE(first.isNull());
    const ui::ImageDecoder::Frames frames = ui::ImageDecoder::decodeFrames(gif);
    ASSERT_EQ(frames.images.size(), 3);
    EXPECT_EQ(frames.images.first().bitmap(), first.bitmap());
    // The frames differ, so the equality above shows that decode gives the first frame and not
    // just any of them.
    EXPECT_NE(frames.images.at(1).bitmap(), first.bitmap());
    EXPECT_GT(frames.durationMs, 0);

    EXPECT_EQ(
        ui::ImageDecoder::decodeFrames(ui::ImageDecoder::encode(filled(4, Qt::red))).images.size(),
        1);
    EXPECT_TRUE(ui::ImageDecoder::decodeFrames("junk").images.isEmpty());
}

// A few bytes may describe hundreds of huge frames: past the budget's frames
// or pixels the animation gives its first frame alone, decoded once.
TEST(ImageDecoderTest, AnAnimationOverItsBudgetGivesItsFirstFrame)
{
    // Both limits are inclusive: 100 frames of 200 x 200 are exactly 4,000,000 pixels and pass.
    // 101 frames of 20 x 20 are only 40,400 pixels but one frame too many; 5 frames of 1000 x 1000
    // are few but make 5,000,000 pixels.
    const ui::ImageDecoder::FrameBudget budget { .frames = 100, .pixels = 4'000'000 };
    const struct {
        const char *name;
        QSize size;
        int frames;
        int decoded;
    } cases[] = {
        { "within the budget", { 200, 200 }, 100, 100 },
        { "too many frames", { 20, 20 }, 101, 1 },
        { "too many pixels", { 1000, 1000 }, 5, 1 },
    };
    for (const auto &c : cases) {
        const QByteArray gif = lqtest::tinyGif(c.size, c.frames);
        const auto frames = ui::ImageDecoder::decodeFrames(gif, budget);
        ASSERT_EQ(frames.images.size(), c.decoded) << c.name << ", " << gif.size() << " bytes";
        EXPECT_EQ(frames.images.first().bitmap().size(), c.size) << c.name;
        // The frames last 80 ms each, so 100 of them give 8000; a picture cut down to one frame
        // has no duration.
        EXPECT_EQ(frames.durationMs, c.decoded > 1 ? c.decoded * 80 : 0) << c.name;
    }
    EXPECT_EQ(ui::ImageDecoder::decodeFrames(lqtest::tinyGif({ 1000, 1000 }, 5)).images.size(), 5)
        << "no frame budget, no bound on frames";
}

QByteArray png(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every road reads the header first: a few bytes declaring a huge canvas are
// refused before anything is decoded, and a large picture decodes no larger
// than it is shown, keeping its size in points.
TEST(ImageDecoderTest, AHugeCanvasIsRefusedAndALargePictureDecodesAtTheSizeShown)
{
    constexpr QSize kLargest = ui::ImageBounds::kLargestShown;
    // Fitting keeps the proportions and never enlarges: 400 x 200 in a box of 100 x 100 becomes
    // 100 x 50, while 40 x 30 stays as it is.
    const struct {
        const char *name;
        QByteArray bytes;
        QSize shown;
        QSize decoded; // empty: refused
    } cases[] = {
        { "a still 4000 x 4000 canvas", lqtest::tinyGif({ 4000, 4000 }, 1), kLargest, {} },
        { "300 frames of 4000 x 4000", lqtest::tinyGif({ 4000, 4000 }, 300), kLargest, {} },
        { "65535 x 65535", lqtest::tinyGif({ 65535, 65535 }, 1), kLargest, {} },
        { "3000 x 1500, larger than any screen", png({ 3000, 1500 }), kLargest, { 2048, 1024 } },
        { "400 x 200 shown in 100 x 100", png({ 400, 200 }), { 100, 100 }, { 100, 50 } },
        { "smaller than shown", png({ 40, 30 }), { 100, 100 }, { 40, 30 } },
    };
    constexpr qint64 kRefusedAllowance = 8LL * 1024 * 1024; // a 4000 x 4000 canvas is 64 MB
    for (const auto &c : cases) {
        // The peak only rises by itself, so without a reset a large decoding in one case would
        // hide the growth of the next.
        ASSERT_TRUE(lqtest::resetPeakResident());
        const qint64 before = lqtest::peakResidentBytes();
        const ui::Image still = ui::ImageDecoder::decode(c.bytes, c.shown);
        const auto frames = ui::ImageDecoder::decodeFrames(c.bytes, {}, c.shown);
        const QImage shown = ui::ImageBounds::read(c.bytes, c.shown);
        // Taken before the reference decoding further down, so it covers the three roads and
        // nothing else.
        const qint64 grown = lqtest::peakResidentBytes() - before;
        if (c.decoded.isEmpty()) {
            if (lqtest::kResidentMemoryMeasurable)
                EXPECT_LT(grown, kRefusedAllowance) << c.name;
            EXPECT_TRUE(still.isNull()) << c.name << ", " << c.bytes.size() << " bytes";
            EXPECT_TRUE(frames.images.isEmpty()) << c.name;
            EXPECT_TRUE(shown.isNull()) << c.name;
            continue;
        }
        ASSERT_FALSE(still.isNull()) << c.name;
        EXPECT_EQ(still.bitmap().size(), c.decoded) << c.name;
        EXPECT_EQ(shown.size(), c.decoded) << c.name;
        ASSERT_EQ(frames.images.size(), 1) << c.name;
        EXPECT_EQ(frames.images.first().bitmap().size(), c.decoded) << c.name;
        // Decoded at full size to learn the picture's own dimensions.
        const QImage canvas = QImage::fromData(c.bytes);
        // A bitmap made smaller gets a smaller scale to match: 2048 pixels standing for 3000
        // points is a scale of about 0.68. Layout then sees the same size whatever was decoded;
        // the tolerance is for rounding.
        EXPECT_NEAR(still.size().width(), canvas.width(), 0.5) << c.name << ": its size in points";
        EXPECT_LE(still.bitmap().sizeInBytes(), qint64(kLargest.width()) * kLargest.height() * 4);
    }
}

} // namespace
