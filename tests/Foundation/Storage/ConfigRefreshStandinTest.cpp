// The configuration refresh by checksum against the stand-in.
#include "ImageCache.h"
#include "LQCommonCacheOperate.h"
#include "LQConfigPicturePreload.h"
#include "LQGiftDataModel.h"
#include "LQImageAddress.h"
#include "StandinSessionFixture.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QUuid>

namespace
{

// What one refresh reported through its finish block, with a count of the calls so that finishing
// twice can be noticed.
struct Finished {
    bool done = false;
    // Three outcomes: no value when the checksum check itself failed, an empty list when all went
    // well, and otherwise the names of the lists that failed, such as "gift".
    std::optional<QStringList> failed;
    int calls = 0;
};

// The lists a client that holds nothing must fetch. The checksum check is left out, as it is sent
// on each refresh.
const QStringList kAllListPaths { "setting/recharge.html", "setting/gift.html",
    "setting/expression.html", "setting/level.html", "setting/banner.html", "setting/splash.html" };

class ConfigRefreshStandinTest : public StandinSessionTest
{
protected:
    // Runs one refresh to its end. The request log is cleared first, so sentPaths() afterwards
    // tells about this refresh alone.
    Finished refresh()
    {
        service.api().clearReceived();
        Finished finished;
        LQCommonCacheOperate::checkHotUpdateDataWithFinishBlock(
            [&finished](const std::optional<QStringList> &failed, int) {
                finished.failed = failed;
                finished.calls++;
                finished.done = true;
            });
        // This is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(settle(finished.done));
        // Time runs on a little after the finish block, so that a second call or a late request
        // would still be seen.
        advance(10);
        return finished;
    }
    static int listSize(const LQModelArray &list) { return int(list.size()); }
    static QString giftChecksum()
    {
        return LQCacheDataShare::shareStore()->hotDataMD5Model()->giftMd5;
    }
};

// Three refreshes in a row: with nothing held, with one list changed after a restart, and with
// nothing changed.
TEST_F(ConfigRefreshStandinTest, OnlyChangedListsAreFetchedAndTheRestComeFromTheArchive)
{
    // First run: nothing held, everything is fetched.
    Finished first = refresh();
    ASSERT_TRUE(first.failed);
    EXPECT_TRUE(first.failed->isEmpty());
    QStringList paths = sentPaths();
    for (const QString &path : kAllListPaths)
        EXPECT_TRUE(paths.contains(path)) << path.toStdString();
    EXPECT_FALSE(paths.contains("setting/motoring.html"));
    auto *store = LQCacheDataShare::shareStore();
    EXPECT_EQ(listSize(store->giftModelArray()), 23);
    EXPECT_EQ(listSize(store->levelModelArray()), 40);

    // The service changes its gifts; the client restarts.
    QVariantList gifts = service.configLists().content("gift").value("data").toList();
    // One gift is added to those the service has, which changes the checksum of that list alone
    // and takes the count from 23 to 24.
    gifts.append(QVariantMap {
        { "gid", "999" }, { "name", "新礼物" }, { "price", "88" }, { "currency", "3" } });
    service.configLists().setContent("gift", { { "data", gifts } });
    restartClient();

    Finished second = refresh();
    ASSERT_TRUE(second.failed);
    EXPECT_TRUE(second.failed->isEmpty());
    // An exact comparison: the check goes first, and the gift list is the only one fetched after
    // it.
    EXPECT_EQ(sentPaths(), (QStringList { "setting/settingupdate.html", "setting/gift.html" }));
    // The check has to send what the client holds, here a giftMd5 of 32 characters and a
    // rechargeCid that is not empty.
    const QVariantMap check = sent("setting/settingupdate.html").value(0);
    EXPECT_EQ(check.value("giftMd5").toString().size(), 32);
    EXPECT_FALSE(check.value("rechargeCid").toString().isEmpty());
    // The store is asked for again after the restart instead of using the pointer from before it.
    store = LQCacheDataShare::shareStore();
    EXPECT_EQ(listSize(store->giftModelArray()), 24);
    ASSERT_TRUE(store->giftModelArrayIndex().find<LQGiftDataModel>("999"));
    // No request went out for the levels or the lists below, so their entries were restored from
    // the archive.
    EXPECT_EQ(listSize(store->levelModelArray()), 40);
    EXPECT_EQ(listSize(store->bannerModelArray()), 3);
    EXPECT_EQ(listSize(store->rechargeModelArray()), 3);
    EXPECT_EQ(listSize(store->appStoreModelArray()), 3);
    EXPECT_EQ(listSize(store->expressionModelArray()), 30);

    // Nothing changed: only the check goes out, and the refresh still finishes, once.
    Finished third = refresh();
    EXPECT_EQ(sentPaths(), QStringList { "setting/settingupdate.html" });
    ASSERT_TRUE(third.failed);
    EXPECT_TRUE(third.failed->isEmpty());
    // With no list to wait for, the finish block must still be called, and just once.
    EXPECT_EQ(third.calls, 1);
}

// A reply can report success and bring a new checksum but no data. Such a reply counts as a
// failure of that list and must not replace what is held.
TEST_F(ConfigRefreshStandinTest, AReplyWithoutItsListKeepsTheOldListAndChecksum)
{
    // Fills the archive with 23 gifts and their checksum, which the rest of the test compares
    // against.
    refresh();
    const QString heldChecksum = giftChecksum();
    // The gifts must differ on the service, or the check would find nothing changed and the
    // handler below would not be reached.
    service.configLists().setContent(
        "gift", { { "data", QVariantList { QVariantMap { { "gid", "1" } } } } });
    service.api().addHandler("setting/gift.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "giftMd5", "0123456789abcdef0123456789abcdef" } };
    });
    restartClient();

    Finished finished = refresh();
    ASSERT_TRUE(finished.failed);
    EXPECT_EQ(*finished.failed, QStringList { "gift" });
    // If the new checksum were kept, the next check would find the gifts up to date and the
    // missing list would not be asked for again.
    EXPECT_EQ(giftChecksum(), heldChecksum);
    // In this run the list in memory stays empty. The old gifts are still in the archive, as the
    // end of the test shows.
    EXPECT_EQ(listSize(LQCacheDataShare::shareStore()->giftModelArray()), 0);

    // The next run asks for the gifts again; the archived ones are still there.
    restartClient();
    refresh();
    EXPECT_TRUE(sentPaths().contains("setting/gift.html"));
    // Starting at -1 tells a callback that did not run from one that delivered an empty list.
    int archived = -1;
    // The result is read straight after the call, so the archived list has to be delivered before
    // it returns.
    LQCommonCacheOperate::getUpdateGiftWithType(
        2, [&](const LQModelArray &list) { archived = int(list.size()); }, {});
    EXPECT_EQ(archived, 23);
}

TEST_F(ConfigRefreshStandinTest, FailedCheckLoadsNothingAndReportsTheCode)
{
    service.api().addHandler("setting/settingupdate.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-19); });
    Finished finished = refresh();
    // No value at all, as opposed to an empty list, which would mean that the refresh succeeded.
    EXPECT_FALSE(finished.failed);
    EXPECT_EQ(sentPaths(), QStringList { "setting/settingupdate.html" });
}

// A type of 4 must call neither the success nor the failure block. Both set the same flag, and
// time is advanced so that a delayed call would be caught too.
TEST_F(ConfigRefreshStandinTest, LevelAboveThreeDoesNothing)
{
    bool called = false;
    LQCommonCacheOperate::getUpdateGiftWithType(
        4, [&](const LQModelArray &) { called = true; },
        [&](const QString &, int) { called = true; });
    advance(100);
    EXPECT_FALSE(called);
    EXPECT_TRUE(sentPaths().isEmpty());
}

// The level icons, banners and share picture come into the image cache as
// their lists arrive, each asked once, and the refresh does not wait for them.
TEST_F(ConfigRefreshStandinTest, TheListsPicturesArriveInTheImageCacheOnce)
{
    // The settings are shared by the whole process, so the old image base is saved here and put
    // back at the end.
    auto &settings = platform::Settings::shared();
    const QString savedImageBase = settings.value("image-base");
    // Picture addresses now lead to the test service, under a prefix that tells them apart from
    // API calls in its log.
    settings.set("image-base", service.httpBase() + "comm/");
    // A new directory for each run, so no picture can be found in the cache before it has been
    // fetched.
    auto cache = std::make_shared<ui::ImageCache>(
        lqtest::dataDir() + "/images-" + QUuid::createUuid().toString(QUuid::Id128));
    ui::WebImageManager::setShared(std::make_shared<ui::WebImageManager>(cache));
    LQConfigPicturePreload::resetShared();

    refresh();
    // The share picture comes with the room tips, which the refresh does not load, so they are
    // requested separately.
    bool tips = false;
    LQCommonCacheOperate::getUpdateRoomTipMessageWithSuccess(
        [&tips](const QVariantMap &) { tips = true; }, {});
    ASSERT_TRUE(settle(tips));

    QStringList keys;
    for (const auto &level : LQCacheDataShare::shareStore()->levelModelArray())
        keys << level->valueForKey("icon").toString();
    for (const auto &banner : LQCacheDataShare::shareStore()->bannerModelArray())
        keys << banner->valueForKey("imgurl").toString();
    keys << "share/audience.png"; // the viewers' share picture; the other one is "#face#"
    // Lists may name the same picture more than once, and the number of keys is compared with the
    // number of distinct paths below.
    keys.removeDuplicates();
    // Both queues are drained before the disk is read, since a picture still being downloaded or
    // decoded would look absent.
    const auto cached = [&keys, &cache] {
        ui::WorkQueue::named("image_download_queue").waitForDone();
        ui::WorkQueue::named("image_decode_queue").waitForDone();
        for (const QString &key : keys)
            if (cache
                    ->imageFromDisk(
                        ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString(key)))
                    .isNull())
                return false;
        return true;
    };
    EXPECT_TRUE(pumpUntil(cached, 10000));
    // Counts requests for each picture path. refresh() clears the log, so after the second refresh
    // this covers only what was asked since then.
    const auto fetched = [this] {
        QMap<QString, int> counts;
        for (const StandinHttpRequest &request : service.api().received())
            if (request.path.startsWith("comm/"))
                ++counts[request.path];
        return counts;
    };
    const QMap<QString, int> first = fetched();
    EXPECT_EQ(first.size(), keys.size());
    for (auto it = first.begin(); it != first.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();

    // The levels change on the service: the list comes again, its pictures do not.
    QVariantList levels = service.configLists().content("level").value("data").toList();
    // The added level makes the list differ but reuses an icon path, so it brings in no new
    // address.
    levels.append(QVariantMap { { "lid", "99" }, { "level", "99" }, { "icon", "level/1.png" } });
    service.configLists().setContent("level", { { "data", levels } });
    restartClient();
    refresh();
    EXPECT_TRUE(sentPaths().contains("setting/level.html"));
    // Waits until nothing is queued, otherwise an empty log could just mean that the requests had
    // not started.
    pumpUntil([] { return LQConfigPicturePreload::shared().waitingCount() == 0; });
    EXPECT_TRUE(fetched().isEmpty()) << "asked once in a run";

    // Work still running is finished before the shared manager is taken away, and the shared
    // preloader is then reset for the next test.
    ui::WorkQueue::named("image_download_queue").waitForDone();
    ui::WorkQueue::named("image_decode_queue").waitForDone();
    ui::WebImageManager::setShared(nullptr);
    LQConfigPicturePreload::resetShared();
    settings.set("image-base", savedImageBase);
}

// Thousands of addresses: nothing is asked before the run loop turns, never
// more than a few at once, each address once.
TEST_F(ConfigRefreshStandinTest, AThousandPicturesAreAskedOnceAFewAtATime)
{
    auto &settings = platform::Settings::shared();
    const QString savedImageBase = settings.value("image-base");
    settings.set("image-base", service.httpBase() + "comm/");
    auto cache = std::make_shared<ui::ImageCache>(
        lqtest::dataDir() + "/images-" + QUuid::createUuid().toString(QUuid::Id128));
    ui::WebImageManager::setShared(std::make_shared<ui::WebImageManager>(cache));
    LQConfigPicturePreload::resetShared();
    service.api().clearReceived();

    QStringList keys;
    // The remainder makes 500 different addresses, each given twice: many/0.png comes at 0 and
    // again at 500.
    for (int i = 0; i < 1000; ++i)
        keys << QStringLiteral("many/%1.png").arg(i % 500);
    auto &preload = LQConfigPicturePreload::shared();
    preload.preload(keys);
    EXPECT_EQ(preload.askedCount(), 500);
    // preload() only queues. Requests start once the event loop runs, so a long list does not hold
    // up its caller.
    EXPECT_EQ(preload.waitingCount(), 500) << "nothing started while the caller runs";
    int mostAtOnce = 0;
    // The number in flight is sampled each time the condition is tested, and the highest value
    // seen is kept.
    EXPECT_TRUE(pumpUntil(
        [&] {
            mostAtOnce = std::max(mostAtOnce, preload.inFlightCount());
            return preload.waitingCount() == 0;
        },
        20000, 1));
    EXPECT_LE(mostAtOnce, LQConfigPicturePreload::kMaxInFlight);
    // Without this the upper limit above would also hold if no request had ever been seen in
    // flight.
    EXPECT_GT(mostAtOnce, 0);
    QMap<QString, int> fetched;
    for (const QString &path : sentPaths())
        ++fetched[path];
    EXPECT_EQ(fetched.size(), 500);
    EXPECT_EQ(*std::max_element(fetched.begin(), fetched.end()), 1);
    // The same addresses again add nothing to the queue, because those already asked are
    // remembered.
    preload.preload(keys);
    EXPECT_EQ(preload.waitingCount(), 0) << "asked once in a run";

    ui::WorkQueue::named("image_download_queue").waitForDone();
    ui::WorkQueue::named("image_decode_queue").waitForDone();
    ui::WebImageManager::setShared(nullptr);
    LQConfigPicturePreload::resetShared();
    settings.set("image-base", savedImageBase);
}

// Only http(s) addresses on the service's own picture hosts are asked.
TEST_F(ConfigRefreshStandinTest, PicturesElsewhereAreNeverAsked)
{
    // Scheme and host must both fit, while the port does not matter. The ftp case has an accepted
    // host but the wrong scheme, and the third has a good scheme but a foreign host.
    const struct {
        const char *url;
        bool asked;
    } cases[] = {
        { "http://127.0.0.1:18080/comm/level/1.png", true },
        { "https://localhost/comm/a.png", true },
        { "http://images.example.net/comm/a.png", false },
        { "ftp://127.0.0.1/comm/a.png", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQConfigPicturePreload::isPreloadable(QUrl(c.url)), c.asked) << c.url;
}

} // namespace
