// The chat's requests against the stand-in service, as the seeded user 10001.
#include "LQCacheDataShare.h"
#include "LQHttpDownloader.h"
#include "LQSingleChatHttpRequest.h"
#include "LQUserInfosModel.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"

#include <QCryptographicHash>
#include <QFile>

namespace
{

// Collects what one chat request answered. Events are kept as a list and not as counts, so
// comparing the whole list checks the outcome, its code and that nothing came twice.
struct ChatAnswer {
    QStringList events; // in order: "success", "failure <code>", "refresh", "toast <text>"
    QVariant value;
    QString msg;
    int code = 0;
    // Refreshes and toasts do not end the wait; only a success or a failure does.
    bool done() const
    {
        return std::any_of(events.begin(), events.end(),
            [](const QString &e) { return e.startsWith("success") || e.startsWith("failure"); });
    }
};

// The request class reaches the user interface through hooks. The fixture fills them with
// recorders, so a test sees toasts, refreshes and compression as entries in shared and compressed.
class SingleChatHttpRequestTest : public SignedInStandinTest
{
protected:
    using Request = LQSingleChatHttpRequest;

    void SetUp() override
    {
        SignedInStandinTest::SetUp();
        // signIn() stores only the verify info, so the detail record of the same user is added
        // here.
        auto user = std::make_shared<LQUserInfosModel>();
        user->uid = "10001";
        LQCacheDataShare::shareStore()->setUserDetailInfo(user);
        // The hooks belong to the request class and not to this object, yet the lambdas capture
        // this. That is why TearDown() has to empty them.
        Request::hooks() = {
            .showDialog = [this](const QString &text) { shared.events << "toast " + text; },
            .compressImage =
                [this](const QImage &image, const QSizeF &size, qint64 length) {
                    compressed << QString("%1x%2 to %3x%4 %5")
                                      .arg(image.width())
                                      .arg(image.height())
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(length);
                    // The result has a fixed size whatever was asked for, so an upload of 1000x667
                    // proves that the hook's image was sent and not the original.
                    return image.scaled(1000, 667);
                },
            .refreshUserInfos = [this] { shared.events << "refresh"; },
        };
        service.api().clearReceived();
    }
    void TearDown() override
    {
        // Done before the base TearDown(), so that no hook can reach into a fixture that is about
        // to be destroyed.
        Request::hooks() = {};
        SignedInStandinTest::TearDown();
    }
    // Keeps the whole reply; tests pick the members they need from it by key.
    Request::ReplySuccess replySuccess(ChatAnswer &a)
    {
        return [&a](const QVariantMap &reply, int code) {
            a.events << "success", a.value = reply, a.code = code;
        };
    }
    // For requests that report a message and a code. The next helper serves those that hand back
    // the whole reply on failure.
    Request::Failure failure(ChatAnswer &a)
    {
        return [&a](const QString &msg, int code) {
            a.events << QString("failure %1").arg(code), a.msg = msg, a.code = code;
        };
    }
    Request::ReplyFailure replyFailure(ChatAnswer &a)
    {
        return [&a](const QVariantMap &reply, int code) {
            a.events << QString("failure %1").arg(code), a.value = reply, a.code = code;
        };
    }
    void settle(const ChatAnswer &a)
    {
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        // Ten milliseconds let a queued second answer arrive, but stay below the 0.2 s after which
        // opening a red packet refreshes. Repeats are not counted here; they show in the events
        // the tests compare.
        advance(10);
    }
    // Hides the base fixture's version to return whole requests, since the upload tests need the
    // parts and the file name.
    QList<StandinHttpRequest> sent(const QString &path)
    {
        QList<StandinHttpRequest> found;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == path)
                found << request;
        }
        return found;
    }

    ChatAnswer shared; // toasts and refreshes
    QStringList compressed;
};

// Images with a side ratio of 3.25, tall or wide, bypass the compression hook and keep their size.
// The 3000x2000 one, with a ratio of 1.5, goes through it once and is uploaded as the hook
// returned it.
TEST_F(SingleChatHttpRequestTest, PicturesGoAsPngLongOnesUncompressed)
{
    struct Case {
        QSize size;
        QStringList compressed;
        QSize uploaded;
    } cases[] = {
        { { 400, 1300 }, {}, { 400, 1300 } },
        { { 1300, 400 }, {}, { 1300, 400 } },
        { { 3000, 2000 }, { "3000x2000 to 1000x1000 524288" }, { 1000, 667 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        compressed.clear();
        service.api().clearReceived();
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ChatAnswer a;
        Request::uploadSingleChatImage(image, {}, replySuccess(a), failure(a));
        settle(a);
        EXPECT_EQ(a.events, QStringList { "success" });
        EXPECT_FALSE(a.value.toMap().value("imgkey").toString().isEmpty());
        EXPECT_EQ(compressed, c.compressed);
        const auto uploads = sent("upload/img.html");
        ASSERT_EQ(uploads.size(), 1);
        EXPECT_EQ(uploads[0].params.value("uid").toString(), "10001");
        ASSERT_EQ(uploads[0].parts.size(), 1);
        EXPECT_EQ(uploads[0].parts[0].name, "img");
        // The PNG signature starts with the byte 0x89 and the letters PNG. The hex escape ends
        // before the P, which is not a hex digit.
        EXPECT_TRUE(uploads[0].parts[0].data.startsWith("\x89PNG"));
        // Decoding the uploaded bytes shows the size that really went out, independent of what the
        // hook recorded.
        EXPECT_EQ(QImage::fromData(uploads[0].parts[0].data).size(), c.uploaded);
    }
}

TEST_F(SingleChatHttpRequestTest, TheSeventhUploadInFlightWarnsOnceAndStillGoes)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Sized in advance because the callbacks hold references to the elements; growing the vector
    // later would move them.
    std::vector<ChatAnswer> answers(8);
    for (size_t i = 0; i < answers.size(); ++i) {
        Request::uploadSingleChatImage(image, {}, replySuccess(answers[i]), failure(answers[i]));
        // The uploads with i from 0 to 5 are silent, i = 6 is the seventh and brings the toast,
        // and i = 7 must not add another.
        EXPECT_EQ(shared.events.size(), i < 6 ? 0 : 1) << i;
    }
    EXPECT_EQ(shared.events, QStringList { "toast 还有6张图片正在下载，等一等吧" });
    // No events are processed while the loop starts the uploads, so none has finished and all
    // eight still count.
    EXPECT_EQ(Request::uploadsInFlight(), 8);
    for (const ChatAnswer &a : answers) {
        settle(a);
        EXPECT_EQ(a.events, QStringList { "success" });
    }
    // The counter must return to zero, or later uploads would be warned about too early.
    EXPECT_EQ(Request::uploadsInFlight(), 0);
    EXPECT_EQ(sent("upload/img.html").size(), 8);
}

TEST_F(SingleChatHttpRequestTest, UploadFailuresReachTheFailureCallback)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    struct Case {
        bool omitKey;
        bool refuse;
        QStringList events;
        QString msg;
    } cases[] = {
        // A reply without the key is a failure, though its code says success.
        { true, false, { "failure 1" }, "未获取到 imgkey" },
        { false, true, { "toast 图片上传失败", "failure -1" }, "" },
    };
    for (const Case &c : cases) {
        // Both switches are set in every round, so the fault of the previous case is turned off
        // again.
        service.context().faults.omitImgKey = c.omitKey;
        service.context().faults.failUploads = c.refuse;
        ChatAnswer a;
        shared.events.clear();
        Request::uploadSingleChatImage(image, {}, replySuccess(a), failure(a));
        settle(a);
        // Joining the two lists checks what was reported, but not whether the toast came before
        // the failure.
        EXPECT_EQ(shared.events + a.events, c.events);
        if (!c.msg.isEmpty()) {
            EXPECT_EQ(a.msg, c.msg);
        }
        // A failed upload has to leave the in-flight count as well, just like a successful one.
        EXPECT_EQ(Request::uploadsInFlight(), 0);
    }
    ChatAnswer empty;
    // A null image is refused inside the call, so the answer is read without settling.
    Request::uploadSingleChatImage(QImage(), {}, replySuccess(empty), failure(empty));
    EXPECT_EQ(empty.events, QStringList { "failure -1000" });
    EXPECT_EQ(empty.msg, "图片为空");
}

// Follows one packet through its life: sent by 10001, refused to its sender, opened by 10002 and
// then refused a second time. The steps build on each other through the bonus id and the coins
// left on the service.
TEST_F(SingleChatHttpRequestTest, RedPacketsPayRefreshAndAnswerTheirCodes)
{
    // 10001 holds 2000 coins.
    ChatAnswer sentPacket;
    // A packet with a password sends it as pwd; the text passed as "ignored" must not appear as
    // msg. The password also has to stay out of the log.
    Request::sendRedPacketTo(
        "10002", "secret-口令", "500", "ignored", replySuccess(sentPacket), failure(sentPacket));
    settle(sentPacket);
    EXPECT_EQ(shared.events + sentPacket.events, (QStringList { "refresh", "success" }));
    const QString bonusId = sentPacket.value.toMap().value("bonusid").toString();
    ASSERT_FALSE(bonusId.isEmpty());
    const StandinHttpRequest request = sent("gift/sendbonus.html").value(0);
    EXPECT_EQ(request.params.value("pwd").toString(), "secret-口令");
    EXPECT_FALSE(request.params.contains("msg"));
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();

    ChatAnswer tooMuch;
    shared.events.clear();
    // After the first 500 the sender has at most 1500 of the 2000 coins left, so 5000 is refused
    // with -101. The event list also shows that a failed payment triggers no refresh.
    Request::sendRedPacketTo("10002", "5000", "hi", replySuccess(tooMuch), failure(tooMuch));
    settle(tooMuch);
    EXPECT_EQ(shared.events + tooMuch.events, QStringList { "failure -101" });

    // The sender's own grab is refused; its receiver opens it.
    ChatAnswer own;
    Request::openPasswordRedPacketWithBonusId(
        bonusId, "secret-口令", replySuccess(own), replyFailure(own));
    settle(own);
    EXPECT_EQ(own.events, QStringList { "failure -20002" });
    // Changes the account in the middle of the test; it also clears the received list, so the
    // earlier requests can no longer be read.
    signIn("10002");

    // Opening: the reply goes to failure as it came; a success refreshes 0.2 s later.
    struct Open {
        QString password;
        QStringList events;
    } opens[] = {
        { "wrong", { "failure -20001" } },
        { "secret-口令", { "success" } },
        { "secret-口令", { "failure -20005" } },
    };
    // The order of the cases matters: a wrong password must leave the packet unopened, the right
    // one then succeeds, and the same password again gives -20005 because the packet has been
    // taken.
    for (const Open &o : opens) {
        ChatAnswer a;
        shared.events.clear();
        Request::openPasswordRedPacketWithBonusId(
            bonusId, o.password, replySuccess(a), replyFailure(a));
        settle(a);
        EXPECT_EQ(a.events, o.events);
        // Only the 10 ms of settle() have passed, so the delayed refresh may not have run yet. The
        // next step moves the clock beyond it.
        EXPECT_TRUE(shared.events.isEmpty());
        advance(200);
        EXPECT_EQ(shared.events.size(), o.events == QStringList { "success" } ? 1 : 0);
        if (!a.events.contains("success")) {
            // The reply is handed over unchanged, so its own code must agree with the code passed
            // beside it.
            EXPECT_EQ(a.value.toMap().value("code").toInt(), a.code);
        }
    }
    ChatAnswer unknown;
    Request::openRedPacketWithBonusId("bonus-none", replySuccess(unknown), replyFailure(unknown));
    settle(unknown);
    EXPECT_EQ(unknown.events, QStringList { "failure -20015" });

    // The service is made to answer with each code in turn, to see that the client passes them on
    // as they are.
    for (int code : { -100, -4007, -4008, -20001 }) {
        service.chat().setForcedBonusCode(code);
        ChatAnswer a;
        Request::redPacketInfoForBonusId(bonusId, replySuccess(a), replyFailure(a));
        settle(a);
        EXPECT_EQ(a.events, QStringList { QString("failure %1").arg(code) });
    }
    service.chat().setForcedBonusCode(std::nullopt);

    // Refused locally: nothing is sent.
    service.api().clearReceived();
    // The two refusals differ: an empty password calls neither callback, while an empty bonus id
    // fails with -1000 and an empty reply.
    ChatAnswer noPassword, noId;
    Request::openPasswordRedPacketWithBonusId(
        bonusId, "", replySuccess(noPassword), replyFailure(noPassword));
    Request::redPacketInfoForBonusId("", replySuccess(noId), replyFailure(noId));
    // settle() would wait in vain for the silent refusal, so the clock is moved on by a fixed time
    // instead.
    advance(500);
    EXPECT_TRUE(noPassword.events.isEmpty());
    EXPECT_EQ(noId.events, QStringList { "failure -1000" });
    EXPECT_TRUE(noId.value.isNull() || noId.value.toMap().isEmpty());
    EXPECT_TRUE(service.api().received().isEmpty());
}

TEST_F(SingleChatHttpRequestTest, ChatGiftsAndBlockingAndSearch)
{
    struct Gift {
        QString gift;
        QStringList events;
    } gifts[]
        = { { "101", { "success", "refresh" } }, { "no-such-gift", { "failure -3", "refresh" } } };
    // A refresh follows the refused gift as well as the accepted one, unlike the red packets,
    // where only success refreshes.
    for (const Gift &g : gifts) {
        ChatAnswer a;
        shared.events.clear();
        Request::sendGiftToFid(
            "10002", g.gift, "2",
            [&a](const QVariantMap &changed) { a.events << "success", a.value = changed; },
            failure(a));
        settle(a);
        EXPECT_EQ(a.events + shared.events, g.events);
    }
    // The first request is the accepted gift. A gift from a chat is marked with zeros for the room
    // and the living type.
    const auto gift = sent("gift/send.html").value(0).params;
    EXPECT_EQ(gift.value("atRoom").toString(), "0");
    EXPECT_EQ(gift.value("livingType").toString(), "0");

    const auto blockList = [this] {
        ChatAnswer a;
        Request::requestBlockListWithSuccess(
            [&a](const QVariant &users) { a.events << "success", a.value = users; }, failure(a));
        settle(a);
        QStringList uids;
        for (const QVariant &u : a.value.toList())
            uids << u.toMap().value("uid").toString();
        // Both forms are returned because the uid list is empty for an empty list and for a
        // missing one; only the raw value can show that it is null.
        return std::make_pair(a.value, uids);
    };
    EXPECT_EQ(blockList().second, (QStringList { "10301", "10302" }));
    // Unblocks both seeded entries, so that the next reply has nobody left to list.
    for (const char *fid : { "10301", "10302" }) {
        ChatAnswer a;
        Request::cancleBlockFriendWithFid(fid, replySuccess(a), replyFailure(a));
        settle(a);
    }
    // No "users" in the reply: success gets nothing.
    EXPECT_TRUE(blockList().first.isNull());
    ChatAnswer block;
    Request::blockFriendWithFid("10101", replySuccess(block), replyFailure(block));
    settle(block);
    // The list was empty before, so the single uid can only come from the block just made.
    EXPECT_EQ(blockList().second, QStringList { "10101" });

    ChatAnswer found;
    Request::searchUserInfoForUID(
        "10101",
        [&found](const QVariantMap &user) { found.events << "success", found.value = user; },
        [&found](const QString &msg) { found.events << "failure", found.msg = msg; });
    settle(found);
    EXPECT_EQ(found.value.toMap().value("nickname").toString(), "小鹿");
    EXPECT_EQ(found.value.toMap().value("uid").toString(), "10101");
}

// Uploads a voice, then downloads by various keys. A key is either refused before a request is
// made, or asked for and judged by what comes back.
TEST_F(SingleChatHttpRequestTest, VoiceGoesUpAndComesBackUnderSafeKeysOnly)
{
    const QByteArray voice("OggS fake voice bytes");
    ChatAnswer up;
    QString md5, key;
    Request::sendVoice(
        voice,
        [&](const QString &m, const QString &k) { up.events << "success", md5 = m, key = k; },
        failure(up));
    settle(up);
    // toHex() gives lower-case digits, so the hash handed to the callback must have that form too.
    EXPECT_EQ(md5, QCryptographicHash::hash(voice, QCryptographicHash::Md5).toHex());
    EXPECT_TRUE(key.startsWith("voice/"));
    EXPECT_EQ(sent("upload/voice.html").value(0).parts.value(0).fileName, "voice.speex");

    struct Case {
        QString key;
        QString md5;
        // The two flags separate the kinds of failure: a wrong hash or a missing file is requested
        // and then fails, while a key with a parent or current folder step, a full address or an
        // empty key fails with no request.
        bool fetched;
        bool requested;
    } cases[] = {
        { key, md5, true, true },
        { key, "00000000000000000000000000000000", false, true },
        { "voice-seed-3s.spx", "546fcb176b0703364531204fcd386e83", true, true },
        { "voice/missing.spx", "", false, true },
        { "voice/../users.json", "", false, false },
        { "./voice-seed-3s.spx", "", false, false },
        { "http://127.0.0.1:1/x.spx", "", false, false },
        { "", "", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Cleared in each round, so that an empty list proves the key was turned away locally.
        service.api().clearReceived();
        ChatAnswer a;
        QString path;
        Request::downloadWithVoiceKey(
            c.key, c.md5, [&](const QString &p) { a.events << "success", path = p; },
            [&a] { a.events << "failure 0"; });
        settle(a);
        EXPECT_EQ(a.events, QStringList { c.fetched ? "success" : "failure 0" });
        EXPECT_EQ(!service.api().received().isEmpty(), c.requested);
        if (c.fetched) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Hashing the file at the returned path shows that success comes with the complete
            // content, not just with a name.
            EXPECT_EQ(
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex(), c.md5);
        }
    }
    // "?", "#" and "%" stay in the path.
    service.api().clearReceived();
    // Left unescaped, "?" would begin a query and "#" a fragment, and the path would end early.
    // Only the path that arrived is checked, so either outcome of the download will do.
    ChatAnswer odd;
    Request::downloadWithVoiceKey(
        "voice/a?b#c%d", "", [&odd](const QString &) { odd.events << "success"; },
        [&odd] { odd.events << "failure 0"; });
    settle(odd);
    ASSERT_FALSE(service.api().received().isEmpty());
    EXPECT_EQ(service.api().received().last().path, "msg/voice/down/voice/a?b#c%d");
}

// A voice message is at most about 200 KB: a file of 2 MB under a voice key
// is refused while it comes and leaves nothing in either download folder.
TEST_F(SingleChatHttpRequestTest, AVoiceFileFarOverAMinuteIsNotKept)
{
    // Twice the permitted size. The right hash is passed below, so the failure has to come from
    // the length and not from the content check.
    const QByteArray big(2 * LQSingleChatHttpRequest::kVoiceMaxBytes, 'v');
    service.context().files.put("voice/big.spx", big);
    ChatAnswer a;
    Request::downloadWithVoiceKey(
        "voice/big.spx", QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex(),
        [&a](const QString &) { a.events << "success"; }, [&a] { a.events << "failure 0"; });
    settle(a);
    EXPECT_EQ(a.events, QStringList { "failure 0" });
    // The key contains a slash, so the name under which a download would be stored is taken from
    // the downloader itself.
    const QString name = LQHttpDownloader::safeFileName("voice/big.spx");
    for (const QString &dir : { LQHttpDownloader::cacheDir(), LQHttpDownloader::downloadDir() })
        EXPECT_FALSE(QFile::exists(dir + '/' + name)) << dir.toStdString();
}

} // namespace
