/*
 * Drives the chat screen through its own entry points and checks what reaches the message list,
 * the store, the socket and the dialogs. A test replaces the services and routes it needs and then
 * calls open(), which also brings in the block list, so anything the screen reads on opening is
 * set before that. Delayed work runs when advance() moves the clock, which lets a test look just
 * before and exactly at a deadline. List and store are read separately, because a message can
 * leave one and stay in the other.
 */
#include "SingleChatTestSupport.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "Button.h"
#include "LQChatImageCell.h"
#include "LQChatInputView.h"
#include "LQChatTextCell.h"
#include "LQChatTextView.h"
#include "LQChatToolView.h"
#include "LQChatVoiceCell.h"
#include "LQGiftDataModel.h"
#include "LQNotificationObserver.h"
#include "LQRouter.h"
#include "LQSingleChatDraftBox.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatSocketReciever.h"
#include "LQSingleChatViewController.h"
#include "LQSocketMessageDBOperate.h"
#include "LQTextView.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinModel.h"
#include "LQYaoYouDBOperate.h"
#include "NavigationController.h"
#include "VoiceRecorder.h"

#include <QDir>

namespace
{

using chattest::message;
using singlechattest::kOwnUid;
using singlechattest::kPeerUid;

// The chat screen on a navigation stack in the key window, with every
// request answered by the test.
class SingleChatScreenTest : public singlechattest::SingleChatTest
{
protected:
    void SetUp() override
    {
        SingleChatTest::SetUp();
        LQSingleChatScreenServices::shared() = {};
        // Answers at once with the fixture's blocked list as it is at the time of the call, so a
        // test can fill that list any time before open().
        LQSingleChatScreenServices::shared().blockList
            = [this](LQSingleChatHttpRequest::ValueSuccess success,
                  LQSingleChatHttpRequest::Failure) { success(blocked); };
        // User defaults outlive a test, so drafts are cleared here and again in TearDown.
        LQUserDefaultsStore::removeUserDefaultsWithKey(LQSingleChatDraftBox::kKey);
        // The filing handler sees both directions; keeping just the frames that were not received
        // lets a test assert that nothing was sent.
        LQSocketMessageCenter::setPushFiling(LQSocketMessageCenter::FilingHandler(
            [this](const LQSocketMessagePtr &frame, bool received) {
                if (!received)
                    sentFrames << frame;
            }));
    }
    void TearDown() override
    {
        nav.reset();
        screen.reset();
        LQRouter::reset();
        LQSingleChatScreenServices::reset();
        LQUserDefaultsStore::removeUserDefaultsWithKey(LQSingleChatDraftBox::kKey);
        SingleChatTest::TearDown();
    }

    // Builds a new screen on each call, so a second open() shows what was kept in storage and not
    // what the earlier screen held in memory. The bare root controller is there so that leave()
    // has something to pop back to.
    void open(const QString &peer = kPeerUid)
    {
        screen = LQSingleChatViewController::singleChatViewControllerForUID(peer);
        auto root = std::make_shared<ui::ViewController>();
        nav = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(nav);
        nav->pushViewController(screen, false);
        advance(600);
    }
    // The screen member still holds the controller after the pop, so whatever a test finds saved
    // at this point was saved by leaving and not by destruction.
    void leave()
    {
        nav->popViewController(false);
        advance(600);
    }
    // Time rows are left out, so sizes and the last entry refer to messages. Row numbers for the
    // table must come from the data source itself, which does count them.
    QStringList listedMsgids() const
    {
        QStringList ids;
        for (const auto &row : screen->dataSourceHelper()->dataSource())
            if (row->cid != LQSingleChatDataSourceHelper::kTimeRowCid)
                ids << row->msgid;
        return ids;
    }
    QStringList storedMsgids(const QString &peer = kPeerUid) const
    {
        QStringList ids;
        for (const auto &row : LQSingleChatDBOperate::selectSingleChatTableWithFid(peer))
            ids << row->msgid;
        return ids;
    }
    // Searches from the last subview back, so the frontmost dialog of the wanted type wins. Gives
    // null when there is none, which tests also use to check that nothing popped up.
    template <class Dialog> std::shared_ptr<Dialog> dialog() const
    {
        const auto &views = window->subviews();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if (auto found = std::dynamic_pointer_cast<Dialog>(*it))
                return found;
        return nullptr;
    }
    // A failed row of the user's, listed and stored.
    LQSingleChatMessagePtr failedRow(const QString &cid, const QString &msgid)
    {
        auto row = message({ { "cid", cid }, { "msgid", msgid }, { "uid", kOwnUid },
            { "time", QString::number(platform::RunLoop::main().epochMs()) },
            { "content", "再试一次" }, { "imagePath", "" }, { "objkey", "chat/p.png" },
            { "isFail", "1" } });
        // The store, the list and the caller are all handed the same row, so a test can follow its
        // isFail through the returned pointer.
        LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(kPeerUid, row);
        screen->dataSourceHelper()->addModel(row);
        screen->dataSourceHelper()->insertModel(row);
        return row;
    }

    QVariantList blocked;
    QList<LQSocketMessagePtr> sentFrames;
    std::shared_ptr<LQSingleChatViewController> screen;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(SingleChatScreenTest, DraftsAreKeptPerPeerAndTheLastOneTakesTheKey)
{
    // Another peer's draft is there from the start, to show that saving and clearing one peer's
    // draft leaves the others alone.
    LQUserDefaultsStore::addUserDefaultsWithKey(
        LQSingleChatDraftBox::kKey, QVariantMap { { "7", "other draft" } });
    open();
    screen->chatInputView()->chatTextView().textView().setText("晚点聊");
    leave();
    EXPECT_EQ(LQSingleChatDraftBox::draftForUid(kPeerUid), "晚点聊");

    open();
    LQTextView &field = screen->chatInputView()->chatTextView().textView();
    EXPECT_EQ(field.text(), "晚点聊");
    EXPECT_TRUE(screen->chatInputView()->chatTextView().sendBtn().isEnabled());
    // Coming back to a draft also raises the keyboard, with the send button already enabled.
    EXPECT_GT(screen->chatInputView()->keyboardHeight(), 0);
    // Leaving with an empty field removes this peer's entry altogether; an entry with empty text
    // would fail the comparison below.
    field.setText({});
    leave();
    EXPECT_EQ(LQUserDefaultsStore::readUserDefaultsWithKey(LQSingleChatDraftBox::kKey).toMap(),
        (QVariantMap { { "7", "other draft" } }));

    // Clearing the one remaining draft removes the whole key, so the read gives an invalid value
    // and not an empty map.
    LQSingleChatDraftBox::storeDraft("7", {});
    EXPECT_FALSE(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQSingleChatDraftBox::kKey).isValid());
}

TEST_F(SingleChatScreenTest, LiveToolWatchesStartsOrShowsTheRefusal)
{
    // One answer of the live check per case. Success with code 1 opens the room using the key from
    // the reply, failure -2 starts a live of the user's own, and failure -3 only shows the
    // service's message.
    struct Case {
        const char *name;
        bool success;
        int code;
        QString msg;
        QStringList routes;
        QString toast;
    } cases[] = {
        { "in a private live", true, 1, "", { "watch 42 face/42.png key-9" }, "" },
        { "no private live", false, -2, "不在直播", { "start 42 小明" }, "" },
        { "refused", false, -3, "稍后再试", {}, "稍后再试" },
    };
    auto friendRow = std::make_shared<LQFriendInfosTableModel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList routes;
        // These handlers capture locals of this pass by reference, so the router is reset at the
        // end of the pass, before the locals go.
        LQRouter::shared().liveRoom = [&](const LQLiveRoomEntry &room) {
            routes << QString("watch %1 %2 %3").arg(room.roomId, room.imageUrl, room.roomKey);
        };
        LQRouter::shared().privateLive = [&](const QString &fid, const QString &title) {
            routes << QString("start %1 %2").arg(fid, title);
        };
        LQSingleChatScreenServices::shared().checkPrivateLive
            = [&](const QString &fid, LQSingleChatScreenServices::LiveSuccess success,
                  LQSingleChatScreenServices::Failure failure) {
                  // The stub answers inside the call, so routes and toast can be checked right
                  // after the tap without moving the clock.
                  EXPECT_EQ(fid, kPeerUid);
                  if (c.success)
                      success(c.code, QVariantMap { { "roomKey", "key-9" } });
                  else
                      failure(c.msg, c.code);
              };
        // Removes the toast of the case before, which toastText() would otherwise still find.
        LQDialogView::dismissDialog();
        open();
        // Set after opening, so that the routes are built from known values: the nickname becomes
        // the title of a started live, the face the picture of a watched room.
        screen->friendModel = std::make_shared<LQFriendInfosTableModel>();
        screen->friendModel->nickname = "小明";
        screen->friendModel->face = "face/42.png";
        screen->inputViewDidClickLive(*screen->chatInputView());
        EXPECT_EQ(routes, c.routes);
        EXPECT_EQ(toastText(), c.toast);
        LQRouter::reset();
    }
}

TEST_F(SingleChatScreenTest, GiftFromChatWritesItsRowsAndSendsNothingOverTheSocket)
{
    LQSingleChatScreenServices::GiftSent sent;
    // The panel stub only keeps the completion, so the test decides when the gift counts as sent
    // and can look at the list before that.
    LQSingleChatScreenServices::shared().showGiftPanel
        = [&](const std::shared_ptr<ui::ViewController> &, const QString &fid,
              LQSingleChatScreenServices::GiftSent done) {
              EXPECT_EQ(fid, kPeerUid);
              sent = std::move(done);
          };
    // The peer's own name, one that would turn the line around, is shown as it reads.
    auto peer = std::make_shared<LQFriendInfosTableModel>();
    peer->uid = kPeerUid;
    // U+202E forces right-to-left display and U+202C ends it, so with them in place the name would
    // read as "exe.png". The stored line further down is expected to hold the plain letters
    // without either mark.
    peer->nickname = QString::fromUtf16(u"\u202Egnp.exe\u202C");
    ASSERT_TRUE(LQYaoYouDBOperate::writeMultiDataToFriendInfosTable({ peer }));
    open();
    EXPECT_TRUE(screen->inputViewDidSelectGift(*screen->chatInputView()));
    ASSERT_TRUE(sent);
    EXPECT_TRUE(listedMsgids().isEmpty()); // nothing before the service took it
    auto gift = std::make_shared<LQGiftDataModel>();
    gift->gid = "3";
    gift->name = QStringLiteral("玫瑰");
    gift->resource = "gift/rose.png";
    sent(gift);

    ASSERT_EQ(listedMsgids().size(), 1);
    const auto stored = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->cid, "2032");
    EXPECT_EQ(stored[0]->giftname, QStringLiteral("玫瑰"));
    EXPECT_EQ(stored[0]->content, QStringLiteral("你送了gnp.exe玫瑰 x1"));
    // The conversation list has its own row for the chat, keyed "singleChat" plus the peer's uid,
    // and it must carry the same text as the stored message.
    const auto row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat" + kPeerUid);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->uid, kPeerUid);
    EXPECT_EQ(row->content, stored[0]->content);
    EXPECT_TRUE(sentFrames.isEmpty());
}

// The service may have taken a failed message (a run killed just after
// sending) and relays a msgid once: a resend keeps the msgid, so the peer
// never gets it twice.
TEST_F(SingleChatScreenTest, ResendBringsAPictureAndATextBackWithTheirMsgids)
{
    int uploads = 0;
    // Counts uploads and calls neither callback, so the picture stays on its way for the rest of
    // the test.
    LQSingleChatScreenServices::shared().uploadImage
        = [&](const QImage &, LQHttpProgress, LQSingleChatScreenServices::ReplySuccess,
              LQSingleChatScreenServices::Failure) { ++uploads; };
    open();
    auto picture = failedRow("2002", "pic-1");
    auto cell = std::make_shared<LQChatImageCell>();
    cell->singelChatModel = picture;
    // The picture answer is false and the text answer below is true because the manager relays
    // them for different questions: cellDidClickFailBtnIsAllowToHide for pictures,
    // cellDidClickTextIsFailBtn for texts.
    EXPECT_EQ(screen->cellManagerDidClickIsFailBtn(*screen->cellManager(), *cell), false);
    auto sheet = dialog<ui::ActionSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("重新发送"));
    // The first button takes the row out and starts the upload at once, while the row comes back
    // later.
    sheet->dismissWithClickedButtonIndex(0);
    EXPECT_FALSE(listedMsgids().contains("pic-1"));
    EXPECT_EQ(uploads, 1);
    // The row returns 350 ms after the choice: still absent at 349, listed last at 350.
    advance(349);
    EXPECT_FALSE(listedMsgids().contains("pic-1"));
    advance(1);
    EXPECT_EQ(listedMsgids().last(), "pic-1");
    EXPECT_EQ(picture->isFail, "0");

    auto text = failedRow("2001", "txt-1");
    // Made by hand and not taken from the table, so it carries just the model and the text that
    // the resend is given.
    auto textCell = std::make_shared<LQChatTextCell>();
    textCell->singelChatModel = text;
    textCell->currentString = text->content;
    EXPECT_EQ(screen->cellManagerDidClickTextResendBtn(*screen->cellManager(), *textCell), true);
    dialog<ui::ActionSheet>()->dismissWithClickedButtonIndex(0);
    EXPECT_FALSE(listedMsgids().contains("txt-1"));
    // The old row has left the store as well as the list, so the message sent again under the same
    // msgid does not end up there twice.
    EXPECT_FALSE(storedMsgids().contains("txt-1"));
    advance(350);
    const auto last = screen->dataSourceHelper()->dataSource().last();
    EXPECT_EQ(last->content, text->content);
    EXPECT_EQ(last->msgid, "txt-1");
    // Compared with "1" and not with "0", since a new row may also leave the field empty.
    EXPECT_NE(last->isFail, "1");
    // The single frame belongs to the text: the picture's upload was not answered, and it has put
    // nothing on the socket.
    ASSERT_EQ(sentFrames.size(), 1);
    EXPECT_EQ(sentFrames.first()->getJsonDict().value("msgid").toString(), "txt-1");
}

TEST_F(SingleChatScreenTest, ResendToABlockedPeerKeepsTheFailedText)
{
    // The block list holds uids as numbers, not strings. It is filled before open() so that the
    // screen already knows the peer is blocked.
    blocked = { kPeerUid.toInt() };
    open();
    ASSERT_TRUE(screen->isBlack);
    auto text = failedRow("2001", "txt-2");
    auto cell = std::make_shared<LQChatTextCell>();
    cell->singelChatModel = text;
    cell->currentString = text->content;
    screen->cellManagerDidClickTextResendBtn(*screen->cellManager(), *cell);
    dialog<ui::ActionSheet>()->dismissWithClickedButtonIndex(0);
    // Well past the 350 ms after which a resent text would return, so a late removal or send would
    // show up in the checks below.
    advance(1000);
    EXPECT_EQ(toastText(), LQSingleChatViewController::kBlockedTip);
    EXPECT_TRUE(listedMsgids().contains("txt-2"));
    EXPECT_TRUE(storedMsgids().contains("txt-2"));
    EXPECT_EQ(text->isFail, "1");
    // The refusal happens before anything goes out, and the row keeps its failed mark, so the user
    // can try again later.
    EXPECT_TRUE(sentFrames.isEmpty());
}

TEST_F(SingleChatScreenTest, AFailedVoiceKeepsItsMarkAndItsResendStepSendsItAgain)
{
    const QByteArray recording("voice bytes");
    // Only the path is made up here and no file is written; the bytes to send travel in the "data"
    // entry.
    const QString path = QDir(media::VoiceRecorder::voiceFolder()).filePath("failed.spx");
    struct Case {
        const char *name;
        bool blocked;
        QByteArray data;
        bool resent;
    } cases[] = { { "resend", false, recording, true }, { "blocked", true, recording, false },
        { "no data", false, {}, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own msgid, because rows stored by earlier cases remain. For the same
        // reason the checks count one msgid and do not compare sizes.
        const QString msgid = QStringLiteral("voice-%1").arg(c.name);
        QList<QByteArray> uploads;
        LQSingleChatScreenServices::shared().uploadVoice
            = [&](const QByteArray &data, LQSingleChatHttpRequest::VoiceSuccess success,
                  LQSingleChatScreenServices::Failure) {
                  uploads << data;
                  success("md5", "voice-key");
              };
        // Assigned in every pass, so the blocked case does not carry over into the one after it.
        blocked = c.blocked ? QVariantList { kPeerUid.toInt() } : QVariantList {};
        open();
        auto voice = failedRow("2004", msgid);
        voice->duration = "3";
        // The failed mark offers nothing: the cell keeps its mark.
        auto cell = std::make_shared<LQChatVoiceCell>();
        cell->setupCellWithSingleChatModel(voice);
        EXPECT_EQ(screen->cellManager()->cellDidClickVoiceIsFailBtn(*cell), true);
        EXPECT_EQ(dialog<ui::ActionSheet>(), nullptr);

        // Called directly, because tapping the failed mark offers no way to this step.
        screen->resendVoiceMessage(
            { { "data", c.data }, { "length", "3" }, { "path", path }, { "msgid", msgid } });
        // The failed row, or the one sent again under the same msgid: the
        // service relays a msgid once, so a voice it took is not heard twice.
        EXPECT_EQ(listedMsgids().count(msgid), 1);
        EXPECT_EQ(storedMsgids().count(msgid), 1);
        // Two different reasons stop an upload: the blocked case has data but may not send it, and
        // the last case may send but has no data.
        EXPECT_EQ(uploads, c.resent ? QList<QByteArray> { recording } : QList<QByteArray> {});
        // Holds in all three cases: the last row is either the untouched failed one or the one
        // that took its place.
        const auto last = screen->dataSourceHelper()->dataSource().last();
        EXPECT_EQ(last->msgid, msgid);
        if (c.resent) {
            EXPECT_EQ(last->cid, "2004");
            EXPECT_EQ(last->duration, "3");
        }
        // Only the blocked peer is explained with a toast; missing data ends the resend without a
        // word.
        EXPECT_EQ(toastText(), c.blocked ? LQSingleChatViewController::kBlockedTip : QString());
        LQDialogView::dismissDialog();
    }
}

TEST_F(SingleChatScreenTest, RefusedRedPacketsLeaveTheListAndShowTheirReaction)
{
    struct Case {
        int code; // 0: short of coins before sending
        QString toast;
        QString alert;
        // Zero means that the alert, if one is expected, is there without moving the clock.
        qint64 alertAfterMs;
    } cases[] = {
        { 0, "", QStringLiteral("您的耀币不足"), 850 },
        { -101, "", QStringLiteral("您的耀币不足"), 500 },
        { -100, "", QStringLiteral("橙钻不足"), 0 },
        { -4007, "refused -4007", "", 0 },
        { -4008, "refused -4008", "", 0 },
        { -20001, "refused -20001", "", 0 },
        { -5, "", "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        LQDialogView::dismissDialog();
        // The packet costs 100, so 99 falls one short and the service is not called, while 500
        // lets the request go out and be refused by the stub.
        LQCacheDataShare::shareStore()->userDetailInfo()->gold = c.code == 0 ? "99" : "500";
        int sends = 0;
        LQSingleChatScreenServices::shared().sendRedPacket
            = [&](const QString &, const QString &, const QString &, const QString &,
                  LQSingleChatScreenServices::ReplySuccess,
                  LQSingleChatScreenServices::Failure failure) {
                  ++sends;
                  // The stub runs while the packet is being sent, so this sees the row after it
                  // was listed and before the refusal removes it.
                  EXPECT_EQ(listedMsgids().size(), 1); // shown while it goes
                  failure(QString("refused %1").arg(c.code), c.code);
              };
        open();
        screen->sendRedPacketWithamount("100", QStringLiteral("恭喜"));
        EXPECT_EQ(sends, c.code == 0 ? 0 : 1);
        EXPECT_TRUE(listedMsgids().isEmpty());
        EXPECT_TRUE(storedMsgids().isEmpty());
        EXPECT_EQ(toastText(), c.toast);
        // Checks both sides of the delay. With too few coins there is no alert at 849 ms and one
        // at 850; for -101 the same holds at 499 and 500.
        if (c.alertAfterMs > 0) {
            advance(c.alertAfterMs - 1);
            EXPECT_FALSE(dialog<ui::AlertView>());
            advance(1);
        }
        auto alert = dialog<ui::AlertView>();
        // A null QString equals an empty one, so the cases without an alert compare equal to "".
        EXPECT_EQ(alert ? alert->message() : QString(), c.alert);
        // Closed before the next case, where dialog() would otherwise find it again. A negative
        // cancel index means there is no cancel button, so the first button is used.
        if (alert)
            alert->dismissWithClickedButtonIndex(
                alert->cancelButtonIndex() >= 0 ? alert->cancelButtonIndex() : 0);
        leave();
    }
}

TEST_F(SingleChatScreenTest, ASecondConfirmWhileAPacketIsOutSendsNothingUntilItIsAnswered)
{
    LQCacheDataShare::shareStore()->userDetailInfo()->gold = "500";
    // Keeps the failure callbacks without calling them, which leaves the first packet unanswered
    // for as long as the test wants.
    QList<LQSingleChatScreenServices::Failure> answers;
    LQSingleChatScreenServices::shared().sendRedPacket
        = [&](const QString &, const QString &, const QString &, const QString &,
              LQSingleChatScreenServices::ReplySuccess,
              LQSingleChatScreenServices::Failure failure) { answers << failure; };
    open();
    screen->sendRedPacketWithamount("100", QStringLiteral("恭喜"));
    screen->sendRedPacketWithamount("100", QStringLiteral("恭喜"));
    // The second confirm is dropped as a whole: no request and no second row in the list.
    EXPECT_EQ(answers.size(), 1);
    EXPECT_EQ(listedMsgids().size(), 1);
    // Even a refusal counts as an answer and frees the screen for another packet, so the same call
    // now reaches the service.
    answers.first()(QStringLiteral("refused"), -5);
    screen->sendRedPacketWithamount("100", QStringLiteral("恭喜"));
    EXPECT_EQ(answers.size(), 2);
}

TEST_F(SingleChatScreenTest, AcceptedRedPacketsAreStoredWithTheirConversationSummary)
{
    struct Case {
        const char *password;
        QString summary;
    } cases[] = { { "", QStringLiteral("[红包]恭喜发财") },
        { "芝麻开门", QStringLiteral("[口令红包]芝麻开门") } };
    // Exactly the amount sent below: a balance equal to the packet is enough, where 99 was too
    // little.
    LQCacheDataShare::shareStore()->userDetailInfo()->gold = "100";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        LQSingleChatScreenServices::shared().sendRedPacket
            = [](const QString &, const QString &, const QString &, const QString &,
                  LQSingleChatScreenServices::ReplySuccess success,
                  LQSingleChatScreenServices::Failure) {
                  // The id arrives as a number and is expected as the string "77", both in the
                  // info request and in the stored row.
                  success({ { "bonusid", 77 } }, 1);
              };
        LQSingleChatScreenServices::shared().redPacketInfo
            = [](const QString &bid, LQSingleChatScreenServices::ReplySuccess success,
                  LQSingleChatScreenServices::ReplyFailure) {
                  EXPECT_EQ(bid, "77");
                  // The time in this reply ends up in the conversation row, so that row follows
                  // the service and not the local clock.
                  success({ { "bouns",
                              QVariantMap { { "createtime",
                                  QVariantMap { { "time", 1'700'000'000'123LL } } } } } },
                      1);
              };
        open();
        // An empty password stands for the plain packet; the other kind goes through its own
        // method, and its password takes the greeting's place in the summary.
        if (QString(c.password).isEmpty())
            screen->sendRedPacketWithamount("100", QStringLiteral("恭喜发财"));
        else
            screen->sendRedPacketWithamountPassword("100", c.password);
        const auto stored = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.last()->bid, "77");
        const auto row = LQYaoXinDBOperate::selectYaoXinInfosWithTypeId("singleChat" + kPeerUid);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->content, c.summary);
        EXPECT_EQ(row->time, "1700000000123");
        leave();
        // Both cases use the same peer and expect exactly one stored row, so the first packet has
        // to go before the second is sent.
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(kPeerUid);
    }
}

TEST_F(SingleChatScreenTest, HistoryPagesKeepTheRowsInPlaceAndStopAfterAnEmptyPage)
{
    // Thirty messages at twelve a page: opening lists 12, the first pull makes 24, the second adds
    // the remaining 6, and the third finds nothing.
    storeMessages(kPeerUid, 30);
    open();
    EXPECT_EQ(listedMsgids().size(), 12);
    LQChatTableView &table = *screen->chatTableView();
    EXPECT_TRUE(table.isAllowPreloading);
    // Gives a row's distance from the top of the visible area. The index comes from the full data
    // source, since time rows take up table rows too.
    const auto onScreenY = [&](const QString &msgid) {
        const int row = int(screen->dataSourceHelper()->dataSource().indexOf(
            screen->dataSourceHelper()->modelForMsgid(msgid)));
        return table.rectForRowAtIndexPath({ 0, row }).top() - table.contentOffset().y();
    };
    for (int expected : { 24, 30, 30 }) {
        const QString firstShown = listedMsgids().first();
        table.setContentOffset(QPointF(0, -20)); // pulled past the top
        const qreal before = onScreenY(firstShown);
        advance(200);
        EXPECT_EQ(listedMsgids().size(), expected);
        // The new rows go in above, so the message that was first has to stay at the same height
        // on screen, within half a point, although its row number has changed.
        EXPECT_NEAR(onScreenY(firstShown), before, 0.5);
    }
    // By now the third pull has met an empty page, and both the screen and the table have stopped
    // asking for more.
    EXPECT_FALSE(screen->isAllowPreload);
    EXPECT_FALSE(table.isAllowPreloading);
}

TEST_F(SingleChatScreenTest, BlockedReceiptStoresTheTextFailedAndTakesItOut)
{
    open();
    screen->didSendMessage(*screen->chatInputView(), "你好");
    ASSERT_EQ(listedMsgids().size(), 1);
    const QString msgid = listedMsgids().first();
    // The msgid ties the receipt to the text just sent, and code -4012 reports the block.
    post(2001, 0, { { "code", -4012 }, { "msgid", msgid }, { "msg", "blocked" } });
    EXPECT_EQ(toastText(), LQSingleChatViewController::kBlockedTip);
    // List and store part here: the message leaves the screen, but the store keeps it marked as
    // failed.
    EXPECT_TRUE(listedMsgids().isEmpty());
    const auto stored = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->isFail, "1");
}

TEST_F(SingleChatScreenTest, TextWithoutReceiptShowsItsFailedMarkAfterTenSeconds)
{
    open();
    screen->didSendMessage(*screen->chatInputView(), "在吗");
    ASSERT_EQ(listedMsgids().size(), 1);
    // Fetched before the timeout, so the checks below show that the listed row itself is changed
    // and not replaced by another.
    const auto row = screen->dataSourceHelper()->modelForMsgid(listedMsgids().first());
    // Stops one millisecond short of the limit to show that the mark does not come early.
    advance(LQSingleChatSocketManager::kReceiptTimeOutMs - 1);
    EXPECT_NE(row->isFail, "1");
    advance(1);
    EXPECT_EQ(row->isFail, "1");
    EXPECT_EQ(listedMsgids().size(), 1);
    EXPECT_EQ(toastText(), "");
    // Also asks the table for the cell, since a changed model alone would not prove that the mark
    // is drawn. The index counts time rows, so it comes from the data source.
    auto cell
        = std::dynamic_pointer_cast<LQChatBaseCell>(screen->chatTableView()->cellForRowAtIndexPath(
            { 0, int(screen->dataSourceHelper()->numberOfDataSource() - 1) }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFail());
}

TEST_F(SingleChatScreenTest, ServiceChatHasItsTitleWelcomeOnceAndNoLiveOrRedPacketTools)
{
    // Set before opening, because the welcome message contains the nickname.
    LQCacheDataShare::shareStore()->userDetailInfo()->nickname = QStringLiteral("小红");
    open(LQSingleChatViewController::kServiceUid);
    EXPECT_EQ(screen->title(), QStringLiteral("我的客服"));
    ASSERT_EQ(listedMsgids().size(), 1);
    EXPECT_EQ(screen->dataSourceHelper()->dataSource().last()->content,
        QStringLiteral("您好，小红，请问有什么可以帮到您？"));
    LQChatToolView &tools = screen->chatInputView()->chatToolView();
    EXPECT_FALSE(tools.buttonForType(LQChatToolView::Live)->isEnabled());
    EXPECT_FALSE(tools.buttonForType(LQChatToolView::RedPacket)->isEnabled());
    leave();
    // The second visit finds the stored welcome and must neither write nor list another.
    open(LQSingleChatViewController::kServiceUid);
    EXPECT_EQ(storedMsgids(LQSingleChatViewController::kServiceUid).size(), 1);
    EXPECT_EQ(listedMsgids().size(), 1);
}

} // namespace

TEST_F(SingleChatScreenTest, ArrivalsFailedMarksResendsAndDeletionsChangeOnlyTheirRows)
{
    // Twelve messages are one full page, so the screen opens with a list longer than a few rows to
    // compare.
    storeMessages(kPeerUid, 12);
    open();
    LQChatTableView &table = *screen->chatTableView();
    // The cell showing each message on screen: a whole reload deals them out anew.
    const auto cellsOnScreen = [&] {
        QMap<QString, ui::TableViewCell *> cells;
        for (const ui::IndexPath &path : table.indexPathsForVisibleRows())
            cells.insert(screen->dataSourceHelper()->modelAtIndex(path.row)->msgid,
                table.cellForRowAtIndexPath(path).get());
        return cells;
    };
    // Compares cell pointers from before and after a change. Messages that have left the screen
    // and the one that changed are skipped; the final count makes sure that more than three were
    // compared, so the check cannot pass on an empty set.
    const auto expectKept
        = [&](const QMap<QString, ui::TableViewCell *> &before, const QString &changed) {
              const auto after = cellsOnScreen();
              int kept = 0;
              for (auto it = before.begin(); it != before.end(); ++it) {
                  if (it.key() == changed || !after.contains(it.key()))
                      continue;
                  EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
                  ++kept;
              }
              EXPECT_GT(kept, 3);
          };

    auto before = cellsOnScreen();
    post(2005, kPeerUid.toLongLong(), { { "msgid", "arrived" }, { "content", "新消息" } }, 2001);
    advance(600);
    EXPECT_EQ(listedMsgids().last(), "arrived");
    EXPECT_TRUE(cellsOnScreen().contains("arrived"));
    expectKept(before, "arrived");

    screen->didSendMessage(*screen->chatInputView(), "在吗");
    advance(600);
    const QString sent = listedMsgids().last();
    // Taken after the sent row has settled, so the timeout is the one change between this picture
    // and the next.
    before = cellsOnScreen();
    // The clock already moved 600 ms since the send, so a full timeout from here surely passes the
    // limit.
    advance(LQSingleChatSocketManager::kReceiptTimeOutMs);
    auto failed = std::dynamic_pointer_cast<LQChatBaseCell>(
        table.cellForRowAtIndexPath({ 0, int(screen->dataSourceHelper()->indexForMsgid(sent)) }));
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->isFail());
    expectKept(before, sent);

    before = cellsOnScreen();
    auto textCell = std::make_shared<LQChatTextCell>();
    textCell->singelChatModel = screen->dataSourceHelper()->modelForMsgid(sent);
    textCell->currentString = QStringLiteral("在吗");
    screen->cellManagerDidClickTextResendBtn(*screen->cellManager(), *textCell);
    dialog<ui::ActionSheet>()->dismissWithClickedButtonIndex(0);
    // Covers the 350 ms wait before a resent message comes back.
    advance(600);
    EXPECT_EQ(listedMsgids().last(), sent);
    EXPECT_EQ(listedMsgids().count(sent), 1);
    // Twelve stored, one arrived and one sent; the resend replaced its row and did not add a
    // fifteenth.
    EXPECT_EQ(listedMsgids().size(), 14);
    expectKept(before, sent);

    before = cellsOnScreen();
    const QString again = listedMsgids().last();
    // The resent message kept its msgid, so a receipt with that id still finds it and takes it
    // out.
    post(2001, 0, { { "code", -4012 }, { "msgid", again }, { "msg", "blocked" } });
    advance(600);
    EXPECT_FALSE(listedMsgids().contains(again));
    expectKept(before, again);
}

TEST_F(SingleChatScreenTest, AnArrivalIsMarkedReadOnceAfterItIsFiledAndASendOnce)
{
    storeMessages(kPeerUid, 3);
    open();
    // The empty transaction does nothing itself; together with delivering posted events it lets
    // the work started by open() settle before anything is counted.
    LQDBManager::executeInTransaction([] {});
    QCoreApplication::sendPostedEvents();
    const int unread = LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(kPeerUid);
    // Observed from here on, so recounts caused by opening the chat are not included.
    int recounts = 0;
    LQNotificationObserver badge;
    badge.observe("TabbbarUnreadCount", [&recounts](const LQNotification &) { ++recounts; });

    // As the message socket hands a push on: to the filing, then to its observers.
    const LQSocketMessagePtr frame = LQSocketFrameBuilder::create(
        2005, kPeerUid.toLongLong(), { { "msgid", "arrived" }, { "content", "新消息" } }, 2001);
    // Filing comes before the notification because marking as read needs a stored row to work on.
    LQSocketMessageDBOperate::shared().addSocketMessageWithModel(frame, true);
    LQNotificationCenter::sendNotificationWithName("2005", QVariant::fromValue(frame));
    // After the quiet time the message is stored but still unread, so the count is one above the
    // earlier value.
    advance(LQSocketMessageDBOperate::kQuietTimeMs);
    EXPECT_EQ(
        LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(kPeerUid), unread + 1);

    // The delay for marking as read runs out here; then the database work and its notifications
    // are let through before the counters are checked.
    advance(LQSingleChatSocketReciever::kMessageReadDelayMs);
    LQDBManager::executeInTransaction([] {});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recounts, 1);
    EXPECT_EQ(LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(kPeerUid), 0);
    const auto stored = LQSingleChatDBOperate::selectSingleChatTableWithFid(kPeerUid);
    // Looks the row up by msgid, so the check does not depend on the order in which the store
    // returns its rows.
    const auto arrived = std::find_if(stored.begin(), stored.end(),
        [](const LQSingleChatMessagePtr &row) { return row->msgid == "arrived"; });
    ASSERT_NE(arrived, stored.end());
    EXPECT_EQ((*arrived)->isread, "1");

    // The user's own message marks the chat once too.
    screen->didSendMessage(*screen->chatInputView(), "好的");
    // One more recount is expected for the sent message, which takes the total from 1 to 2;
    // marking the chat twice would give 3.
    LQDBManager::executeInTransaction([] {});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recounts, 2);
}
