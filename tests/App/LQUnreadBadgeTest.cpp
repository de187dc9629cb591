#include "LQUnreadBadge.h"
#include "AppTestSupport.h"
#include "LQUserDefaultsStore.h"

namespace
{

std::shared_ptr<LQYaoXinModel> row(const QString &typeId, const QString &unread)
{
    auto model = std::make_shared<LQYaoXinModel>();
    model->typeId = typeId;
    model->unread = unread;
    return model;
}

using LQUnreadBadgeTest = apptest::AppTest;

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
    QList<std::shared_ptr<LQYaoXinModel>> rows {
        row("singleChat10002", "3"),
        row("OfficialMessage", "4"),
        row("vevozevChat10001", "5"),
        row("SomethingNew", "7"),
        row("RecommendAnchor", ""),
        nullptr,
    };
    EXPECT_EQ(LQUnreadBadge::rowsTotal(rows), 7);
    EXPECT_EQ(LQUnreadBadge::unreadTotal(rows, "10001"), 7) << "missing counters add nothing";

    LQUserDefaultsStore::addUserDefaultsWithKey("GiftAwardCount10001", "2");
    LQUserDefaultsStore::addUserDefaultsWithKey("FriendsApplyListUnhandleCount10002", "40");
    EXPECT_EQ(LQUnreadBadge::unreadTotal(rows, "10001"), 9) << "only the signed-in user's counters";

    rows.append(row("GiftAward", "1"));
    const qint64 total = LQUnreadBadge::unreadTotal(rows, "10001");
    EXPECT_EQ(total, 10);
    EXPECT_EQ(LQUnreadBadge::forTotal(total).imageName, LQUnreadBadge::kEllipse);
}
