#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQMentionTableViewCell.h"
#include "LQMentionViewController.h"
#include "LQNotificationObserver.h"
#include "LQSocketBarCenter.h"
#include "LQSocketBarHelper.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"
#include "LQToastBoxView.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"
#include "ProcessMemory.h"
#include "Settings.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"
#include "StandinSessionFixture.h"
#include "UiTestSupport.h"
#include "Window.h"
#include "WorkQueue.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

namespace
{

// Kept as text for JSON bodies and room lookups; frames that carry the room as a number take it
// through toInt().
const QString kStandinRoom = QStringLiteral("501");

// Spins events and the hand clock (batches wait 0.5 s) until pred holds.
// Lines render on the parse queue and frames cross a real socket: each round
// lets the queue finish and gives the socket a moment of real time.
bool spinUntil(const std::function<bool()> &pred, int rounds = 400)
{
    // The default 400 rounds move the hand clock by 400 x 20 = 8000, while little real time
    // passes. The condition is tested before each round, so one that already holds costs nothing.
    for (int i = 0; i < rounds && !pred(); ++i) {
        ui::WorkQueue::parseQueue().waitForDone();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::RunLoop::main().advance(20);
        QThread::msleep(1);
    }
    // Asked once more so that the effect of the last round counts. Since pred runs many times, it
    // should only look and not change anything.
    return pred();
}

// A second member of the room on its own connection, speaking raw frames.
class RoomPeer : public LQSocketDelegate
{
public:
    // Returns when the enter request has been answered or the rounds run out, so a test can send
    // right after construction.
    explicit RoomPeer(quint16 port)
    {
        // The delegate is set before connecting, so that no early frame is missed.
        m_manager->setDelegate(this);
        m_manager->socketConnectWithHost("127.0.0.1", port, nullptr);
        spinUntil([this] { return m_manager->isConnected(); });
        send(10000,
            { { "roomId", kStandinRoom }, { "token", "standin-token-10002" }, { "roomKey", "" },
                { "livingType", 0 } });
        // In the room only once entered: a line sent before would pass it by.
        spinUntil([this] { return find(10000) != nullptr; });
    }
    void send(qint32 cid, const QVariantMap &body)
    {
        // Uses the peer's own manager because LQSocketBarCenter holds the connection of the user
        // under test. The 10002 here is the peer's user id; the same number passed as a cid is a
        // chat line.
        m_manager->sendSocketData(
            LQSocketMessageParse::encoderDataWithModel(
                *LQSocketFrameBuilder::create(cid, 10002, body, kStandinRoom.toInt())),
            LQSocketManager::kTag);
    }
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        // TCP keeps no message boundaries, so the bytes go through the queue and the loop takes
        // out however many messages are ready: none, one or several.
        m_queue.addAcceptMessageWithData(data);
        while (m_queue.isHaveAcceptMessage())
            frames << m_queue.readAcceptMessage();
    }
    LQSocketMessagePtr find(qint32 cid) const
    {
        // Gives the oldest frame with that cid, or null. Tests that need a particular later line
        // look through frames themselves.
        for (const auto &f : frames)
            if (f->cid == cid)
                return f;
        return nullptr;
    }
    // Frames received since connecting, oldest first; they are not cleared between steps of a
    // test.
    QList<LQSocketMessagePtr> frames;

private:
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
};

class LiveChatStandinTest : public StandinSessionTest
{
protected:
    void SetUp() override
    {
        StandinSessionTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it must be checked
        // here before the service is used.
        if (HasFatalFailure())
            return;
        signIn("10001", "standin-token-10001");
        auto me = std::make_shared<LQUserInfosModel>();
        me->uid = "10001";
        me->nickname = QStringLiteral("小明");
        me->level = "3";
        me->diamond = "5";
        LQCacheDataShare::shareStore()->setUserDetailInfo(me);
        // The service's record starts at the same 5 diamonds as the client's cached user, because
        // the bullet test compares the balance on both sides.
        service.users().byUid("10001")->profile["diamond"] = "5";
        service.users().byUid("10001")->profile["level"] = "3";

        LQSocketSession::setProvider([] {
            return LQSocketCredentials { "10001", "standin-token-10001", "DEVICE", "" };
        });
        // The socket centre is shared by the whole process; this drops whatever connection an
        // earlier test left.
        LQSocketBarCenter::resetInstance();
        bool entered = false;
        LQNotificationObserver enter;
        // Observing starts before the connection opens, so the answer to the enter request can't
        // slip by. The observer is declared after the flag it writes to and is therefore destroyed
        // first.
        enter.observe("10000", [&](const LQNotification &) { entered = true; });
        LQSocketBarCenter::socketConnectWithHost("127.0.0.1", service.port("room"), [](bool ok) {
            if (ok)
                LQSocketBarHelper::socketEnterChatBarWithRoomId(kStandinRoom, "", 0);
        });
        ASSERT_TRUE(spinUntil([&] { return entered; }));

        window = std::make_shared<ui::Window>();
        list = std::make_shared<LQLiveChatTableView>(QRectF(0, 300, 319, 250));
        bar = std::make_shared<LQLiveChatInputView>(QRectF(0, 617, 375, 50), 1);
        window->addSubview(list);
        window->addSubview(bar);
        helper = std::make_unique<LQLiveChatInputHelper>(*bar, std::weak_ptr<ui::ViewController>());
        helper->tableView = list;
    }
    void TearDown() override
    {
        // The helper was built on a reference to the bar, so it goes before the bar. The dialog,
        // socket centre, credentials provider and store are static and outlive a test, so they are
        // cleared by hand below.
        helper.reset();
        list.reset();
        bar.reset();
        window.reset();
        LQDialogView::dismissDialog();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        LQCacheDataShare::resetShareStore();
        StandinSessionTest::TearDown();
    }
    int linesSaying(const QString &text) const
    {
        // Counts exact matches in the data source, drawn or not, so a result of 1 shows both that
        // the line arrived and that it was not doubled.
        int count = 0;
        for (int i = 0; i < list->dataSourceHelper().numberOfData(); ++i)
            count += list->dataSourceHelper().modelAtIndex(i)->msg == text ? 1 : 0;
        return count;
    }
    // The client's own idea of the balance; the service's is read from its user record.
    QString balance() const { return LQCacheDataShare::shareStore()->userDetailInfo()->diamond; }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LQLiveChatTableView> list;
    std::shared_ptr<LQLiveChatInputView> bar;
    std::unique_ptr<LQLiveChatInputHelper> helper;
};

// The user's own line has two ways into the list: the helper puts it in at once, and the room
// sends it back. The count must stay at 1 after both.
TEST_F(LiveChatStandinTest, MembersLinesArriveAndTheUsersOwnLineShowsOnce)
{
    RoomPeer peer(service.port("room"));
    peer.send(10002, { { "message", QStringLiteral("晚上好") }, { "danmu", "0" } });
    EXPECT_TRUE(spinUntil([&] { return linesSaying(QStringLiteral("晚上好")) == 1; }));

    helper->chatInputView(*bar, QStringLiteral("我来了"), false);
    EXPECT_TRUE(spinUntil([&] { return linesSaying(QStringLiteral("我来了")) == 1; }))
        << "shown at once";
    // The find() also guards last(), which needs a non-empty list. The text is read from the
    // newest frame, since an earlier 10023 can be the peer's own greeting.
    ASSERT_TRUE(spinUntil([&] {
        return peer.find(10023)
            && peer.frames.last()->getJsonDict().value("msg") == QStringLiteral("我来了");
    }));
    // A condition that never holds turns spinUntil into a plain delay: 60 rounds x 20 = 1200 on
    // the hand clock, well past the 0.5 s batch wait.
    spinUntil([] { return false; }, 60); // the echo comes back and is dropped
    EXPECT_EQ(linesSaying(QStringLiteral("我来了")), 1);
}

// The client's balance runs 5, then 4 for the accepted bullet, 3 while the second is pending, and
// 4 again once that one is refused.
TEST_F(LiveChatStandinTest, ABulletCostsADiamondAndARefusalBringsBackTheServersBalance)
{
    RoomPeer peer(service.port("room"));
    helper->chatInputView(*bar, QStringLiteral("弹幕来了"), true);
    EXPECT_EQ(balance(), "4") << "taken off before the answer";
    // A bullet reaches the room under cid 10023 like a plain line and is told apart by danmu "1"
    // in msgdata. All frames are searched, as it need not be the newest.
    ASSERT_TRUE(spinUntil([&] {
        for (const auto &f : peer.frames)
            if (f->cid == 10023 && f->getJsonDict().value("msgdata").toMap().value("danmu") == "1")
                return true;
        return false;
    }));
    // Waits for the service's own charge, so that the 4 expected after the refusal is also what
    // the service holds.
    EXPECT_TRUE(
        spinUntil([&] { return service.users().byUid("10001")->profile.value("diamond") == "4"; }));

    // The fixed answer stays in force for later lines until it is cleared with nullopt.
    service.roomSocket().setChatAnswer(
        QVariantMap { { "code", -20042 }, { "msg", QStringLiteral("弹幕被拒") } });
    helper->chatInputView(*bar, QStringLiteral("又一条"), true);
    EXPECT_EQ(balance(), "3");
    EXPECT_TRUE(spinUntil([&] { return balance() == "4"; }))
        << "the refused bullet's diamond comes back";
    service.roomSocket().setChatAnswer(std::nullopt);

    LQSocketBarCenter::cutOffSocket();
    // The helper must find the socket already closed, otherwise the line below could still go out
    // and no error would show.
    spinUntil([] { return !LQSocketBarCenter::isConnected(); });
    helper->chatInputView(*bar, QStringLiteral("断线了"), false);
    EXPECT_TRUE(spinUntil([&] { return linesSaying(QStringLiteral("断线了")) == 1; }))
        << "the local line stays";
    // The cast gives null when there is no dialog or one of another kind, and the assertion stops
    // the test before the pointer is used.
    auto *toast = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), LQLiveChatInputHelper::kNetworkError);
}

// The service refuses a line to its sender on the chat line channel (and the
// frame hook sends such a refusal to a room): the frame adds no line and logs
// its code, and -20000 alone is posted on.
TEST_F(LiveChatStandinTest, RefusedLinesAddNothingAndLogTheirCode)
{
    // Goes around the input helper, which would add a local line at once and upset the unchanged
    // row count. It also allows bodies the helper might not build.
    auto sendRaw = [](qint32 cid, const QVariantMap &body) {
        LQSocketBarCenter::sendSocketMessageWithModel(
            LQSocketBarHelper::createSocketMessageWithCid(cid, body));
    };
    // Returns a deferred send holding its own copy of the line, so the table can be built first
    // and each case sent in its turn.
    auto sendLine
        = [sendRaw](const QVariantMap &line) { return [sendRaw, line] { sendRaw(10002, line); }; };
    const QVariantMap plain { { "message", QStringLiteral("大家好") }, { "danmu", "0" } };
    // One case: gagged is applied before send runs, code is expected in the refusal frame, and
    // logged must match exactly one log line.
    struct Refusal {
        const char *name;
        std::function<void()> send;
        bool gagged;
        int code;
        QString logged;
    };
    const Refusal refusals[] = {
        { "a line without its text", sendLine({ { "danmu", "0" } }), false, -1,
            QStringLiteral("---> 包房聊天接收数据错误 code:-1") },
        { "a line over 2048 characters",
            sendLine({ { "message", QString(2049, QChar(u'长')) }, { "danmu", "0" } }), false,
            -20028, QStringLiteral("---> 包房聊天数据错误 内容不能超过2048个字符 code:-20028") },
        { "a gagged sender", sendLine(plain), true, -20011,
            QStringLiteral("---> 包房聊天接收数据错误 用户被禁言 code:-20011") },
        { "the frame hook",
            [this] {
                // Here the client sends nothing; the service pushes the failure to the whole room.
                service.roomSocket().sendToRoom(kStandinRoom, StandinRoomSocketServer::kChatFailure,
                    StandinRoomSocketServer::chatRefusal(-20028), kStandinRoom.toInt());
            },
            false, -20028,
            QStringLiteral("---> 包房聊天数据错误 内容不能超过2048个字符 code:-20028") },
        // Last: the service no longer holds the user in the room.
        { "a sender out of the room",
            [this, sendRaw, sendLine, plain] {
                sendRaw(10001, {});
                // The line may go only after the service has let the user go. No peer joins in
                // this test, so the room becoming empty is proof of that.
                spinUntil([&] { return service.roomSocket().membersOf(kStandinRoom).isEmpty(); });
                sendLine(plain)();
            },
            false, -20000, QStringLiteral("---> 包房聊天接收数据错误 用户不在包房中 code:-20000") },
    };
    // Not reset between cases: it must stay 0 until the last one, the only case with -20000,
    // raises it to 1.
    int notInRoomPosts = 0;
    LQNotificationObserver notInRoom;
    notInRoom.observe("-20000", [&](const LQNotification &) { ++notInRoomPosts; });
    QList<int> refusedCodes;
    LQNotificationObserver frames;
    frames.observe("9999", [&](const LQNotification &note) {
        if (const auto frame = note.objectAs<LQSocketMessagePtr>())
            refusedCodes << frame->getJsonDict().value("code").toInt();
    });
    // The list adds this line by itself, so it must be in before the loop takes its first row
    // count.
    ASSERT_TRUE(spinUntil([&] { return list->dataSourceHelper().numberOfData() == 1; }))
        << "the rules notice";
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Set for every case, so the gag from one is lifted again before the next.
        service.roomSocket().setGagged(kStandinRoom, "10001", refusal.gagged);
        const int lines = list->dataSourceHelper().numberOfData();
        logLines.clear();
        refusedCodes.clear();
        refusal.send();
        ASSERT_TRUE(spinUntil([&] { return !refusedCodes.isEmpty(); }));
        spinUntil([] { return false; }, 40); // a batch would have come by now
        // Comparing whole lists also catches a refusal delivered twice.
        EXPECT_EQ(refusedCodes, QList<int> { refusal.code });
        EXPECT_EQ(list->dataSourceHelper().numberOfData(), lines);
        EXPECT_EQ(logLines.filter(refusal.logged).size(), 1) << logLines.join('\n').toStdString();
        EXPECT_EQ(notInRoomPosts, refusal.code == -20000 ? 1 : 0);
    }
}

// A room that sends lines faster than anyone reads them: 5,000 lines of 110
// characters at once leave the client's memory within 1.5x of the room at
// rest with a full list (300 lines, drawn), and a line of 1 MB is refused as
// the service refuses lines over 2,048 characters.
TEST_F(LiveChatStandinTest, ABurstOfLinesCostsNoMoreThanAFullList)
{
    // Numbers the lines across all calls of send, so the newest line has id next - 1. The ids run
    // 0 to 299, then 300 to 5299, then 5300 for the long line and 5301 for the one after it.
    int next = 0;
    const auto send = [&](int count, const QString &text) {
        for (int i = 0; i < count; ++i, ++next)
            service.roomSocket().sendToRoom(kStandinRoom, 10023,
                { { "code", 1 }, { "msg", text },
                    { "msgdata",
                        QVariantMap { { "id", QString::number(next) }, { "uid", "90001" },
                            { "nickname", QStringLiteral("观众") }, { "level", "3" },
                            { "type", "1" } } } },
                kStandinRoom.toInt());
    };
    // While the list is empty this gives an empty string, which equals no line's number, so the
    // waits go on.
    const auto lastShown = [&] {
        const auto &lines = list->dataSourceHelper();
        return lines.numberOfData() > 0 ? lines.modelAtIndex(lines.numberOfData() - 1)->ID
                                        : QString();
    };
    QString text;
    while (text.size() < 110)
        text += QStringLiteral("主播今天的歌真好听，再来一首吧 one more song! ");
    text.truncate(110);

    window->setBackgroundColor(QColor("#3A4660")); // the video beneath
    send(300, text);
    ASSERT_TRUE(spinUntil([&] { return lastShown() == QString::number(next - 1); }));
    // Drawing before measuring puts the cost of rendered rows into the figure at rest. The peak is
    // reset afterwards, so that only the burst and what follows count against it.
    ui::snapshot(*window, 2);
    const qint64 atRest = lqtest::residentBytes();
    lqtest::resetPeakResident();

    send(5000, text);
    ASSERT_TRUE(spinUntil([&] { return lastShown() == QString::number(next - 1); }, 2000));
    lqtest::saveSnapshot(ui::snapshot(*window, 2), QStringLiteral("room-chat-after-burst"));
    // Of the 5,000 lines only the newest 300 are kept.
    EXPECT_EQ(list->dataSourceHelper().numberOfData(), 300);

    // 349,000 characters of three UTF-8 bytes each make 1,047,000 bytes.
    send(1, QString(349000, QChar(u'长')));
    // A marker sent behind the long line: once it shows, the long line has had its turn, so its
    // absence is a refusal and not a delay.
    send(1, QStringLiteral("after the long line"));
    ASSERT_TRUE(spinUntil([&] { return lastShown() == QString::number(next - 1); }));
    EXPECT_EQ(list->dataSourceHelper().modelForID(QString::number(next - 2)), nullptr)
        << "the 1 MB line is refused";
    if (lqtest::kResidentMemoryMeasurable) {
        // With 200 MB at rest the peak may reach 300 MB. Where resident memory can't be measured,
        // only the checks above apply.
        EXPECT_LE(lqtest::peakResidentBytes(), atRest * 3 / 2)
            << "at rest " << atRest / (1 << 20) << " MB";
    }
}

} // namespace

// The mention picker asks the room socket for the online users (10021) and
// lists the members and the audience the stand-in answers with, each once.
TEST_F(LiveChatStandinTest, TheMentionPickerListsTheRoomsOnlineUsers)
{
    RoomPeer peer(service.port("room"));
    platform::Settings &settings = platform::Settings::shared();
    const QString savedImageBase = settings.value("image-base");
    settings.set("image-base", service.httpBase() + "comm");
    // The setting is shared by the process, and the guard puts it back even when an assertion
    // leaves the test early.
    auto restoreImageBase = qScopeGuard([&] { settings.set("image-base", savedImageBase); });
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    auto picker = std::make_shared<LQMentionViewController>();
    root->presentViewController(std::make_shared<ui::NavigationController>(picker), false);
    QStringList expected = service.roomSocket().membersOf(kStandinRoom);
    for (const QVariant &user : service.liveRooms().audienceOf(kStandinRoom))
        expected << user.toMap().value("uid").toString();
    // Members come first, then the audience, and only the first 20 of them are expected in the
    // picker.
    expected = expected.mid(0, 20);
    ASSERT_TRUE(spinUntil([&] {
        // The helper may still be null while the picker is being set up, so it is tested before
        // its count is read.
        return picker->dataSourceHelper()
            && picker->dataSourceHelper()->numberOfData() == expected.size();
    }));
    QStringList listed;
    for (const auto &user : picker->dataSourceHelper()->dataSource())
        listed << user->uid;
    // Order is not part of the check. Sorting keeps duplicates, so a user listed twice would still
    // make the lists differ.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(listed.contains("10002")) << "the other member";

    window->layoutIfNeeded();
    auto headsShown = [&] {
        // A row with no cell, no name or no picture yet makes the whole answer false, so the wait
        // below lasts until the last head has loaded.
        for (int i = 0; i < int(expected.size()); ++i) {
            const auto *row = dynamic_cast<LQMentionTableViewCell *>(
                picker->userTableView().cellForRowAtIndexPath(ui::IndexPath { 0, i }).get());
            if (!row || row->nicknameLabel().text().isEmpty()
                || row->portraitBtn().backgroundImage().isNull())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(spinUntil(headsShown)) << "every row's name and head from the image server";
    lqtest::saveSnapshot(ui::snapshot(*window, 2), "mention-picker");
}
