// The family panel in the live room: the room's 11005 and the taps on its
// anchors, against the stand-in.
#include "AlertTestSupport.h"
#include "LQFamilyView.h"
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
    const auto saying = [&](const QString &text) {
        const LQLiveChatDataSourceHelper &lines = overlay.chatTableView().dataSourceHelper();
        for (int i = 0; i < lines.numberOfData(); ++i)
            if (lines.modelAtIndex(i)->msg == text)
                return true;
        return false;
    };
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
    const auto tapListRow = [&](const QString &uid) {
        LQFamilyView &panel = parts->familyView();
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
        ASSERT_TRUE(waitFor([&] { return saying("小鹿的房间"); }));

        if (c.inTheList)
            ASSERT_NO_FATAL_FAILURE(tapListRow(c.room));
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
        EXPECT_FALSE(saying("小鹿的房间"));
        screen->closeVC();
        ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));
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
