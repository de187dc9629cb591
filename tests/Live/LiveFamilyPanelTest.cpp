// The family panel in the live room: the room's 11005 and the taps on its
// anchors, against the stand-in.
#include "AlertTestSupport.h"
#include "LQCommonCacheOperate.h"
#include "LQFamilyView.h"
#include "LQGiftCenter.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLiveChatTableView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomParts.h"
#include "LQRouter.h"
#include "LQVideoStartView.h"
#include "LiveRoomTestSupport.h"

namespace
{

class LiveFamilyPanelTest : public liveroomtest::LiveRoomTest
{
protected:
    void SetUp() override
    {
        LiveRoomTest::SetUp();
        screen->roomParts().showRecommendAnchor = [this](bool live) { pushed << live; };
    }
    void TearDown() override
    {
        LQRouter::reset();
        LiveRoomTest::TearDown();
    }
    LQLiveRoomParts &parts() { return *entry().roomParts; }
    // Whether the overlay's chat list holds a line of that text.
    static bool saying(const LQLiveFunctionView &overlay, const QString &text)
    {
        const LQLiveChatDataSourceHelper &lines = overlay.chatTableView().dataSourceHelper();
        for (int i = 0; i < lines.numberOfData(); ++i)
            if (lines.modelAtIndex(i)->msg == text)
                return true;
        return false;
    }
    // Opens the family list and taps the row of that anchor where it lies.
    void tapListRow(LQLiveRoomParts &room, const QString &uid)
    {
        LQFamilyView &panel = room.familyView();
        panel.familyBtnClick();
        int row = -1;
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; panel.isShowFamilyList() && i < panel.familyArray().size(); ++i)
                if (panel.familyArray().at(i)->uid == uid)
                    row = i;
            return row >= 0;
        }));
        window->layoutIfNeeded();
        const ui::TableView &list = panel.familyListTableView();
        window->tap(
            list.convertPointTo(list.rectForRowAtIndexPath({ 0, row }).center(), window.get()));
    }
    QList<bool> pushed;
};

TEST_F(LiveFamilyPanelTest, OnlyTheCurrentRoomsPushReachesThePanel)
{
    watch("10201");
    auto &socket = service.roomSocket();
    socket.sendToRoom("10201", 11005, { { "live", "0" } }, 10202);
    socket.sendToRoom("10201", 11005, { { "live", "0" } }, 10201);
    socket.sendToRoom("10201", 11005, { { "live", true } }, 10201);
    ASSERT_TRUE(waitFor([&] { return pushed.size() == 2; }));
    EXPECT_EQ(pushed, (QList<bool> { false, true })) << "another room's push changes nothing";
}

TEST_F(LiveFamilyPanelTest, ColumnShowsOnlyInAPublicRoomWithAFamily)
{
    struct Case {
        const char *hasfamily;
        qint64 liveType;
        bool shown;
    };
    const Case cases[] = { { "1", 0, true }, { "0", 0, false }, { "1", 1, false } };
    watch("10201");
    for (const Case &c : cases) {
        SCOPED_TRACE(
            std::string("hasfamily ") + c.hasfamily + ", type " + std::to_string(c.liveType));
        rooms().roomInfoModel()->hasfamily = QString::fromLatin1(c.hasfamily);
        entry().type = c.liveType;
        service.api().clearReceived();
        parts().updateFamily();
        EXPECT_EQ(!parts().familyView().isHidden(), c.shown);
        if (c.shown) {
            ASSERT_TRUE(waitFor([&] {
                return !sent("family/list.html").isEmpty()
                    && !sent("family/recommend.html").isEmpty();
            }));
            EXPECT_EQ(sent("family/list.html").first().value("roomid").toString(), "10201");
        } else {
            advance(100);
            EXPECT_TRUE(sent("family/list.html").isEmpty());
        }
    }
    entry().type = 0;
}

TEST_F(LiveFamilyPanelTest, ATappedAnchorSwitchesAViewerOrShowsCardToastOrAlert)
{
    watch("10201");
    LQFamilyView &panel = parts().familyView();
    panel.familyBtnClick();
    ASSERT_TRUE(waitFor([&] { return panel.isShowFamilyList(); }));
    // A touch anywhere on the overlay slides the list out.
    parts().functionView().touchesBegan({}, ui::Event());
    ASSERT_TRUE(waitFor([&] { return !panel.isShowFamilyList(); }));
    panel.familyBtnClick();
    ASSERT_TRUE(waitFor([&] { return panel.isShowFamilyList(); }));
    service.api().clearReceived();
    parts().familyAnchorTapped(true, "10202", "face/10202.jpg");
    ASSERT_TRUE(waitFor([&] { return !sent("room/enter.html").isEmpty(); }));
    EXPECT_EQ(sent("room/enter.html").first().value("roomId").toString(), "10202");
    ASSERT_TRUE(waitFor([&] { return !panel.isShowFamilyList(); })) << "the list slides out";

    rooms().setIsPush(true);
    parts().familyAnchorTapped(true, "10212", {});
    EXPECT_EQ(toastText(), "当前正在直播，请结束当前直播再围观");

    rooms().setIsPush(false);
    parts().familyAnchorTapped(false, "10001", {});
    EXPECT_TRUE(lqtest::shownAlert(*window, "确定要开始直播吗?"));
}

// A tapped live anchor of the family: the screen enters that anchor's room
// (its id is the anchor's uid) and shows it whole: header, follow button,
// bonds and chat, nothing of the room before.
TEST_F(LiveFamilyPanelTest, ATappedLiveAnchorsRoomIsTheRoomShown)
{
    const auto parts = LQLiveRoomParts::install(screen);
    LQLiveFunctionView &overlay = parts->functionView();
    LQLiveHeaderView &header = overlay.liveHeaderView();
    struct Case {
        const char *room;
        QString nickname;
        QString bonds;
        bool inTheList; // tapped in the family list, else handed to the panel's handler
    };
    const QList<Case> cases {
        { "10202", QStringLiteral("阿猫"), "430", true },
        // A room whose enter reply leaves its anchor out.
        { "10299", {}, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        ASSERT_NO_FATAL_FAILURE(watch("10201"));
        ASSERT_TRUE(waitFor([&] { return header.nicknameLabel().text() == "小鹿"; }));
        EXPECT_EQ(header.boundsCountLabel().text(), "1200");
        // Followed here, so the next room's follow button shows only if it is its own.
        ASSERT_TRUE(header.likeBtnBlock);
        header.likeBtnBlock();
        ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->liked == "1"; }));
        service.roomSocket().sendToRoom("10201", 10023,
            { { "code", 1 }, { "msg", "小鹿的房间" },
                { "msgdata",
                    QVariantMap { { "id", "1" }, { "uid", "90001" }, { "nickname", "观众" },
                        { "level", "3" }, { "type", "1" } } } },
            10201);
        ASSERT_TRUE(waitFor([&] { return saying(overlay, "小鹿的房间"); }));

        if (c.inTheList)
            ASSERT_NO_FATAL_FAILURE(tapListRow(*parts, c.room));
        else
            parts->familyAnchorTapped(true, c.room, {});
        ASSERT_TRUE(waitFor([&] {
            return inRoom(c.room) && rooms().roomInfoModel()->roomId == c.room
                && rooms().roomInfoModel()->code == "1";
        }));
        EXPECT_FALSE(inRoom("10201")) << "the room before is left";
        EXPECT_EQ(header.nicknameLabel().text(), c.nickname);
        EXPECT_EQ(header.boundsCountLabel().text(), c.bonds);
        EXPECT_EQ(header.likeBtnWidth(), LQLiveHeaderView::kLikeBtnShownWidth)
            << "not followed there";
        EXPECT_FALSE(saying(overlay, "小鹿的房间"));
        screen->closeVC();
        ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
    }
}

// Over to a live anchor of the family by the list and back the same way, a
// few times: back as soon as the screen names the anchor's room (before its
// enter reply), once entered there, or after a while in each room, with the
// room's audience acting all along. The room come back to still shows the
// lines and gifts sent to it.
TEST_F(LiveFamilyPanelTest, ARoomSwitchedAwayFromAndBackToStillShowsItsGiftsAndLines)
{
    enum class Pace { Hasty, Entered, Staying };
    const Pace paces[] = { Pace::Hasty, Pace::Entered, Pace::Staying, Pace::Hasty, Pace::Staying };
    constexpr qint64 kAudienceEveryMs = 300;
    constexpr qint64 kStayMs = 2000;
    const QString head = QStringLiteral("10201");
    const QString anchor = QStringLiteral("10202");
    const auto parts = LQLiveRoomParts::install(screen);
    LQLiveFunctionView &overlay = parts->functionView();
    // A banner gift shows once the service's catalogue knows it.
    LQCommonCacheOperate::getUpdateGiftWithType(3, {}, {});
    ASSERT_TRUE(
        waitFor([] { return !LQCacheDataShare::shareStore()->giftModelArray().isEmpty(); }));
    auto &socket = service.roomSocket();
    ASSERT_NO_FATAL_FAILURE(watch(head));
    const auto shownIn = [&](const QString &room) {
        return waitFor([&] {
            return inRoom(room) && !inRoom(room == head ? anchor : head)
                && rooms().roomInfoModel()->roomId == room && rooms().roomInfoModel()->code == "1";
        });
    };
    const auto bannerShows = [](const QString &msgId) {
        LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
        for (const auto *banner : { centre->firstBubbleView(), centre->secondBubbleView() })
            if (banner && banner->superview() && banner->dataModel
                && banner->dataModel->msgId == msgId)
                return true;
        return false;
    };
    for (int pass = 0; pass < int(std::size(paces)); ++pass) {
        const Pace pace = paces[pass];
        SCOPED_TRACE("pass " + std::to_string(pass) + ", pace " + std::to_string(int(pace)));
        socket.setAudienceEnabled(true, kAudienceEveryMs);
        ASSERT_NO_FATAL_FAILURE(tapListRow(*parts, anchor));
        if (pace == Pace::Hasty)
            ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->roomId == anchor; }));
        else
            ASSERT_TRUE(shownIn(anchor));
        if (pace == Pace::Staying)
            advance(kStayMs);
        ASSERT_NO_FATAL_FAILURE(tapListRow(*parts, head));
        ASSERT_TRUE(shownIn(head));
        if (pace == Pace::Staying)
            advance(kStayMs);
        // The audience stops, and a line shows that its last frames have come:
        // a show of theirs would hold the banners back.
        socket.setAudienceEnabled(false);
        const QString line = QStringLiteral("回来了%1").arg(pass);
        socket.sendToRoom(head, 10023,
            { { "code", 1 }, { "msg", line },
                { "msgdata",
                    QVariantMap { { "id", QStringLiteral("back-%1").arg(pass) }, { "uid", "90001" },
                        { "nickname", "观众" }, { "level", "3" }, { "type", "1" } } } },
            head.toInt());
        EXPECT_TRUE(waitFor([&] { return saying(overlay, line); })) << "the room's line";
        LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
        const QString msgId = QStringLiteral("back-gift-%1").arg(pass);
        socket.sendToRoom(head, 10036,
            { { "fromuser", QVariantMap { { "uid", "90002" }, { "nickname", "观众" } } },
                { "touser", QVariantMap { { "uid", head } } }, { "gid", "105" }, { "num", 1 },
                { "msgId", msgId } },
            head.toInt());
        EXPECT_TRUE(waitFor([&] { return bannerShows(msgId); })) << "the room's gift";
    }
}

// The user's own anchor, not live: "去直播" leaves the watched room, and the
// start sheet comes up once its screen has gone.
TEST_F(LiveFamilyPanelTest, GoingLiveFromTheOwnAnchorLeavesTheRoomFirst)
{
    LQRouter::shared().pushLive = [] { LQLiveHelper::startPushLive(); };
    watch("10201");
    ASSERT_TRUE(waitFor([&] { return inRoom("10201"); }));
    parts().familyAnchorTapped(false, "10001", {});
    const auto alert = lqtest::shownAlert(*window, "确定要开始直播吗?");
    ASSERT_TRUE(alert);
    window->layoutIfNeeded();
    lqtest::tapAlertButton(*window, *alert, 1);
    const auto sheetShown = [&] {
        return screen->livePushPrepareView && screen->livePushPrepareView->startView
            && screen->livePushPrepareView->startView->superview();
    };
    ASSERT_TRUE(waitFor([&] { return !inRoom("10201"); })) << "the room is left";
    EXPECT_FALSE(sheetShown()) << "not before the room's screen has gone";
    ASSERT_TRUE(waitFor(sheetShown));
    EXPECT_TRUE(entry().isPlayVCPresented);
    EXPECT_TRUE(rooms().isPush());
    EXPECT_FALSE(inRoom("10201"));
}

} // namespace
