// The developer screens of the rooms tab.
#include "AppTestSupport.h"
#include "LQMotoringWareHouseViewController.h"
#include "LQSegmentControlView.h"
#include "LQTestViewController.h"
#include "LQVevOzevTableViewCell.h"
#include "LQVevOzevTestTableViewController.h"
#include "NavigationController.h"
#include "Settings.h"
#include "StandinService.h"
#include "TableView.h"

namespace
{

class LQRoomsTestScreensTest : public apptest::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The service has to be running before its address is stored as the API base below, which
        // the screens' requests then use.
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
        verify->uid = "10001";
        verify->token = "standin-token-10001";
    }
    StandinService service;
};

TEST_F(LQRoomsTestScreensTest, TheRoomsScreenShowsOnePageOfHotRooms)
{
    for (const bool empty : { false, true }) {
        SCOPED_TRACE(empty ? "empty reply" : "thirty rooms");
        // The 2 is the same room type that the request is expected to carry below.
        service.roomLists().setEmptyKind(2, empty);
        // The service is shared by both rounds; without this the wait below would end at once on
        // the first round's request, and its parameters would be checked again.
        service.api().clearReceived();
        auto screen = std::make_shared<LQVevOzevTestTableViewController>();
        // Asking for the view loads the screen, and that sends the request.
        screen->view();
        // This wait ends when the request arrives, which is before the reply has been handled.
        ASSERT_TRUE(lqtest::waitUntil([&] { return !service.api().received().isEmpty(); }));
        // The condition is never true, so this just lets 200 ms of real time pass for the reply to
        // come in; its result is ignored on purpose.
        lqtest::waitUntil([] { return false; }, 200);
        advance(0);
        const QVariantMap sent = service.api().received().first().params;
        EXPECT_EQ(sent.value("type").toString(), "2");
        EXPECT_EQ(sent.value("cityCode").toString(), "0");
        EXPECT_EQ(sent.value("pageSize").toString(), "30");
        // Rows are counted after a layout pass, so the table has caught up with the data.
        screen->tableView().layoutIfNeeded();
        EXPECT_EQ(screen->dataSource().size(), empty ? 0 : 30);
        EXPECT_EQ(screen->tableView().numberOfRowsInSection(0), empty ? 0 : 30);
        EXPECT_TRUE(std::dynamic_pointer_cast<LQVevOzevTableViewCell>(
            screen->tableView().dequeueReusableCell("cell", { 0, 0 })))
            << "the spare room card is registered, though no row takes it";
    }
}

TEST_F(LQRoomsTestScreensTest, TheSegmentScreenGainsAFifthItemAfterTwoSeconds)
{
    auto screen = std::make_shared<LQTestViewController>();
    screen->view();
    EXPECT_EQ(screen->segmentView().items().size(), 4);
    EXPECT_EQ(screen->segmentView().frame(), QRectF(0, 80, 375, 40));
    // One millisecond short of the delay the screen must still have four items; the next
    // millisecond adds the fifth.
    advance(LQTestViewController::kAppendMs - 1);
    EXPECT_EQ(screen->segmentView().items().size(), 4);
    advance(1);
    EXPECT_EQ(screen->segmentView().items().last(), "福利");
}

TEST_F(LQRoomsTestScreensTest, TheGarageButtonPushesTheGarage)
{
    auto screen = std::make_shared<LQTestViewController>();
    // The button pushes onto the navigation controller around the screen, so the screen needs one
    // before the action is called.
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->view();
    screen->onButtonClickAction();
    advance(1000); // the push's animation
    // Two controllers: the test screen at the root and the garage above it.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_NE(dynamic_cast<LQMotoringWareHouseViewController *>(nav->topViewController()), nullptr);
}

} // namespace
