// A rooms list's first page as it is read from a reply and kept in its
// table for the next start, for the user 10001.
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQHttpParamsModel.h"
#include "LQReplyRows.h"
#include "LQRoomListSource.h"
#include "LQStorageTables.h"
#include "StandinSessionFixture.h"

#include <chrono>
#include <future>
#include <thread>

namespace
{

// Ids run on from 40000 and 20000 without a repeat, so a test can tell from a room's id which
// position it had in the reply: record 0 is room 40000, record 4 is room 40004.
QVariantList roomRecords(int count)
{
    QVariantList rooms;
    for (int i = 0; i < count; ++i)
        rooms << QVariantMap { { "roomId", QString::number(40000 + i) },
            { "uid", QString::number(20000 + i) }, { "haveMC", "1" } };
    return rooms;
}

// Builds the page through the reply parser rather than by hand, so the parser's row limit applies
// here too. The reply says a pageSize of 60 however many rooms it carries.
LQAnchorPage pageOf(int rooms)
{
    return LQVevOzevHttpHelper::anchorPageOfReply(
        { { "code", 1 }, { "rooms", roomRecords(rooms) }, { "pageSize", "60" } }, 1);
}

// Holds the database queue busy from another thread until opened (or, should
// the main thread wait for the queue meanwhile, until its time runs out).
class QueueGate
{
public:
    // Returns only once the holder thread is inside its transaction. Without that wait a test
    // could reach the queue first and find it free.
    QueueGate()
    {
        auto inside = m_entered.get_future();
        m_holder = std::thread([this] {
            LQDBManager::executeSyncTransaction([this](platform::SqliteDatabase &) {
                m_entered.set_value();
                // The wait is bounded so that a main thread blocked on the queue gets free after
                // five seconds and the test fails instead of hanging. The flag records which way
                // the wait ended.
                m_timedOut = m_open.get_future().wait_for(std::chrono::seconds(5))
                    == std::future_status::timeout;
                return true;
            });
        });
        inside.wait();
    }
    // Joins the holder even when a test leaves early; destroying a thread that is still joinable
    // would end the process.
    ~QueueGate() { open(); }
    // Whether the gate was still closed; opens it.
    bool open()
    {
        // A second call, such as the destructor's after a test has opened the gate, skips this
        // block: setting the promise twice would throw. The join also comes before m_timedOut is
        // read, so the plain bool needs no lock.
        if (m_holder.joinable()) {
            m_open.set_value();
            m_holder.join();
        }
        return !m_timedOut;
    }

private:
    std::promise<void> m_entered;
    std::promise<void> m_open;
    bool m_timedOut = false;
    std::thread m_holder;
};

class LQRoomListStoreTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        signIn("10001", "standin-token-10001");
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // The params object is shared by the whole process and the tests set its type, so it is
        // reset both before and after each test.
        LQHttpParamsModel::shareHttpParams().reset();
    }
    void TearDown() override
    {
        LQHttpParamsModel::shareHttpParams().reset();
        StandinSessionTest::TearDown();
    }
    // The empty condition counts the whole table.
    static int rows(const QString &table) { return LQDBHelper::selectDataCountWithName(table, {}); }
};

TEST_F(LQRoomListStoreTest, AReplyOfManyRoomsKeepsWhatAListShows)
{
    const int limit = LQReplyRows::kShownRowLimit;
    const LQAnchorPage page = pageOf(limit * 5);
    EXPECT_EQ(page.rooms.size(), limit);
    // The last id shows that the cut keeps the front of the reply: with room 40000 first, the last
    // one kept is 40000 + limit - 1.
    EXPECT_EQ(page.rooms.last()->roomId, QString::number(40000 + limit - 1));
    // The recommended rooms are cut to the limit as well, here with no ordinary rooms beside them.
    const LQAnchorPage recommended = LQVevOzevHttpHelper::anchorPageOfReply(
        { { "code", 1 }, { "rooms", QVariantList {} }, { "recommend", roomRecords(limit * 3) } },
        1);
    EXPECT_EQ(recommended.recommends.size(), limit);

    struct Case {
        int type;
        QString table;
    };
    for (const Case &c : { Case { LQHttpParamsModel::Hot, LQStorageTables::kHotVevOzev },
             Case { LQHttpParamsModel::Latest, LQStorageTables::kLastedVevOzev } }) {
        SCOPED_TRACE(c.table.toStdString());
        LQHttpParamsModel::shareHttpParams().type = c.type;
        auto source = LQRoomListSource::make(c.type);
        source->answeredPage(1, {}, page);
        EXPECT_EQ(source->list().rooms().size(), limit);
        EXPECT_EQ(rows(c.table), limit);
    }
}

// A refresh asks for every row the list shows, page x 60 (here from page
// 17): the reply keeps them all. The followed list shows a room twice when
// the server sends it twice; its table keeps each room once.
TEST_F(LQRoomListStoreTest, TheFollowedListsRefreshKeepsWhatItAskedForAndEachRoomOnceInItsTable)
{
    service.api().addHandler("room/type.html", [](const StandinHttpRequest &request) {
        const int size = request.params.value("pageSize").toInt();
        // Two fewer distinct rooms, with the first two sent again in front, fill the page exactly:
        // for 1020 asked, 1018 distinct rooms plus rooms 40000 and 40001 repeated.
        const QVariantList distinct = roomRecords(size - 2);
        return QVariantMap { { "code", 1 }, { "rooms", distinct.mid(0, 2) + distinct },
            { "pageSize", QString::number(size) } };
    });
    const int asked = 17 * LQRoomListSource::kFirstPageSize;
    LQHttpParamsModel::shareHttpParams().type = LQHttpParamsModel::Followed;
    auto source = LQRoomListSource::make(LQHttpParamsModel::Followed);
    bool ended = false;
    source->events().ended = [&](bool) { ended = true; };
    source->load(1, asked, QStringLiteral(""));
    ASSERT_TRUE(settle(ended));
    ASSERT_EQ(sent("room/type.html").size(), 1);
    EXPECT_EQ(sent("room/type.html").first().value("pageSize").toInt(), asked);
    EXPECT_EQ(source->list().rooms().size(), asked);

    const QString table = LQStorageTables::kLikeVevOzev;
    EXPECT_EQ(rows(table), asked - 2);
    // The row count alone would not show that a repeated room had pushed out another; as many
    // distinct ids as rows does.
    const auto distinct = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT count(DISTINCT [roomId]) AS n FROM [%1]").arg(table), {} });
    ASSERT_TRUE(distinct && !distinct->isEmpty());
    EXPECT_EQ(distinct->first().value("n").toInt(), asked - 2);
}

TEST_F(LQRoomListStoreTest, TheFirstPageIsStoredWithoutTheListWaiting)
{
    LQHttpParamsModel::shareHttpParams().type = LQHttpParamsModel::Nearby;
    auto source = LQRoomListSource::make(LQHttpParamsModel::Nearby);
    // Five rooms go in first so that the later page of three, whose ids are among these five,
    // proves a replacement: rows merged by id would leave five, appended ones eight.
    source->answeredPage(1, {}, pageOf(5));
    ASSERT_EQ(rows(LQStorageTables::kNearbyVevOzev), 5);

    int changed = 0;
    source->events().changed = [&](const LQRoomList::Merged &, int) { ++changed; };
    // The gate closes after the first count and opens before the last one, since the row counts
    // read the database themselves.
    QueueGate gate;
    source->answeredPage(1, {}, pageOf(3));
    EXPECT_EQ(changed, 1) << "the list shows the page at once";
    EXPECT_TRUE(gate.open()) << "the list waited for the database queue";
    EXPECT_EQ(rows(LQStorageTables::kNearbyVevOzev), 3) << "the page replaced the stored one";
}

TEST_F(LQRoomListStoreTest, RoomTablesFindRowsByAnIndexMadeAtEachLogin)
{
    ASSERT_TRUE(LQDBCreateTable::createBatabaseTables()) << "a second login finds it made";
    for (const QString &table : { LQStorageTables::kHotVevOzev, LQStorageTables::kLikeVevOzev,
             LQStorageTables::kLastedVevOzev, LQStorageTables::kNearbyVevOzev }) {
        SCOPED_TRACE(table.toStdString());
        // EXPLAIN QUERY PLAN only describes the delete and removes nothing. SQLite names the index
        // in the detail column when it searches by one, while a plain full scan has no such words.
        const auto plan = LQDBManager::executeSyncQuery(
            { QStringLiteral("EXPLAIN QUERY PLAN DELETE FROM [%1] WHERE [roomId] = ?").arg(table),
                { "10201" } });
        ASSERT_TRUE(plan && !plan->isEmpty());
        EXPECT_TRUE(plan->first().value("detail").toString().contains("USING INDEX"))
            << plan->first().value("detail").toString().toStdString();
    }
}

} // namespace
