// One-to-one messages end to end against the stand-in: the signed-in user's
// client (sender, filing, list, receiver) and, on the other side, a second
// user on a connection of its own or a scripted peer.
#include "../Foundation/Http/SignedInStandinTest.h"
#include "StandinPeerDevice.h"

#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQDialogView.h"
#include "LQLiveHttpHelper.h"
#include "LQNotificationObserver.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatHttpRequest.h"
#include "LQSingleChatSocketManager.h"
#include "LQSingleChatSocketReciever.h"
#include "LQSocketDelegate.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"
#include "LQStorageTables.h"
#include "LQToastBoxView.h"
#include "LQUserInfosModel.h"
#include "PhotoLibrary.h"
#include "ScopedDataDir.h"
#include "StandinMessageSocketServer.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <optional>

namespace
{

// The tests speak for kOther through a connection of their own, while kScriptedFriend is answered
// for by the service.
constexpr qint64 kMe = 10001;
constexpr qint64 kOther = 10002;
constexpr qint64 kScriptedFriend = 10101;

// The other user, with the chat messages it received as "<sender>:<content>".
class ChatOtherSide : public StandinPeerDevice
{
public:
    using StandinPeerDevice::StandinPeerDevice;
    // Counts cid 2005 alone, the frames that bring other users' messages. Receipts and the answer
    // to the verify are left out.
    QStringList chats() const
    {
        QStringList lines;
        for (const auto &frame : framesOf(2005))
            lines << QString("%1:%2")
                         .arg(frame->uid)
                         .arg(frame->getJsonDict().value("content").toString());
        return lines;
    }
};

} // namespace

// Runs the real client against the service. A sent text goes through the socket and gets its
// receipt there. A push is filed in the store and, if it is from the open peer, joins the list
// through the receiver. Most of this happens on the event loop, so the tests wait with pumpUntil
// for a state they can observe instead of checking right after a call.
class SingleChatStandinTest : public SignedInStandinTest
{
protected:
    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        // Comes before the tables are created, since they belong in this test's own directory.
        dataDir.emplace(); // no conversation an earlier test left in the user's file
        auto details = std::make_shared<LQUserInfosModel>();
        details->uid = QString::number(kMe);
        // Tells the client who the signed-in user is. The sent rows carry this uid.
        LQCacheDataShare::shareStore()->setUserDetailInfo(details);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible(); // toasts
        // Tables have to be in the catalogue before the next call creates them.
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // Both objects are shared by the whole process, so they are replaced here. The filing and
        // the connection below are then set up on the new ones.
        LQSocketMessageCenter::resetInstance();
        LQSingleChatSocketManager::resetSharedManager();
        LQSocketMessageDBOperate::install();
        badge.observe("TabbbarUnreadCount", [this](const LQNotification &) { ++recounts; });
        bool verified = false;
        LQSocketMessageCenter::socketConnectWithHost(
            "127.0.0.1", service.port("message"), [&verified](bool ok) { verified = ok; });
        // The tests send straight away, so the connection must be verified before SetUp ends.
        ASSERT_TRUE(pumpUntil([&verified] { return verified; }));
    }
    void TearDown() override
    {
        // Taken down roughly in reverse: the receiver first, then the sender, the filing and the
        // socket, so that no late frame meets half of them. The data directory goes last, after
        // everything that may still use the store.
        reciever.reset();
        LQDialogView::dismissDialog();
        LQSingleChatSocketManager::resetSharedManager();
        // An empty handler takes off the filing that SetUp installed.
        LQSocketMessageCenter::setPushFiling(LQSocketMessageCenter::FilingHandler());
        LQSocketMessageCenter::resetInstance();
        window.reset();
        SignedInStandinTest::TearDown();
        dataDir.reset();
    }

    // Opens a conversation as the screen would. The uid is set first because the history is read
    // by it. What was stored before comes from the history, and what arrives from here on comes
    // through the receiver. Calling it again replaces both.
    void open(qint64 peer)
    {
        list = std::make_shared<LQSingleChatDataSourceHelper>();
        list->uid = QString::number(peer);
        list->getHistoryMessage();
        reciever = std::make_unique<LQSingleChatSocketReciever>(list->uid, list);
    }
    // Gives the kind and the sender of each message in list order, for example 2004:10101 for the
    // scripted friend's voice message.
    QStringList listed() const
    {
        QStringList rows;
        for (const auto &row : list->dataSource())
            if (row->cid != LQSingleChatDataSourceHelper::kTimeRowCid)
                rows << row->cid + ":" + row->uid;
        return rows;
    }
    // Gives a null pointer until the message is filed, so it can be asked again and again inside
    // pumpUntil. It reads the table anew at every call, so it sees later changes of status as
    // well.
    LQSingleChatMessagePtr stored(qint64 peer, const QString &msgid)
    {
        for (const auto &row :
            LQSingleChatDBOperate::selectSingleChatTableWithFid(QString::number(peer)))
            if (row->msgid == msgid)
                return row;
        return nullptr;
    }

    // An optional, so that SetUp and TearDown choose when the directory comes and goes, not the
    // fixture's constructor and destructor.
    std::optional<lqtest::ScopedDataDir> dataDir;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LQSingleChatDataSourceHelper> list;
    std::unique_ptr<LQSingleChatSocketReciever> reciever;
    LQNotificationObserver badge;
    int recounts = 0;
    QStringList outcomes;
};

TEST_F(SingleChatStandinTest, ATextIsReceiptedShownOnTheOtherSideAndAnswered)
{
    ChatOtherSide other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); })); // verified
    open(kOther);
    const auto row = LQSingleChatSocketManager::sendTextMessage(
        "你好[微笑]", QString::number(kOther),
        [this](const QString &msgid) { outcomes << "ok " + msgid; },
        [this](const QString &msgid, qint32 code) {
            outcomes << QString("fail %1 %2").arg(msgid).arg(code);
        });
    ASSERT_TRUE(row);
    // The sender knows nothing of this list, so the row it returns has to be added by hand.
    list->addModel(row);
    // The receipt and the relayed text travel on two connections and may come in either order, so
    // both are waited for.
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.isEmpty() && !other.chats().isEmpty(); }));
    EXPECT_EQ(outcomes, QStringList { "ok " + row->msgid });
    EXPECT_EQ(other.chats(), QStringList { "10001:你好[微笑]" });
    // The stored status may follow the callback, so it is waited for too. The first half of the
    // condition guards the second against a row not yet there.
    ASSERT_TRUE(pumpUntil(
        [&] { return stored(kOther, row->msgid) && stored(kOther, row->msgid)->status == "1"; }));

    // The answer joins the open conversation and is marked read half a second later.
    other.send(2001,
        { { "content", "收到" }, { "touid", QString::number(kMe) }, { "msgid", "answer-1" } });
    ASSERT_TRUE(pumpUntil([&] { return list->modelForMsgid("answer-1") != nullptr; }));
    EXPECT_EQ(listed(), (QStringList { "2001:10001", "2001:10002" }));
    // One second is enough for the half-second delay. Without the recount, the unread count below
    // could be read before the marking is done.
    ASSERT_TRUE(pumpUntil([&] { return recounts > 0; }, 1000));
    EXPECT_EQ(
        LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(QString::number(kOther)),
        0);

    // A push from another user adds nothing here.
    service.messageSocket().deliver(
        kMe, { 2005, { { "msgid", "stranger-1" }, { "content", "hi" } }, 10003, 2001 });
    // Once the message is stored, the push is known to have arrived. Checking the list without
    // this wait would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return stored(10003, "stranger-1") != nullptr; }));
    EXPECT_EQ(list->modelForMsgid("stranger-1"), nullptr);
}

TEST_F(SingleChatStandinTest, AScriptedFriendAnswersATextWithATextAndAVoiceMessage)
{
    open(kScriptedFriend);
    const auto row = LQSingleChatSocketManager::sendTextMessage(
        "在吗", QString::number(kScriptedFriend), nullptr, nullptr);
    ASSERT_TRUE(row);
    list->addModel(row);
    // One row is the user's own text and two are the friend's answers.
    ASSERT_TRUE(pumpUntil([&] { return listed().size() == 3; }));
    // The voice message is listed under its own kind, 2004, and after the text. Its objkey names
    // the recording.
    EXPECT_EQ(listed(), (QStringList { "2001:10001", "2001:10101", "2004:10101" }));
    EXPECT_EQ(list->dataSource().last()->objkey, "voice-seed-3s.spx");
}

TEST_F(SingleChatStandinTest, RefusalsAndLostReceiptsEndFailedInTheStore)
{
    // The first uid owns the blacklist: the user has blocked 10003 here, which gives -4012. The
    // next test has it the other way round and gets a different code.
    service.accountSecurity().setBlacklist("10001", { QVariantMap { { "uid", "10003" } } });
    service.messageSocket().receiptHooks.drop = 0;
    const auto failure = [this](const QString &msgid, qint32 code) {
        outcomes << QString("fail %1 %2").arg(msgid).arg(code);
    };
    const auto blocked
        = LQSingleChatSocketManager::sendTextMessage("你好", "10003", nullptr, failure);
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes, QStringList { "fail " + blocked->msgid + " -4012" });
    // Relayed messages are kept by sender, so an empty list for kMe means that nothing of the
    // user's went out.
    EXPECT_TRUE(service.messageSocket().relayed.value(kMe).isEmpty()); // never relayed
    // The failed mark is waited for, as it may be written after the handler has run.
    ASSERT_TRUE(pumpUntil([&] {
        return stored(10003, blocked->msgid) && stored(10003, blocked->msgid)->isFail == "1";
    }));

    // The earlier line would otherwise satisfy the wait below at once.
    outcomes.clear();
    // The receipt of the next text is lost, so no answer decides it and the client's own time-out
    // has to.
    service.messageSocket().receiptHooks.drop = 1;
    const auto lost = LQSingleChatSocketManager::sendTextMessage(
        "还在吗", QString::number(kOther), nullptr, failure);
    // The limit of 12 seconds leaves room for the ten-second time-out of a send, which runs in
    // real time here.
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.isEmpty(); }, 12'000, 100));
    EXPECT_EQ(outcomes, QStringList { "fail " + lost->msgid + " -99" });
    EXPECT_EQ(stored(kOther, lost->msgid)->isFail, "1");
}

// The peer has blocked the user: the send fails with the service's word, and
// nothing reaches the peer.
TEST_F(SingleChatStandinTest, ATextToSomeoneWhoBlockedTheUserIsRefusedWithTheServicesWord)
{
    // The peer's own list names the user, the reverse of the test above.
    service.accountSecurity().setBlacklist("10003", { QVariantMap { { "uid", "10001" } } });
    const auto refused = LQSingleChatSocketManager::sendTextMessage(
        "你好", "10003", nullptr, [this](const QString &msgid, qint32 code) {
            outcomes << QString("fail %1 %2").arg(msgid).arg(code);
        });
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_EQ(outcomes,
        QStringList { QString("fail %1 %2")
                          .arg(refused->msgid)
                          .arg(StandinMessageSocketServer::kBlockedByPeerCode) });
    // The cast gives null when no toast is showing or the dialog is of another kind, so it is
    // asserted before its text is read.
    auto *toast = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "对方拒绝接收你的消息");
    EXPECT_TRUE(service.messageSocket().relayed.value(kMe).isEmpty());
    // 10003 has no connection in this test, so the messages kept for later delivery are checked as
    // well as the relayed ones.
    EXPECT_EQ(service.messageSocket().offlineCount(10003), 0);
}

TEST_F(SingleChatStandinTest, ARepeatedMessageIsRelayedOnceAndReceiptedEachTime)
{
    ChatOtherSide other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); }));
    // The msgid is fixed, so all three sends of this body are the same message to the service.
    const QVariantMap body { { "content", "一次" }, { "touid", QString::number(kMe) },
        { "msgid", "dup-1" } };
    other.send(2001, body);
    other.send(2001, body);
    // A receipt is a 2001 frame with code 1. Each match is a bool added as 0 or 1.
    const auto receiptsOf = [](const ChatOtherSide &side) {
        int count = 0;
        for (const auto &frame : side.frames)
            count += frame->cid == 2001 && frame->getJsonDict().value("code").toInt() == 1;
        return count;
    };
    // Two receipts for one relayed message: the sender needs an answer to every attempt, or it
    // would go on taking the message for lost.
    ASSERT_TRUE(pumpUntil([&] { return receiptsOf(other) == 2; }));
    EXPECT_EQ(service.messageSocket().relayed.value(kOther), QStringList { "dup-1" });

    // Sent again from a new connection (a run killed before the receipt came):
    // receipted, still not relayed again.
    ChatOtherSide again(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !again.frames.isEmpty(); }));
    again.send(2001, body);
    // The frames of the first connection are still held, so its 2 receipts and the 1 on the new
    // connection make 3.
    ASSERT_TRUE(pumpUntil([&] { return receiptsOf(other) + receiptsOf(again) == 3; }));
    EXPECT_EQ(service.messageSocket().relayed.value(kOther), QStringList { "dup-1" });

    // A forced code refuses without relaying (on the newest connection: the
    // user's verify there closed the older one).
    service.messageSocket().receiptHooks.code = -7;
    service.messageSocket().receiptHooks.msg = "太频繁";
    // A new msgid, since dup-1 has already been relayed and could not show that the code stops a
    // relay.
    again.send(
        2001, { { "content", "二" }, { "touid", QString::number(kMe) }, { "msgid", "dup-2" } });
    ASSERT_TRUE(pumpUntil([&again] {
        return std::any_of(again.frames.begin(), again.frames.end(),
            [](const auto &f) { return f->getJsonDict().value("code").toInt() == -7; });
    }));
    EXPECT_EQ(service.messageSocket().relayed.value(kOther), QStringList { "dup-1" });
}

TEST_F(SingleChatStandinTest, CutsMidConversationLoseNothingAndDoubleNothing)
{
    ChatOtherSide other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); }));
    open(kOther);
    // The user's connection is cut three times while both sides talk; the
    // client reconnects, the service redelivers what was not receipted.
    service.messageSocket().cutWhileTalking({ kMe }, 3, 3);
    int reverified = 0;
    LQNotificationObserver status;
    // Status 2 is counted as one more verified connection. The observer starts after SetUp has
    // connected, so that first verify is not included, and three cuts must give exactly 3.
    status.observe("SocketStatusChange", [&reverified](const LQNotification &note) {
        reverified += note.object.toMap().value("status").toInt() == 2;
    });
    constexpr int kEach = 9;
    // Holds a list for each msgid, so that a send reported both as received and as failed shows
    // two entries.
    QHash<QString, QStringList> reported; // msgid -> outcomes
    QStringList mine;
    for (int i = 0; i < kEach; ++i) {
        const auto row = LQSingleChatSocketManager::sendTextMessage(
            QString("我%1").arg(i), QString::number(kOther),
            [&reported](const QString &msgid) { reported[msgid] << "ok"; },
            [&reported](
                const QString &msgid, qint32 code) { reported[msgid] << QString::number(code); });
        ASSERT_TRUE(row);
        list->addModel(row);
        // Kept in order of sending, because these msgids are made by the client and cannot be
        // worked out later like o-0 to o-8.
        mine << row->msgid;
        other.send(2001,
            { { "content", QString("他%1").arg(i) }, { "touid", QString::number(kMe) },
                { "msgid", QString("o-%1").arg(i) } });
        // The condition is never true, so this just runs the event loop for 400 ms. Nine rounds
        // spread the talk over about 3.6 seconds, which gives the cuts something to interrupt.
        pumpUntil([] { return false; }, 400, 20);
    }
    // Counts msgids with at least one report. The limit is well above the time-out of a send, so a
    // text whose receipt was lost has time to fail.
    ASSERT_TRUE(pumpUntil([&] { return reported.size() == kEach; }, 30'000, 20));
    ASSERT_TRUE(pumpUntil(
        [&] {
            // This counter hides the method of the same name, hence the this-> in the loop.
            int stored = 0;
            for (int i = 0; i < kEach; ++i)
                stored += this->stored(kOther, QString("o-%1").arg(i)) != nullptr;
            return stored == kEach;
        },
        10'000, 20));
    // Runs for a full second more, so that a second copy or a second report would have arrived
    // before the counts are taken.
    pumpUntil([] { return false; }, 1000, 20); // redeliveries settle
    EXPECT_EQ(reverified, 3);

    // The other side's messages: each once in the store and in the open list, in time order.
    QHash<QString, int> copies;
    // Counts stored rows by msgid, for both sides of the conversation.
    for (const auto &row :
        LQSingleChatDBOperate::selectSingleChatTableWithFid(QString::number(kOther)))
        ++copies[row->msgid];
    QStringList theirs;
    qint64 lastTime = 0;
    for (const auto &row : list->dataSource()) {
        if (row->uid != QString::number(kOther))
            continue;
        theirs << row->msgid;
        // Equal times are allowed, since two messages may share a millisecond.
        EXPECT_GE(row->time.toLongLong(), lastTime);
        lastTime = row->time.toLongLong();
    }
    for (int i = 0; i < kEach; ++i) {
        const QString msgid = QString("o-%1").arg(i);
        // A 0 would be a message lost in a cut, a 2 one filed again when it was delivered again.
        // The list is checked apart from the store, as it is filled by its own path.
        EXPECT_EQ(copies.value(msgid), 1) << msgid.toStdString();
        EXPECT_EQ(theirs.count(msgid), 1) << msgid.toStdString();
    }
    // The user's: reported once, stored once, received or failed and never both;
    // the other side holds a received one exactly once.
    const QStringList got = other.chats();
    for (const QString &msgid : mine) {
        EXPECT_EQ(reported.value(msgid).size(), 1) << msgid.toStdString();
        EXPECT_EQ(copies.value(msgid), 1) << msgid.toStdString();
        const auto row = stored(kOther, msgid);
        ASSERT_TRUE(row);
        // Comparing two bools for inequality means that exactly one of them holds: never both
        // marks, and never neither.
        EXPECT_NE(row->status == "1", row->isFail == "1") << msgid.toStdString();
        // A send reported as failed is not looked up on the other side, because the text may have
        // arrived with just its receipt lost.
        if (reported.value(msgid) == QStringList { "ok" }) {
            EXPECT_EQ(row->status, "1");
            // Frames are matched by content, which works because each text has its own number, as
            // in 我0 and 我1.
            EXPECT_EQ(got.count("10001:" + list->modelForMsgid(msgid)->content), 1)
                << msgid.toStdString();
        }
    }
}

TEST_F(SingleChatStandinTest, PicturesAndVoiceAreUploadedThenSentWithTheirKeysAndChecksums)
{
    ChatOtherSide other(service.port("message"), kOther);
    ASSERT_TRUE(pumpUntil([&] { return !other.frames.isEmpty(); }));
    QStringList sentOk;
    // Called from the upload's reply, so a picture is sent only once the service has given it a
    // key and a checksum.
    const auto sendPicture = [&](const QVariantMap &reply) {
        const QString key = reply.value("imgkey").toString();
        LQSingleChatSocketManager::sendImageKey(
            key, reply.value("md5").toString(), QString::number(kOther),
            LQSocketMessageHelper::getMessageId(),
            [&sentOk](const QString &msgid) { sentOk << msgid; }, nullptr);
    };
    const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
    // The uploads are started one after another without waiting, so their replies may come in any
    // order. The checks below therefore do not depend on the order.
    for (const QColor &colour : colours) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        LQSingleChatHttpRequest::uploadSingleChatImage(
            picture, {}, [&](const QVariantMap &reply, int) { sendPicture(reply); },
            [](const QString &msg, int code) { ADD_FAILURE() << msg.toStdString() << code; });
    }
    const QByteArray voice = "voice bytes of a short recording";
    // The reply hands over the checksum first and the key second, while sendVoiceKey takes the key
    // first. Both are strings, so the compiler would not notice them swapped.
    LQSingleChatHttpRequest::sendVoice(
        voice,
        [&](const QString &md5, const QString &voicekey) {
            LQSingleChatSocketManager::sendVoiceKey(
                voicekey, md5, QString::number(kOther), "3", LQSocketMessageHelper::getMessageId(),
                [&sentOk](const QString &msgid) { sentOk << msgid; }, nullptr);
        },
        [](const QString &msg, int code) { ADD_FAILURE() << msg.toStdString() << code; });
    // Three pictures and one voice message. A failed upload adds a test failure of its own and
    // would leave this count short.
    ASSERT_TRUE(pumpUntil([&] { return sentOk.size() == 4; }, 10'000));
    EXPECT_EQ(sent("upload/img.html").size(), 3);
    EXPECT_EQ(sent("upload/voice.html").size(), 1);

    // The other side gets each with the upload's key and the file's checksum.
    QList<QVariantMap> pictures, voices;
    ASSERT_TRUE(pumpUntil([&] {
        // The condition runs many times over the same frames, so both lists are emptied first.
        // Otherwise the counts would grow with every pass.
        pictures.clear();
        voices.clear();
        for (const auto &frame : other.frames) {
            // Both arrive as 2005, and extend1 tells a picture from a voice message.
            if (frame->cid == 2005 && frame->extend1 == 2002)
                pictures << frame->getJsonDict();
            if (frame->cid == 2005 && frame->extend1 == 2004)
                voices << frame->getJsonDict();
        }
        return pictures.size() == 3 && voices.size() == 1;
    }));
    for (const QVariantMap &picture : pictures) {
        // Each picture is looked up by the key the other side received, so the checksum is
        // compared with the very bytes that key leads to, whatever the order of arrival.
        const auto bytes = service.context().files.get(picture.value("objkey").toString());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(picture.value("md5").toString(),
            QCryptographicHash::hash(*bytes, QCryptographicHash::Md5).toHex());
    }
    // The bytes come back unchanged under the received key, so the upload has altered nothing.
    EXPECT_EQ(service.context().files.get(voices.first().value("objkey").toString()), voice);
    EXPECT_EQ(voices.first().value("md5").toString(),
        QCryptographicHash::hash(voice, QCryptographicHash::Md5).toHex());
    EXPECT_EQ(voices.first().value("duration").toString(), "3");
}

TEST_F(SingleChatStandinTest, EveryListedPictureIsFetchedAndTheServersCopyReplacesTheAlbums)
{
    // Makes a picture of a single colour. PNG keeps colours exactly, so one pixel is enough to
    // tell which picture was loaded.
    const auto png = [](const QColor &colour) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // A peer of its own: the other tests' conversations stay in the user's store.
    constexpr qint64 kPicturePeer = 10003;
    QTemporaryDir album;
    QFile albumFile(album.filePath("sent.png"));
    ASSERT_TRUE(albumFile.open(QIODevice::WriteOnly));
    // The album's copy is red, a colour the service never serves, so a red pixel would mean the
    // local file was shown.
    albumFile.write(png(Qt::red));
    albumFile.close();
    platform::Settings::shared().set("album-dir", album.path());
    // Reset after the setting is changed, so that the library starts from this test's album.
    platform::PhotoLibrary::shared().reset();

    // Three different colours, so a picture that ends up in the wrong row is noticed.
    const QColor served[] = { Qt::blue, Qt::green, Qt::yellow };
    LQSingleChatMessageList rows;
    for (int i = 0; i < 3; ++i) {
        // The first picture is the user's own, the other two are from the peer. Times 1 ms apart
        // keep them in order.
        rows << chattest::message({ { "cid", "2002" }, { "msgid", QString("pic-%1").arg(i) },
            { "uid", i == 0 ? QString::number(kMe) : QString::number(kPicturePeer) },
            { "time", QString::number(1'700'000'000'000 + i) },
            { "objkey", service.context().files.add("img", ".png", png(served[i])) } });
    }
    // Only the user's own picture has a local path beside its key on the service. It must come out
    // blue like the served file, not red like the album's.
    rows.first()->imagePath = platform::PhotoLibrary::assetURLForFileName("sent.png");
    // Stored before the conversation is opened, so the rows reach the list as history.
    ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(
        QString::number(kPicturePeer), rows));
    open(kPicturePeer);
    // Gives an invalid colour while there is no picture yet. That equals none of the expected
    // ones, so the wait goes on.
    const auto colourOf = [this](const QString &msgid) {
        const ui::Image image = list->imageForMsgid(msgid);
        return image.isNull() ? QColor() : image.bitmap().pixelColor(0, 0);
    };
    // All three arrive (loads through one shared view would cancel all but the last).
    ASSERT_TRUE(pumpUntil([&] {
        return colourOf("pic-0") == QColor(Qt::blue) && colourOf("pic-1") == QColor(Qt::green)
            && colourOf("pic-2") == QColor(Qt::yellow);
    })) << colourOf("pic-0").name().toStdString()
        << colourOf("pic-1").name().toStdString() << colourOf("pic-2").name().toStdString();
    // The local path is cleared in the listed model and in the table, so opening the conversation
    // again does not go back to the album.
    EXPECT_EQ(list->modelForMsgid("pic-0")->imagePath, "");
    EXPECT_EQ(stored(kPicturePeer, "pic-0")->imagePath, "");
}

TEST_F(SingleChatStandinTest, TheSeededFriendIsInAPrivateLiveForTheUserOnly)
{
    QStringList answers;
    // Success is written as the code and the room, failure as the code alone, so the two cannot be
    // mistaken for each other.
    const auto ask = [&answers](const QString &fid) {
        LQLiveHttpHelper::checkIsPrivateLivingWithFid(
            fid,
            [&answers](int code, const QVariant &info) {
                answers << QString("%1 %2").arg(code).arg(info.toMap().value("roomId").toString());
            },
            [&answers](const QString &, int code, const QVariantMap &) {
                answers << QString::number(code);
            });
    };
    ask("10101");
    // Each question waits for its answer before the next is asked, which makes the order of the
    // answers certain.
    ASSERT_TRUE(pumpUntil([&answers] { return answers.size() == 1; }));
    ask("10102");
    ASSERT_TRUE(pumpUntil([&answers] { return answers.size() == 2; }));
    // The same friend is asked about again, now by another user, so a different answer can come
    // only from who is asking.
    signIn("10002");
    ask("10101");
    ASSERT_TRUE(pumpUntil([&answers] { return answers.size() == 3; }));
    // The user gets room 10101 for the first friend. The second friend, and the first one when
    // asked by 10002, both give -2.
    EXPECT_EQ(answers, (QStringList { "1 10101", "-2", "-2" }));
}
