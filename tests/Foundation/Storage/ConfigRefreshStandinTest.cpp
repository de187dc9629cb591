// The configuration refresh by checksum against the stand-in.
#include "LQCommonCacheOperate.h"
#include "LQGiftDataModel.h"
#include "StandinSessionFixture.h"

namespace
{

struct Finished {
    bool done = false;
    std::optional<QStringList> failed;
    int calls = 0;
};

const QStringList kAllListPaths { "setting/recharge.html", "setting/gift.html",
    "setting/expression.html", "setting/level.html", "setting/banner.html", "setting/splash.html" };

class ConfigRefreshStandinTest : public StandinSessionTest
{
protected:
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
        EXPECT_TRUE(settle(finished.done));
        advance(10);
        return finished;
    }
    static int listSize(const LQModelArray &list) { return int(list.size()); }
    static QString giftChecksum()
    {
        return LQCacheDataShare::shareStore()->hotDataMD5Model()->giftMd5;
    }
};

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
    gifts.append(QVariantMap {
        { "gid", "999" }, { "name", "新礼物" }, { "price", "88" }, { "currency", "3" } });
    service.configLists().setContent("gift", { { "data", gifts } });
    restartClient();

    Finished second = refresh();
    ASSERT_TRUE(second.failed);
    EXPECT_TRUE(second.failed->isEmpty());
    EXPECT_EQ(sentPaths(), (QStringList { "setting/settingupdate.html", "setting/gift.html" }));
    const QVariantMap check = sent("setting/settingupdate.html").value(0);
    EXPECT_EQ(check.value("giftMd5").toString().size(), 32);
    EXPECT_FALSE(check.value("rechargeCid").toString().isEmpty());
    store = LQCacheDataShare::shareStore();
    EXPECT_EQ(listSize(store->giftModelArray()), 24);
    ASSERT_TRUE(store->giftModelArrayIndex().find<LQGiftDataModel>("999"));
    EXPECT_EQ(listSize(store->levelModelArray()), 40);
    EXPECT_EQ(listSize(store->bannerModelArray()), 3);
    EXPECT_EQ(listSize(store->rechargeModelArray()), 3);
    EXPECT_EQ(listSize(store->appStoreModelArray()), 2);
    EXPECT_EQ(listSize(store->expressionModelArray()), 30);

    // Nothing changed: only the check goes out, and the refresh still finishes, once.
    Finished third = refresh();
    EXPECT_EQ(sentPaths(), QStringList { "setting/settingupdate.html" });
    ASSERT_TRUE(third.failed);
    EXPECT_TRUE(third.failed->isEmpty());
    EXPECT_EQ(third.calls, 1);
}

TEST_F(ConfigRefreshStandinTest, AReplyWithoutItsListKeepsTheOldListAndChecksum)
{
    refresh();
    const QString heldChecksum = giftChecksum();
    service.configLists().setContent(
        "gift", { { "data", QVariantList { QVariantMap { { "gid", "1" } } } } });
    service.api().addHandler("setting/gift.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "giftMd5", "0123456789abcdef0123456789abcdef" } };
    });
    restartClient();

    Finished finished = refresh();
    ASSERT_TRUE(finished.failed);
    EXPECT_EQ(*finished.failed, QStringList { "gift" });
    EXPECT_EQ(giftChecksum(), heldChecksum);
    EXPECT_EQ(listSize(LQCacheDataShare::shareStore()->giftModelArray()), 0);

    // The next run asks for the gifts again; the archived ones are still there.
    restartClient();
    refresh();
    EXPECT_TRUE(sentPaths().contains("setting/gift.html"));
    int archived = -1;
    LQCommonCacheOperate::getUpdateGiftWithType(
        2, [&](const LQModelArray &list) { archived = int(list.size()); }, {});
    EXPECT_EQ(archived, 23);
}

TEST_F(ConfigRefreshStandinTest, FailedCheckLoadsNothingAndReportsTheCode)
{
    service.api().addHandler("setting/settingupdate.html",
        [](const StandinHttpRequest &) { return StandinApi::failure(-19); });
    Finished finished = refresh();
    EXPECT_FALSE(finished.failed);
    EXPECT_EQ(sentPaths(), QStringList { "setting/settingupdate.html" });
}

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

} // namespace
