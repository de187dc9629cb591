// The room text chat's data source on lq-standin's room socket: history
// pages by "minMsgId", a line to the user among them, live lines and a gag.
#include "LQCacheDataShare.h"
#include "LQNotificationObserver.h"
#include "LQRoomChatRedPacketHelper.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketSession.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevChatDataSourceHelper.h"
#include "RoomSocketStandinSupport.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"
#include "StandinSessionFixture.h"

#include <QCoreApplication>
#include <QThread>

namespace
{

// The tests seed this room by its text number. It is passed as the room to the helper as text, and
// to the socket sends as an int as well.
const QString kVevOzevStandinRoom = QStringLiteral("10201");

// Pumps Qt events, the hand-driven run loop and a short real sleep in turn, because socket replies
// need the first and timers the second. 400 rounds move the run loop by up to 8000 ms. A predicate
// that is always false turns it into a fixed wait: 30 rounds give 600 ms of run-loop time.
bool vevOzevSpinUntil(const std::function<bool()> &pred, int rounds = 400)
{
    for (int i = 0; i < rounds && !pred(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::RunLoop::main().advance(20);
        QThread::msleep(1);
    }
    // Asked once more, so a condition met in the last round still counts.
    return pred();
}

// Records what the helper reports, so a test can wait for an answer by the length of a list. An
// empty page still appends its 0, which makes it visible as an answer.
struct VevOzevPages : LQVevOzevChatDataSourceHelperDelegate {
    QList<int> first, older;
    QStringList inserted;
    void dataSourceHelperFinishGetHistoryMessage(LQVevOzevChatDataSourceHelper &, int n) override
    {
        first << n;
    }
    void dataSourceHelperFinishLoadMoreData(LQVevOzevChatDataSourceHelper &, int n) override
    {
        older << n;
    }
    void dataSourceHelperInsertRoomChatModel(
        LQVevOzevChatDataSourceHelper &, const RoomChatModelPtr &model, int) override
    {
        inserted << model->msg;
    }
};

class VevOzevChatStandinTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the service is used.
        if (HasFatalFailure())
            return;
        signIn("10001", "standin-token-10001");
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = "10001";
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        // The lambda is needed because the default round count is lost once the function is called
        // through a one-argument callable.
        ASSERT_TRUE(roomsockettest::enterAsSeededUser(service.port("room"), kVevOzevStandinRoom,
            [](const std::function<bool()> &pred) { return vevOzevSpinUntil(pred); }));
        helper->delegate = &pages;
        helper->registerSocketNotification();
    }
    void TearDown() override
    {
        // The fixture creates the helper with its members, so this call is valid even when SetUp
        // stopped early. The shared socket and cache objects are reset after it, and the base
        // fixture goes last.
        helper->destroySelf();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        LQCacheDataShare::resetShareStore();
        StandinSessionTest::TearDown();
    }
    QStringList ids() const
    {
        QStringList out;
        for (const auto &line : helper->dataSource())
            out << line->ID;
        return out;
    }

    // Declared before the helper, so it is destroyed after the fixture's reference to the helper
    // that points at it.
    VevOzevPages pages;
    std::shared_ptr<LQVevOzevChatDataSourceHelper> helper
        = std::make_shared<LQVevOzevChatDataSourceHelper>();
};

TEST_F(VevOzevChatStandinTest, HistoryPagesGoBackByTheOldestIdToTheFirstLine)
{
    helper->reloadDataForRoomID(kVevOzevStandinRoom);
    // One reload reports twice, and the checks below hold only after the second report.
    ASSERT_TRUE(vevOzevSpinUntil([&] { return pages.first.size() == 2; }));
    // The entry with ID -2000 stays at the end and does not count as the oldest: the paging key is
    // 108 although -2000 is the smaller number.
    EXPECT_EQ(ids(), QStringList({ "108", "109", "110", "111", "112", "-2000" }));
    EXPECT_EQ(pages.first.last(), 7);
    EXPECT_EQ(helper->minMsgid(), "108");
    EXPECT_EQ(helper->numberOfMentionMe(), 1);
    EXPECT_EQ(helper->mentionMeModelAtIndex(0)->type, "100000") << "no mention yet";

    // The key walks back from 108 to 103 and then to 101, and the page before 101 is empty.
    const QList<QStringList> older { { "103", "104", "105", "106", "107" }, { "101", "102" }, {} };
    QStringList expected = ids();
    for (const QStringList &page : older) {
        // Taken before the request, so the wait ends on this page's own answer. Waiting for the
        // list to change would never end on the empty page.
        const qsizetype answered = pages.older.size();
        helper->loadMoreData();
        ASSERT_TRUE(vevOzevSpinUntil([&] { return pages.older.size() > answered; }));
        // Older lines go in front, and the lines already held keep their order.
        expected = page + expected;
        EXPECT_EQ(ids(), expected);
    }
    EXPECT_EQ(pages.older, QList<int>({ 5, 2, 0 }));
    EXPECT_EQ(helper->minMsgid(), "101") << "an empty page keeps the key";
    ASSERT_EQ(helper->numberOfMentionMe(), 1);
    EXPECT_EQ(helper->mentionMeModelAtIndex(0)->ID, "106");
    EXPECT_EQ(helper->modelForID("105")->nickname, QStringLiteral("阿猫"));
}

TEST_F(VevOzevChatStandinTest, LiveLinesJoinTheListAndAGagChangesNothing)
{
    helper->reloadDataForRoomID(kVevOzevStandinRoom);
    ASSERT_TRUE(vevOzevSpinUntil([&] { return pages.first.size() == 2; }));
    const int held = int(helper->dataSource().size());
    service.roomSocket().sendToRoom(kVevOzevStandinRoom, 10023,
        { { "code", 1 }, { "msg", QStringLiteral("新来的") },
            { "msgdata",
                QVariantMap {
                    { "id", 113 }, { "type", "1" }, { "uid", "10202" }, { "toUid", "10001" } } } },
        kVevOzevStandinRoom.toInt());
    service.roomSocket().sendToRoom(kVevOzevStandinRoom, 10016,
        { { "code", 1 }, { "toUid", "10001" } }, kVevOzevStandinRoom.toInt());
    ASSERT_TRUE(vevOzevSpinUntil([&] { return !pages.inserted.isEmpty(); }));
    // The gag was sent after the line, so these extra rounds give it time to show up as a second
    // insert if it were treated as one.
    vevOzevSpinUntil([] { return false; }, 30);
    EXPECT_EQ(pages.inserted, QStringList({ QStringLiteral("新来的") }));
    EXPECT_EQ(int(helper->dataSource().size()), held + 1);
    EXPECT_EQ(helper->mentionMeModelAtIndex(0)->ID, "113");

    // A red packet has the user's details fetched again; its notice is dropped.
    service.api().clearReceived();
    // Both messages carry bonus 9100, with IDs 124 and 127, and hold their fields inside "msg"
    // instead of a separate "msgdata".
    for (const char *type : { "4", "7" })
        service.roomSocket().sendToRoom(kVevOzevStandinRoom, 10023,
            { { "code", 1 },
                { "msg",
                    QVariantMap { { "id", QStringLiteral("12%1").arg(type) }, { "type", type },
                        { "uid", "10201" }, { "bId", "9100" } } } },
            kVevOzevStandinRoom.toInt());
    ASSERT_TRUE(vevOzevSpinUntil([&] { return !sent("sync/me.html").isEmpty(); }));
    // The first request has been seen. The extra rounds leave time for a second request or a
    // second insert before the exact counts are checked.
    vevOzevSpinUntil([] { return false; }, 30);
    EXPECT_EQ(sent("sync/me.html").size(), 1);
    // One is the text line from before, so just one of the two bonus messages was inserted.
    EXPECT_EQ(pages.inserted.size(), 2);
    EXPECT_TRUE(helper->modelForBonusId("9100"));
}

TEST_F(VevOzevChatStandinTest, APacketsDetailsComeOntoItsLine)
{
    LQRoomChatRedPacketHelper packets({}, helper);
    helper->reloadDataForRoomID(kVevOzevStandinRoom);
    ASSERT_TRUE(vevOzevSpinUntil([&] { return pages.first.size() == 2; }));
    // The model is fetched before the request and kept, so the test also proves that the details
    // land on the object already in the list and not on a replacement.
    const RoomChatModelPtr packet = helper->modelForBonusId("9002");
    ASSERT_TRUE(packet);
    // Bonus 404 is asked for first, so the ID check below shows that the line got the details of
    // its own bonus.
    LQSocketBarHelper::socketGetBonusInfo("404");
    LQSocketBarHelper::socketGetBonusInfo("9002");
    ASSERT_TRUE(vevOzevSpinUntil([&] { return packet->rpDetail.isValid(); }));
    const auto detail = packet->rpDetail.value<LQRedPacketDetailPtr>();
    EXPECT_EQ(detail->ID, "9002");
    EXPECT_EQ(detail->grabedList.size(), 2);
    EXPECT_FALSE(LQRoomChatRedPacketHelper::isGrabber(*detail, "10001"));
    EXPECT_TRUE(LQRoomChatRedPacketHelper::isGrabber(*detail, "10204")) << "a numeric guid";
}

} // namespace
