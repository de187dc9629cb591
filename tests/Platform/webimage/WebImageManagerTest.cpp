/*
 * Runs whole loads through the manager against servers of the test's own and checks where each
 * answer comes from: memory, disk or the network. A Result gathers what the completion receives.
 * Its done flag, read straight after loadImage, tells an answer given within the call from one
 * that needs wait(). Counting the requests a server saw proves that a cache hit, a refusal or a
 * shared transfer did not go out again. The last two tests occupy the download decoders and send
 * an oversized body.
 */
#include "ImageDownloader.h"
#include "LargeBodyServer.h"
#include "ProcessMemory.h"
#include "WebImageTestSupport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSemaphore>

namespace
{

using ui::ImageCacheType;
using webimagetest::Result;

class WebImageManagerTest : public webimagetest::LoaderTest
{
};

TEST_F(WebImageManagerTest, LoadsFromTheNetworkThenMemoryThenDiskAfterARestart)
{
    const QUrl url = imageUrl("face/1.jpg");
    Result first;
    manager->loadImage(url, 0, first.completion());
    ASSERT_TRUE(first.wait());
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    // None means that neither cache had the picture, so it was fetched.
    EXPECT_EQ(first.type, ImageCacheType::None);
    EXPECT_EQ(first.image.size(), QSizeF(160, 160));
    EXPECT_EQ(first.url, url);

    Result second;
    manager->loadImage(url, 0, second.completion());
    EXPECT_TRUE(second.done) << "a memory hit answers at once";
    EXPECT_EQ(second.type, ImageCacheType::Memory);

    // Empties memory but keeps the folder, so the next load has to find the file.
    restart();
    Result third;
    manager->loadImage(url, 0, third.completion());
    ASSERT_TRUE(third.wait());
    EXPECT_EQ(third.type, ImageCacheType::Disk);
    // Compares pixels, so the copy on disk must be stored without loss.
    EXPECT_EQ(third.image.bitmap(), first.image.bitmap());
    // Checked last, so that it covers the three loads together.
    EXPECT_EQ(requestsFor("comm/face/1.jpg"), 1);
}

TEST_F(WebImageManagerTest, DiskFileIsNamedByTheKeysHashInsideItsFolder)
{
    // The slash and the query would make a subfolder or an awkward file name if the key were used
    // as it is; its SHA-256 in hex is a plain name of 64 characters.
    const QUrl url = imageUrl("face/sub/x.jpg?size=2");
    Result result;
    manager->loadImage(url, 0, result.completion());
    ASSERT_TRUE(result.wait());
    const QString key = ui::WebImageManager::cacheKey(url);
    const QString expected
        = folder + '/' + QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(cache->pathForKey(key), expected);
    // The answer may come before the file is written, so its presence is waited for.
    ASSERT_TRUE(lqtest::waitUntil([&] { return QFileInfo::exists(expected); }));
    // One picture leaves one file, with no temporary or companion file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(WebImageManagerTest, FailedAddressIsRefusedUntilARetryIsAsked)
{
    const QUrl url(service.httpBase() + "no/such/picture.png");
    Result first;
    manager->loadImage(url, 0, first.completion());
    ASSERT_TRUE(first.wait());
    EXPECT_TRUE(first.image.isNull());
    EXPECT_FALSE(first.error.isEmpty());
    EXPECT_TRUE(manager->isFailedUrl(url));

    Result refused;
    manager->loadImage(url, 0, refused.completion());
    // No wait here: a remembered failure answers within the call, and the request count below
    // stays at one.
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(requestsFor("no/such/picture.png"), 1);

    Result retried;
    // The option lifts the refusal for this load, which the second request at the server proves.
    manager->loadImage(url, ui::WebImageOption::RetryFailed, retried.completion());
    ASSERT_TRUE(retried.wait());
    EXPECT_EQ(requestsFor("no/such/picture.png"), 2);
}

TEST_F(WebImageManagerTest, UndecodableReplyFailsCleanly)
{
    // The reply claims to be a PNG but holds text, so the transfer succeeds and it is the decoding
    // that has to report the error.
    service.api().addPrefixHandler(
        "junk/",
        [](const StandinHttpRequest &) {
            StandinHttpResponse response;
            response.contentType = "image/png";
            response.body = "not a picture";
            return response;
        },
        StandinApi::Access::Open);
    Result result;
    manager->loadImage(QUrl(service.httpBase() + "junk/a.png"), 0, result.completion());
    ASSERT_TRUE(result.wait());
    EXPECT_TRUE(result.image.isNull());
    EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(WebImageManagerTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    // The file exists and is a real picture, so its refusal below is due to the kind of address
    // and not to a missing file.
    const QString file = lqtest::dataDir() + "/local.png";
    QImage(4, 4, QImage::Format_ARGB32).save(file);
    for (const QUrl &url : { QUrl(), QUrl::fromLocalFile(file), QUrl("ftp://127.0.0.1/a.png"),
             QUrl("data:image/png;base64,AAAA"), QUrl("http:///nohost.png") }) {
        Result result;
        // RetryFailed rules out a remembered failure as the reason for the refusal.
        manager->loadImage(url, ui::WebImageOption::RetryFailed, result.completion());
        EXPECT_TRUE(result.done) << url.toString().toStdString();
        EXPECT_TRUE(result.image.isNull()) << url.toString().toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << url.toString().toStdString();
    }
    // QUrl lower-cases the scheme as it parses, so capitals make no difference.
    EXPECT_TRUE(ui::ImageDownloader::isFetchable(QUrl("HTTPS://example.com/a.png")));
}

TEST_F(WebImageManagerTest, CancelledLoadNeverAnswers)
{
    Result cancelled;
    auto operation = manager->loadImage(imageUrl("face/cancel.jpg"), 0, cancelled.completion());
    // Cancelled before the test waits for anything, while the load is still under way.
    operation->cancel();
    Result other;
    manager->loadImage(imageUrl("face/other.jpg"), 0, other.completion());
    // A later load that runs to its end shows that the loader had time to answer the cancelled
    // one.
    ASSERT_TRUE(other.wait());
    // The condition is never true, so this just lets time pass in which a late answer could still
    // arrive.
    lqtest::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(cancelled.done);
}

TEST_F(WebImageManagerTest, LoadsOfOneAddressShareOneTransfer)
{
    Result a;
    Result b;
    const QUrl url = imageUrl("face/shared.jpg");
    // Both miss memory and disk, so both reach the downloader.
    manager->loadImage(url, 0, a.completion());
    // Asked before anything is waited for, so the first load has not finished and the second can
    // join its transfer.
    manager->loadImage(url, 0, b.completion());
    ASSERT_TRUE(a.wait());
    ASSERT_TRUE(b.wait());
    EXPECT_EQ(requestsFor("comm/face/shared.jpg"), 1);
    EXPECT_EQ(a.image.bitmap(), b.image.bitmap());
}

} // namespace

// A downloaded picture may hold a decoder for its whole time budget, both
// of them for two: a stored picture (the emotion panel's, a head seen
// before) does not wait behind them, a download does.
TEST_F(WebImageManagerTest, AStoredPictureComesWhileDownloadedOnesHoldTheDecoders)
{
    const QUrl stored = imageUrl("face/stored.jpg");
    Result first;
    manager->loadImage(stored, 0, first.completion());
    ASSERT_TRUE(first.wait());
    restart(); // a new run: the picture is on disk only

    // One semaphore counts the decoders taken, the other keeps them taken until the test lets go.
    QSemaphore held;
    QSemaphore gate;
    for (int i = 0; i < 2; ++i)
        ui::WorkQueue::downloadDecodeQueue().runThen(
            [&] {
                held.release();
                // Gives up after ten seconds, so a test that goes wrong does not block the
                // decoders for good.
                gate.tryAcquire(1, 10000);
            },
            [] {});
    // Waits until both jobs are running and not merely queued; a decoder still free could take the
    // download and spoil the check below.
    ASSERT_TRUE(held.tryAcquire(2, 5000)) << "both download decoders held";
    Result local;
    manager->loadImage(stored, 0, local.completion());
    Result downloaded;
    manager->loadImage(imageUrl("face/new.jpg"), 0, downloaded.completion());
    EXPECT_TRUE(local.wait());
    EXPECT_EQ(local.type, ImageCacheType::Disk);
    EXPECT_FALSE(local.image.isNull());
    // Looked at once the stored picture has come and before the gate opens; later the download
    // would be free to finish.
    EXPECT_FALSE(downloaded.done) << "a download waits for the decoders";
    // One permit for each of the two jobs; the download can then be decoded.
    gate.release(2);
    EXPECT_TRUE(downloaded.wait());
    EXPECT_FALSE(downloaded.image.isNull());
}

// A hostile picture of 200 MB, with its length stated or not: the transfer
// stops at the limit, the process never holds the body, nothing is kept on
// disk, and the address is not fetched a second time.
TEST_F(WebImageManagerTest, APictureOverTheLimitStopsWhileItComesAndIsNotFetchedAgain)
{
    constexpr qint64 kHostileBytes = 200LL * 1024 * 1024;
    constexpr qint64 kMemoryAllowance = 48LL * 1024 * 1024;
    // A stated length can be judged before the body comes; without one, only counting the bytes as
    // they arrive shows that the limit is passed.
    for (const bool statesLength : { true, false }) {
        lqtest::LargeBodyServer server(
            { .bodyBytes = kHostileBytes, .statesLength = statesLength });
        const QUrl url(server.url(QStringLiteral("msg/img/down/huge.jpg")));
        // Reset for each turn, so the second is not measured against a peak left by the first.
        ASSERT_TRUE(lqtest::resetPeakResident());
        const qint64 before = lqtest::peakResidentBytes();
        Result result;
        manager->loadImage(url, 0, result.completion());
        ASSERT_TRUE(result.wait()) << statesLength;
        EXPECT_TRUE(result.image.isNull());
        // The wording ties the failure to the limit and not to some other fault of the transfer.
        EXPECT_TRUE(result.error.contains("longer than")) << result.error.toStdString();
        if (lqtest::kResidentMemoryMeasurable)
            EXPECT_LT(lqtest::peakResidentBytes() - before, kMemoryAllowance) << statesLength;

        Result again;
        manager->loadImage(url, 0, again.completion());
        // Too long a picture counts as a failed address: the second load is refused within the
        // call and the server sees no new request.
        EXPECT_TRUE(again.done);
        EXPECT_EQ(server.requests(), 1);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}
