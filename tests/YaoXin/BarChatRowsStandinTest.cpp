// The rooms' newest messages from lq-standin, written into the conversation
// list by the cache operation and drawn there by the room rows.
#include "Button.h"
#include "ImageView.h"
#include "LQBarChatTableViewCell.h"
#include "LQUserInfosModel.h"
#include "LQYaoXinDBCacheOperate.h"
#include "LQYaoXinTableView.h"
#include "Label.h"
#include "Settings.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinService.h"
#include "Window.h"
#include "YaoXinTestSupport.h"

namespace
{

// Runs the room-message fetch against a service that SetUp starts, then checks what it left in the
// database and what the list draws from it. The base set-up comes first, then the service, because
// its address goes into the settings and the user's token into both the service and the client
// store. fetch() turns the callback-style request into a call that returns its outcome, and each
// test makes that call before it reads the stored rows.
class BarChatRowsStandinTest : public YaoXinRowsTest
{
protected:
    void SetUp() override
    {
        YaoXinRowsTest::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        const QString token = "token-" + me;
        // The same token goes to the service under the user's id and to the client store, so the
        // two sides agree on the session.
        service.context().sessions.insert(me, token);
        LQCacheDataShare::shareStore()->userVerifyInfo()->token = token;
        auto details = std::make_shared<LQUserInfosModel>();
        details->uid = me;
        details->roomId = "10001"; // the seeded reply's own room
        LQCacheDataShare::shareStore()->setUserDetailInfo(details);
    }

    // Either callback sets done, so done says only that an answer came; an empty failure is what
    // marks success.
    struct Fetch {
        bool done = false;
        QStringList typeIds;
        QString failure;
    };
    // Both callbacks write into the local f by reference, so the wait has to stand between the
    // request and the return.
    Fetch fetch()
    {
        Fetch f;
        LQYaoXinDBCacheOperate::getRoomNewMessageWithSuccess(
            [&f](const LQYaoXinHttpHelper::Rows &rows) {
                for (const auto &row : rows)
                    f.typeIds << row->typeId;
                f.done = true;
            },
            [&f](const QString &msg) {
                f.failure = msg;
                f.done = true;
            });
        EXPECT_TRUE(lqtest::waitUntil([&f] { return f.done; }));
        return f;
    }

    StandinService service;
};

TEST_F(BarChatRowsStandinTest, RoomRowsAreWrittenOwnRoomFirstAndDrawnByTheRoomRow)
{
    const Fetch f = fetch();
    EXPECT_TRUE(f.failure.isEmpty()) << f.failure.toStdString();
    EXPECT_EQ(
        f.typeIds, QStringList({ "vevozevChat10001", "vevozevChat10201", "vevozevChat10202" }));
    for (const QString &typeId : f.typeIds) {
        const LQYaoXinPtr stored = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId(typeId);
        EXPECT_EQ(stored->unread, "1") << typeId.toStdString();
    }
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("vevozevChat10202")->content,
        QStringLiteral("[红包消息]"));
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("vevozevChat10001")->content,
        QStringLiteral("大家晚上好"));

    auto window = std::make_shared<ui::Window>();
    auto list = std::make_shared<LQYaoXinTableView>(QRectF(0, 64, 375, 554));
    window->addSubview(list);
    window->layoutIfNeeded();
    // Keyed by room, so the checks below don't depend on row order. Two rows of one room would
    // share a key, so a size of 3 also means three different rooms.
    QMap<QString, LQBarChatTableViewCell *> cells;
    for (int row = 0; row < list->dataArray().size(); ++row) {
        auto *cell
            = dynamic_cast<LQBarChatTableViewCell *>(list->cellForRowAtIndexPath({ 0, row }).get());
        ASSERT_TRUE(cell) << row;
        cells.insert(cell->model()->roomId, cell);
    }
    ASSERT_EQ(cells.size(), 3);
    LQBarChatTableViewCell &live = *cells.value("10201");
    EXPECT_EQ(live.nameLabel().text(), QStringLiteral("早安电台"));
    EXPECT_EQ(live.contentLabel().text(), QStringLiteral("小鹿:[红包]恭喜发财"));
    EXPECT_TRUE(live.hotBtn().imageView()->isAnimating());
    EXPECT_EQ(live.remarkBtn().title(), QStringLiteral("我的关注"));
    EXPECT_FALSE(live.unreadDot().isHidden());
    EXPECT_EQ(cells.value("10001")->remarkBtn().title(), QStringLiteral("我的包房"));
    // value() gives a null pointer for an absent key, so this holds when no row belongs to room
    // 10002.
    EXPECT_FALSE(cells.value("10002") != nullptr);
    advance(1000); // the pictures arrive
    // The condition never holds, so this waits out its whole limit, and the result is left
    // unchecked.
    lqtest::waitUntil([] { return false; }, 300);
    window->layoutIfNeeded();
    lqtest::saveSnapshot(ui::snapshot(*window), "bar-chat-rows");

    // Fetched again unchanged, a row keeps what the user did to it.
    ASSERT_TRUE(LQYaoXinDBOperate::updateUnreadToYaoXinInfosTableWithTypeId("vevozevChat10201", 0));
    // The first fetch stored unread as "1" and the line above set it to 0; a second fetch that
    // overwrote the row would bring the "1" back.
    EXPECT_TRUE(fetch().failure.isEmpty());
    EXPECT_EQ(LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("vevozevChat10201")->unread, "0");
}

TEST_F(BarChatRowsStandinTest, ARefusedRequestWritesNothingAndReportsTheServersMessage)
{
    service.api().refuseNext("sync/roommsg.html", 1, -7, QStringLiteral("稍后再试"));
    const Fetch f = fetch();
    // Only the success callback fills typeIds, so an empty list together with a failure text shows
    // which path ran.
    EXPECT_TRUE(f.typeIds.isEmpty());
    EXPECT_FALSE(f.failure.isEmpty());
    EXPECT_TRUE(LQYaoXinDBOperate::selectYaoXinInfosTable().isEmpty());
}

} // namespace
