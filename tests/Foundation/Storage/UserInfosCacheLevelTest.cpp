// The signed-in user's details by cache level, and the bonds exchange.
#include "LQHistoryLoginStore.h"
#include "LQLoginCacheOperate.h"
#include "LQPaymentCacheOperate.h"
#include "StandinSessionFixture.h"

namespace
{

// The uid stays 10001, the signed-in user's, so only the nickname differs and shows which source
// an answer came from.
std::shared_ptr<LQUserInfosModel> details(const QString &nickname)
{
    return LQBaseModel::initWithJsonDict<LQUserInfosModel>(
        QVariantMap { { "uid", "10001" }, { "nickname", nickname } });
}

class UserInfosCacheLevelTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
    }
};

TEST_F(UserInfosCacheLevelTest, LevelsReadMemoryThenHistoryThenServer)
{
    struct Case {
        quint32 level;
        bool inMemory, inHistory;
        QString answer; // "" for no answer at all
        int serverRequests;
    };
    // Memory holds 内存, the history 历史 and the server 小明. Level 1 tries memory, then history, then
    // the server; level 2 starts at the history even when memory is filled; level 3 goes straight
    // to the server; level 4 calls neither callback. Level 0 is tried with memory filled only.
    const Case cases[] = {
        { 1, true, true, "内存", 0 },
        { 1, false, true, "历史", 0 },
        { 1, false, false, "小明", 1 },
        { 0, true, false, "内存", 0 },
        { 2, true, true, "历史", 0 },
        { 2, true, false, "小明", 1 },
        { 3, true, true, "小明", 1 },
        { 4, true, true, "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "level " << c.level << " memory " << c.inMemory << " history " << c.inHistory);
        // Both caches are set anew for each row, because a server answer fills them: after the
        // third row 小明 sits in memory and history and would answer the rows that follow.
        LQCustomizedInfosStore::removeCommonInfosWithKey("HistoryLoginInfosDict");
        LQCacheDataShare::shareStore()->setUserDetailInfo(c.inMemory ? details("内存") : nullptr);
        if (c.inHistory)
            LQHistoryLoginStore::addHistoryLoginInfosWithModel(details("历史"));
        service.api().clearReceived();

        bool done = false;
        QString answer;
        LQLoginCacheOperate::getUserInfosWithType(
            c.level,
            [&](const std::shared_ptr<LQUserInfosModel> &infos) {
                answer = infos->nickname, done = true;
            },
            [&](const QString &msg) {
                ADD_FAILURE() << msg.toStdString();
                done = true;
            });
        // Only rows that expect a request wait for the answer. The others must be answered by the
        // time advance() returns, and level 4 has nothing to wait for.
        if (c.serverRequests) {
            ASSERT_TRUE(settle(done));
        }
        advance(10);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(sent("sync/me.html").size(), c.serverRequests);
        if (c.answer.isEmpty())
            continue;
        // Whatever answered is now in memory; a server answer is in the history too.
        EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->nickname, c.answer);
        // The history can be empty, so a null model is turned into an empty string. The level 0
        // row expects just that: an answer out of memory is not copied into the history.
        const auto stored = LQHistoryLoginStore::getCurrentUserInfos();
        EXPECT_EQ(stored ? stored->nickname : QString(),
            c.serverRequests ? "小明" : (c.inHistory ? "历史" : ""));
    }
}

TEST_F(UserInfosCacheLevelTest, ServerReplyWithoutUidIsAFailureAndCachesNothing)
{
    // The reply has the success code 1 and a nickname but no uid, so it must be the missing uid
    // that turns it into a failure.
    service.api().addHandler("sync/me.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "user", QVariantMap { { "nickname", "无名" } } } };
    });
    bool done = false;
    QString failure;
    // Only the failure callback sets done, so a wrongly reported success cannot satisfy the wait
    // below.
    LQLoginCacheOperate::getUserInfosWithType(
        3, {}, [&](const QString &msg) { failure = msg, done = true; });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(failure, "从服务器获取用户信息失败");
    EXPECT_TRUE(LQCacheDataShare::shareStore()->userDetailInfo()->nickname.isEmpty());
    EXPECT_FALSE(LQHistoryLoginStore::getCurrentUserInfos());
}

TEST_F(UserInfosCacheLevelTest, ExchangePutsTheNewBalancesIntoMemoryAndHistory)
{
    // Memory starts with 500 diamonds and no activebonds, so the 510 (500 plus the 10 exchanged)
    // and the 100 checked below must have arrived through the exchange.
    LQCacheDataShare::shareStore()->setUserDetailInfo(
        LQBaseModel::initWithJsonDict<LQUserInfosModel>(
            QVariantMap { { "uid", "10001" }, { "diamond", "500" } }));
    bool done = false;
    LQPaymentCacheOperate::bondsExchangeDiamondWithDiamond(
        10, [&](const QVariantMap &) { done = true; },
        [&](const QString &msg, int) {
            ADD_FAILURE() << msg.toStdString();
            done = true;
        });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->diamond, "510");
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->activebonds, "100");
    EXPECT_EQ(LQHistoryLoginStore::getCurrentUserInfos()->diamond, "510");
}

TEST_F(UserInfosCacheLevelTest, ExchangeDoneWhileDetailsFailIsReportedAsDoneAndReloadedLater)
{
    // Only the details request fails; the exchange itself keeps its normal reply.
    service.api().addHandler(
        "sync/me.html", [](const StandinHttpRequest &) { return StandinApi::failure(-4001); });
    bool succeeded = false;
    bool failed = false;
    LQPaymentCacheOperate::bondsExchangeDiamondWithDiamond(
        10, [&](const QVariantMap &reply) { succeeded = reply.value("code").toInt() == 1; },
        [&](const QString &, int) { failed = true; });
    // Waits for either outcome, so a wrong failure shows up in the expectations below and not as a
    // timeout.
    ASSERT_TRUE(lqtest::waitUntil([&] { return succeeded || failed; }));
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sent("user/exchangediamond.html").size(), 1);
    EXPECT_EQ(sent("sync/me.html").size(), 1);
    // The refresh that failed is tried again once time has moved on. The handler still refuses it,
    // so this proves that the second request goes out, not that it succeeds.
    advance(3000);
    EXPECT_TRUE(lqtest::waitUntil([&] { return sent("sync/me.html").size() == 2; }));
}

} // namespace
