// The family panel in the live room: the room's 11005 and the taps on its
// anchors, against the stand-in.
#include "AlertTestSupport.h"
#include "LQFamilyView.h"
#include "LQLiveRoomParts.h"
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
    void watch(const QString &roomId)
    {
        LQLiveHelper::startPlayLiveWithRoomId(roomId, {}, {});
        ASSERT_TRUE(waitFor([&] {
            return rooms().roomInfoModel()->code == "1"
                && rooms().roomInfoModel()->roomId == roomId;
        }));
    }
    LQLiveRoomParts &parts() { return *entry().roomParts; }
    QList<bool> pushed;
};

TEST_F(LiveFamilyPanelTest, OnlyTheCurrentRoomsPushReachesThePanel)
{
    watch("40001");
    auto &socket = service.roomSocket();
    socket.sendToRoom("40001", 11005, { { "live", "0" } }, 40002);
    socket.sendToRoom("40001", 11005, { { "live", "0" } }, 40001);
    socket.sendToRoom("40001", 11005, { { "live", true } }, 40001);
    ASSERT_TRUE(waitFor([&] { return pushed.size() == 2; }));
    EXPECT_EQ(pushed, (QList<bool> { false, true })) << "another room's push changes nothing";
}

TEST_F(LiveFamilyPanelTest, ATappedAnchorSwitchesAViewerOrShowsCardToastOrAlert)
{
    watch("40001");
    LQFamilyView &panel = parts().familyView();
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

} // namespace
