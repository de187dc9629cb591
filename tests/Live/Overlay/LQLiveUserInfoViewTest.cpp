// The room user card: what the reply shows, the role button by role, the
// commands it sends, following and the review-mode block.
#include "LQLiveUserInfoView.h"
#include "ActionSheet.h"
#include "AlertView.h"
#include "Button.h"
#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQNameLevelView.h"
#include "LQRoomUserInfoModel.h"
#include "LQUserDefaultsStore.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"

namespace
{

class LQLiveUserInfoViewTest : public overlaytest::OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // Review mode is a stored flag that some tests turn on, so it is put back before the card
        // is built.
        LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), false);
        card = std::make_shared<LQLiveUserInfoView>(ui::Screen::main().bounds());
        window->addSubview(card);
        LQLiveUserInfoView::Services services;
        // Returns the member as it is at the time of the call, so a test can change the room
        // without setting the services again.
        services.currentRoom = [this] { return room; };
        // The reply is looked up when the request is made, not when it is delivered; a uid without
        // an entry gets an empty map. The failure callback is left unused.
        services.fetchUser = [this](const QString &uid, const QString &roomId, auto success, auto) {
            asked << uid + "@" + roomId;
            pendingReply = [success, reply = replies.value(uid)] { success(reply); };
        };
        // Succeeds before returning, so the button has its new state as soon as the tap ends. The
        // flag is written as 1 or 0, for example "viewer:1".
        services.likeRoom = [this](const QString &roomId, bool follow, auto success, auto) {
            likes << QStringLiteral("%1:%2").arg(roomId).arg(follow);
            success();
        };
        services.sendRoomCommand = [this](int command, const QString &uid) {
            commands << QStringLiteral("%1 %2").arg(command).arg(uid);
        };
        services.setCurrentRoomLiked = [this](bool liked) { roomLiked = liked; };
        services.quitPlay = [this] { ++quits; };
        card->setServices(services);
        // The user's own reply carries no like, gag or liveControl entries, so the card has to
        // cope without them.
        replies["me"] = QVariantMap { { "user",
            QVariantMap { { "nickname", "我自己" }, { "level", "3" } } } };
        replies["anchor"] = QVariantMap {
            { "user",
                QVariantMap { { "nickname", "主播小耀" }, { "likeme", "12" }, { "charm", "900" },
                    { "ilike", "4" }, { "rich", "" }, { "lev", "12" }, { "level", "12" } } },
            { "like", "0" }, { "gag", "0" }, { "liveControl", "0" }, { "msg", "ok" }
        };
        // This user is already followed, gagged and a controller, the opposite of "viewer" on all
        // three flags, so stale state from one shows on the other.
        replies["ctrl"] = QVariantMap { { "user", QVariantMap { { "nickname", "场控" } } },
            { "like", "1" }, { "gag", "1" }, { "liveControl", "1" } };
        replies["viewer"] = QVariantMap { { "user", QVariantMap { { "nickname", "观众" } } },
            { "like", "0" }, { "gag", "0" }, { "liveControl", "0" } };
    }
    void TearDown() override
    {
        // The action sheet belongs to a shared object and not to the card, so it has to be taken
        // off the window separately.
        if (auto sheet = LQActionSheetView::shareView()->actionSheet())
            sheet->removeFromSuperview();
        card.reset();
        OverlayTest::TearDown();
    }
    void showAndAnswer(const QString &uid)
    {
        card->showUserInfoViewWithUid(uid);
        // The exchange empties pendingReply before the reply runs, so it is delivered once and a
        // request made during it would not be wiped. The 400 ms and the layout then leave the card
        // settled for taps.
        if (pendingReply)
            std::exchange(pendingReply, nullptr)();
        at(elapsedMs() + 400);
        card->layoutIfNeeded();
    }
    std::shared_ptr<ui::ActionSheet> sheet() const
    {
        return LQActionSheetView::shareView()->actionSheet();
    }

    std::shared_ptr<LQLiveUserInfoView> card;
    LQLiveUserInfoView::Room room { "anchor", false, false };
    QMap<QString, QVariantMap> replies;
    std::function<void()> pendingReply;
    QStringList asked, likes, commands;
    // Empty means the card never reported a follow state for the room, which differs from
    // reporting false.
    std::optional<bool> roomLiked;
    int quits = 0;
};

TEST_F(LQLiveUserInfoViewTest, ShowsTheReplyAndDimsOnesOwnCard)
{
    // Calls the card directly instead of showAndAnswer, because the state before the reply is part
    // of the test.
    card->showUserInfoViewWithUid("anchor");
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(asked, QStringList { "anchor@anchor" });
    EXPECT_EQ(card->fansLabel().text(), "") << "cleared until the reply";
    std::exchange(pendingReply, nullptr)();
    EXPECT_EQ(card->nameLevelView().nameLabel()->text(), "主播小耀");
    EXPECT_EQ(card->fansLabel().text(), "12");
    EXPECT_EQ(card->popLabel().text(), "900");
    EXPECT_EQ(card->likeLabel().text(), "4");
    EXPECT_EQ(card->richLabel().text(), "0") << "an empty wealth reads 0";
    EXPECT_EQ(card->likeBtn().currentTitle(), "关注");
    EXPECT_EQ(card->roomUserInfoModel()->msg, "ok") << "the top level fills the record too";
    at(400);
    render(*card, QStringLiteral("user-card-viewer.png"));

    showAndAnswer("me");
    EXPECT_EQ(card->chatBtn().alpha(), 0.2);
    EXPECT_FALSE(card->likeBtn().isUserInteractionEnabled());
    EXPECT_TRUE(card->reportBtn().isHidden());
    EXPECT_TRUE(card->controlBtn().isHidden());
    render(*card, QStringLiteral("user-card-self.png"));

    // The same card moves on from the own profile, so the reply has to undo the dimming and enable
    // the follow button again.
    card->showUserInfoViewWithUid("viewer");
    EXPECT_EQ(card->chatBtn().alpha(), 0.2) << "still dimmed until the reply";
    std::exchange(pendingReply, nullptr)();
    EXPECT_EQ(card->chatBtn().alpha(), 1.0);
    EXPECT_TRUE(card->likeBtn().isUserInteractionEnabled());
}

TEST_F(LQLiveUserInfoViewTest, TheRoleButtonAndItsCommandsByRole)
{
    struct Case {
        const char *name;
        bool isPush, liveControl, review;
        QString shown;
        bool shownButton;
        QStringList items; // the sheet's items before the cancel item
        int choose;
        QString sent;
    };
    // A broadcaster gets the controller and gag items for anyone else, a controller gets just the
    // gag item and nothing on the anchor. The wording follows the user's flags and so does the
    // command: item 0 sends 10040 for "viewer" but 10042 for "ctrl", item 1 sends 10016 or 10029.
    // Index 2 is the cancel item and sends nothing.
    const Case cases[] = {
        { "own card", true, false, false, "me", false, {}, -1, "" },
        { "own card in review mode", false, false, true, "me", false, {}, -1, "" },
        { "broadcaster, a viewer", true, false, false, "viewer", true, { "设置为直播场控", "禁言" },
            0, "10040 viewer" },
        { "broadcaster gags a viewer", true, false, false, "viewer", true,
            { "设置为直播场控", "禁言" }, 1, "10016 viewer" },
        { "broadcaster, a gagged controller", true, false, false, "ctrl", true,
            { "取消直播场控", "已禁言" }, 0, "10042 ctrl" },
        { "broadcaster lifts a gag", true, false, false, "ctrl", true, { "取消直播场控", "已禁言" },
            1, "10029 ctrl" },
        { "broadcaster cancels", true, false, false, "ctrl", true, { "取消直播场控", "已禁言" }, 2,
            "" },
        { "controller, the anchor", false, true, false, "anchor", false, {}, -1, "" },
        { "controller, a viewer", false, true, false, "viewer", true, { "禁言" }, 0,
            "10016 viewer" },
        { "controller, a gagged controller", false, true, false, "ctrl", true, { "已禁言" }, 0,
            "10029 ctrl" },
        { "another viewer", false, false, false, "viewer", false, {}, -1, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The room and the review flag are set before the card is shown, since the button's
        // visibility is settled from them.
        room = { "anchor", c.isPush, c.liveControl };
        LQUserDefaultsStore::addUserDefaultsWithKey(
            QStringLiteral("AppStoreReviewStatus"), c.review);
        commands.clear();
        showAndAnswer(c.shown);
        EXPECT_EQ(!card->controlBtn().isHidden(), c.shownButton);
        if (!c.shownButton)
            continue;
        tapView(card->controlBtn());
        ASSERT_TRUE(sheet());
        QStringList items;
        // The cancel item comes last and is left out of the comparison.
        for (int i = 0; i < sheet()->numberOfButtons() - 1; ++i)
            items << sheet()->buttonTitleAtIndex(i);
        EXPECT_EQ(items, c.items);
        sheet()->dismissWithClickedButtonIndex(c.choose);
        EXPECT_EQ(commands, c.sent.isEmpty() ? QStringList {} : QStringList { c.sent });
        // The card closes after any choice, cancelling included; the wait covers its way out.
        at(elapsedMs() + 400);
        EXPECT_TRUE(card->isHidden());
    }
}

TEST_F(LQLiveUserInfoViewTest, ActionsWaitForTheNewPersonsReply)
{
    room = { "anchor", true, false };
    // This user is followed and the room is the broadcaster's own, so both buttons would have
    // something to act on if the old state were still used.
    showAndAnswer("ctrl");
    card->showUserInfoViewWithUid("viewer"); // the reply is still on its way
    at(elapsedMs() + 400);
    tapView(card->likeBtn());
    EXPECT_TRUE(likes.isEmpty()) << "no follow with the previous person's state";
    tapView(card->controlBtn());
    // The shared object may still hold a sheet from earlier, so what counts is that none is on the
    // window.
    EXPECT_FALSE(sheet() && sheet()->superview()) << "no sheet with the previous person's state";
    std::exchange(pendingReply, nullptr)();
    EXPECT_EQ(card->roomUserInfoModel()->uid, "viewer");
}

TEST_F(LQLiveUserInfoViewTest, FollowingTheAnchorMarksTheRoomFollowed)
{
    // The viewer comes first: following someone else must leave roomLiked empty, and only
    // following the anchor sets it to true.
    for (const QString &uid : { QStringLiteral("viewer"), QStringLiteral("anchor") }) {
        SCOPED_TRACE(uid.toStdString());
        roomLiked.reset();
        showAndAnswer(uid);
        tapView(card->likeBtn());
        at(elapsedMs() + 2000); // the toast goes
        EXPECT_EQ(likes.last(), uid + ":1");
        EXPECT_EQ(card->likeBtn().currentTitle(), "已关注");
        EXPECT_EQ(roomLiked, uid == "anchor" ? std::optional<bool>(true) : std::nullopt);
    }
    // The card still shows the anchor, now followed, so a second tap undoes the follow for both
    // the person and the room.
    tapView(card->likeBtn());
    EXPECT_EQ(likes.last(), "anchor:0");
    EXPECT_EQ(roomLiked, false);
}

TEST_F(LQLiveUserInfoViewTest, ReviewModeBlocksPerUserAndOnlyAViewerLeaves)
{
    LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"), true);
    for (const bool broadcaster : { false, true }) {
        SCOPED_TRACE(broadcaster ? "broadcaster" : "viewer");
        room = { "anchor", broadcaster, false };
        quits = 0;
        showAndAnswer("viewer");
        // In review mode a plain viewer gets the button too, though with no role it is hidden
        // otherwise, and it blocks instead of opening the role sheet.
        EXPECT_EQ(card->controlBtn().currentTitle(), "拉黑");
        tapView(card->controlBtn());
        EXPECT_TRUE(card->isHidden());
        // The alert is expected as the topmost view of the window; the cast gives null if
        // something else is there.
        auto *alert = dynamic_cast<ui::AlertView *>(window->subviews().back().get());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "是否不再看此人直播？");
        // Button 0 confirms the block. The user is blocked in both rounds, but quitPlay runs just
        // for the viewer.
        alert->dismissWithClickedButtonIndex(0);
        EXPECT_EQ(quits, broadcaster ? 0 : 1) << "a broadcaster's broadcast goes on";
    }
    // The blocked users are stored under a key made from the signed-in uid, so another account on
    // the same device has its own list.
    EXPECT_TRUE(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQUserDefaultsStore::blockedUsersKey("me"))
            .toMap()
            .contains("viewer"));
    EXPECT_FALSE(
        LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("BlockedUsersList")).isValid())
        << "never the device-wide list";
}

} // namespace
