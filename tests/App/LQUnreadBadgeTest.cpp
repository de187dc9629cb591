#include "LQUnreadBadge.h"
#include "AppTestSupport.h"
#include "LQDBCreateTable.h"
#include "LQSingleChatDBOperate.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinDBOperate.h"

namespace
{

class LQUnreadBadgeTest : public apptest::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = "10001";
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    }
    static void row(const QString &typeId, const QString &unread, const QString &isdelete = {})
    {
        auto model = std::make_shared<LQYaoXinModel>();
        model->typeId = typeId;
        model->unread = unread;
        model->isdelete = isdelete;
        model->time = "1700000000000";
        EXPECT_TRUE(LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(model, { "typeId" }));
    }
    // A chat with the peer whose messages are all unread, in the shared
    // table or in a table of its own (a file of the earlier layout).
    static void chat(const QString &uid, int unread, bool ownTable = false)
    {
        row("singleChat" + uid, "0");
        if (ownTable)
            EXPECT_TRUE(LQDBCreateTable::createSingleChatTableWithFid(uid));
        LQSingleChatMessageList messages;
        for (int i = 0; i < unread; ++i) {
            auto m = std::make_shared<LQSingleChatMessageModel>();
            m->msgid = QStringLiteral("%1-%2").arg(uid).arg(i);
            m->uid = uid;
            m->isread = "0";
            messages << m;
        }
        EXPECT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(uid, messages));
    }
};

} // namespace

TEST(LQUnreadBadgeShapes, FollowTheTotal)
{
    struct Case {
        qint64 total;
        bool hidden;
        QString image;
        QString title;
        int icon;
    } cases[] = {
        { 0, true, "", "", 0 },
        { 1, false, LQUnreadBadge::kCircle, "1", 1 },
        { 9, false, LQUnreadBadge::kCircle, "9", 9 },
        { 10, false, LQUnreadBadge::kEllipse, "10", 10 },
        { 99, false, LQUnreadBadge::kEllipse, "99", 99 },
        { 100, false, LQUnreadBadge::kOver99, "99+", 99 },
        { 150, false, LQUnreadBadge::kOver99, "99+", 99 },
        { -3, false, LQUnreadBadge::kOver99, "99+", 99 },
    };
    for (const Case &c : cases) {
        const LQUnreadBadge badge = LQUnreadBadge::forTotal(c.total);
        EXPECT_EQ(badge.hidden, c.hidden) << c.total;
        EXPECT_EQ(badge.imageName, c.image) << c.total;
        EXPECT_EQ(badge.title, c.title) << c.total;
        EXPECT_EQ(badge.iconBadge, c.icon) << c.total;
    }
}

TEST_F(LQUnreadBadgeTest, CountsMessageCentreRowsAndTheUsersCounters)
{
    chat("10002", 1);
    chat("10003", 2, true);
    row("OfficialMessage", "4");
    row("vevozevChat10001", "5");
    row("SomethingNew", "7");
    row("RecommendAnchor", "");
    row("NotificationMessage", "6", "1"); // hidden
    EXPECT_EQ(LQUnreadBadge::rowsTotal(), 7) << "the chats' own counts, not their rows'";
    EXPECT_EQ(LQUnreadBadge::unreadTotal("10001"), 7) << "missing counters add nothing";

    LQUserDefaultsStore::addUserDefaultsWithKey("GiftAwardCount10001", "2");
    LQUserDefaultsStore::addUserDefaultsWithKey("FriendsApplyListUnhandleCount10002", "40");
    EXPECT_EQ(LQUnreadBadge::unreadTotal("10001"), 9) << "only the signed-in user's counters";

    row("GiftAward", "1");
    const qint64 total = LQUnreadBadge::unreadTotal("10001");
    EXPECT_EQ(total, 10);
    EXPECT_EQ(LQUnreadBadge::forTotal(total).imageName, LQUnreadBadge::kEllipse);

    for (int peer = 0; peer < 60; ++peer)
        chat(QString::number(20'000 + peer), 2);
    EXPECT_EQ(LQUnreadBadge::rowsTotal(), LQUnreadBadge::kMostCounted)
        << "counted no further than the badge shows";
    EXPECT_EQ(LQUnreadBadge::forTotal(LQUnreadBadge::unreadTotal("10001")).title, "99+");
}
