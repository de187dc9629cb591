/*
 * Checks the store that holds the signed-in user's records next to the configuration lists.
 * Setting a list also rebuilds an index by id, and clearing the store drops what belongs to the
 * user while the configuration stays. The last test covers the saved account record, which reads
 * its keys more strictly than the other models do. The store is shared, so the fixture resets it
 * before each test.
 */
#include "LQCacheDataShare.h"
#include "LQAccountModel.h"
#include "RunLoop.h"
#include "TestSupport.h"

namespace
{

// A configuration record as later features declare them.
class GiftRecord : public LQBaseModel
{
public:
    // The fields named here are the ones initWithJsonDict fills from the map in gift(); gid is the
    // one the store indexes by.
    LQ_FIELDS(gid, name)
};

LQModelPtr gift(const QString &gid, const QString &name)
{
    return LQBaseModel::initWithJsonDict<GiftRecord>(
        QVariantMap { { "gid", gid }, { "name", name } });
}

class LQCacheDataShareTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LQCacheDataShare::resetShareStore();
    }
    LQCacheDataShare *store() { return LQCacheDataShare::shareStore(); }
};

} // namespace

TEST_F(LQCacheDataShareTest, SignOutDropsTheUserButKeepsConfiguration)
{
    // With no user set the store still gives a record, an empty one, so readers need no null
    // check. It must be the same object each time, or a change made through one read would be lost
    // to the next.
    const auto before = store()->userVerifyInfo();
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->uid.isEmpty());
    EXPECT_EQ(store()->userVerifyInfo(), before) << "two reads give the same record";

    store()->setUserVerifyInfo(LQUserVerifyModel::initWithUUID("u", "s", "138", "7", "tok"));
    store()->userDetailInfo()->nickname = "A";
    store()->blockedListDict().insert("42", "");
    // Only the key matters here; a gift record serves as a value because the dictionary holds
    // plain model pointers.
    store()->zoneInfosDict().insert("7", gift("x", "y"));
    store()->setGiftModelArray({ gift("20008", "rose") });

    store()->clearCacheData();
    // Reading after the clear gives an empty record again, not a null pointer.
    EXPECT_TRUE(store()->userVerifyInfo()->uid.isEmpty());
    EXPECT_TRUE(store()->userDetailInfo()->nickname.isEmpty());
    EXPECT_TRUE(store()->zoneInfosDict().isEmpty());
    EXPECT_TRUE(store()->blockedListDict().isEmpty()) << "blocked users belong to the user";
    EXPECT_TRUE(store()->giftModelDict().contains("20008")) << "configuration stays";
}

TEST_F(LQCacheDataShareTest, ListSettersRebuildTheirIndex)
{
    const LQModelPtr first = gift("20008", "first");
    const LQModelPtr second = gift("20008", "second");
    const LQModelPtr noId = gift("", "none");
    // The list keeps all three records, but the index has one entry: the record without an id is
    // left out, and of two with the same id the later one wins.
    store()->setGiftModelArray({ first, noId, second });
    EXPECT_EQ(store()->giftModelArray().size(), 3);
    ASSERT_EQ(store()->giftModelDict().size(), 1);
    EXPECT_EQ(store()->giftModelArrayIndex().find<GiftRecord>("20008")->name, "second");

    store()->setGiftModelArray({ gift("1", "one") });
    EXPECT_EQ(store()->giftModelDict().keys(), QStringList { "1" })
        << "rebuilt from the new list only";
    // An empty list must empty the index too, or old gifts could still be found by id.
    store()->setGiftModelArray({});
    EXPECT_TRUE(store()->giftModelDict().isEmpty());
}

TEST_F(LQCacheDataShareTest, AccountReadsExactKeysAndDatesMissingTimesNow)
{
    // Keys must match exactly here, so "PASSWORD" does not fill password.
    const auto account = LQAccountModel::initWithJsonDict(
        QVariantMap { { "account", "13800000000" }, { "PASSWORD", "ignored" } });
    EXPECT_EQ(account->account, "13800000000");
    EXPECT_TRUE(account->password.isEmpty()) << "no case folding";
    // Without a lastTime the date is the current time of the test clock, which does not move by
    // itself, so the two values can be equal to the millisecond.
    EXPECT_EQ(account->lastTimeDate().toMSecsSinceEpoch(), platform::RunLoop::main().epochMs());

    const QDateTime then = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000);
    const auto dated = LQAccountModel::initWithJsonDict(
        QVariantMap { { "account", "1" }, { "password", "p" }, { "lastTime", then } });
    EXPECT_EQ(dated->lastTimeDate(), then);
}
