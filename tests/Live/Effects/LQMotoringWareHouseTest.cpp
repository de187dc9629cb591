// The garage against the stand-in service.
#include "Button.h"
#include "EffectsTestSupport.h"
#include "LQDialogView.h"
#include "LQMotoringTableViewCell.h"
#include "LQMotoringWareHouseViewController.h"
#include "LQRefreshHeader.h"
#include "LQToastBoxView.h"
#include "LQUserVerifyModel.h"
#include "LQWebViewController.h"
#include "NavigationController.h"
#include "Settings.h"
#include "Snapshot.h"
#include "StandinService.h"
#include "TableView.h"

namespace
{

using effectstest::EffectsTest;

// Runs the garage screen against a service owned by each test. Replies arrive through real
// waiting, while animations move only when the clock is advanced, so most tests need both before
// they touch a row.
class MotoringWareHouseTest : public EffectsTest
{
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // The service has to be running before its base address is read for the settings below.
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        platform::Settings::shared().set("web-base", service.httpBase());
    }
    void TearDown() override
    {
        // The dialog and the share store are shared between tests, so a toast or a signed-in user
        // left behind would reach the next one.
        LQDialogView::dismissDialog();
        window->setRootViewController(nullptr);
        LQCacheDataShare::resetShareStore();
        EffectsTest::TearDown();
    }
    void open(const QString &uid)
    {
        const StandinUsers::User *user = service.users().byUid(uid);
        // A failed check only returns from this helper. The calling test goes on, with no garage
        // created.
        ASSERT_NE(user, nullptr);
        // The user is stored before the controller is created, since opening the screen starts
        // loading at once.
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID({}, {}, user->phone, user->uid, user->token));
        garage = std::make_shared<LQMotoringWareHouseViewController>();
        garage->refreshBlock = [this] { ++refreshes; };
        nav = std::make_shared<ui::NavigationController>(garage);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }
    // Counts exact path matches among the requests the service has received, which says nothing
    // yet about whether the answer was handled.
    int sent(const QString &path)
    {
        int count = 0;
        for (const auto &request : service.api().received())
            count += request.path == path;
        return count;
    }
    // Joins the statuses in list order: "1" is the current vehicle, "0" another one and "2" one
    // whose change is pending.
    QString statuses() const
    {
        QStringList list;
        for (const auto &vehicle : garage->motoringArr())
            list << vehicle->status;
        return list.join(',');
    }
    void tapRow(int row)
    {
        // Layout comes first, so that the row's cell exists after a change of the list.
        window->layoutIfNeeded();
        const auto cell = garage->tableView().cellForRowAtIndexPath({ 0, row });
        ASSERT_TRUE(cell) << row;
        tapView(*cell);
    }
    // The list is in and the header has closed (a touch on a moving list only stops it).
    bool loaded(int count)
    {
        if (!lqtest::waitUntil([&] { return garage->motoringArr().size() == qsizetype(count); }))
            return false;
        advance(3000);
        return true;
    }
    // Needs both conditions: the request has reached the service, and the garage has finished with
    // the answer. The pending flag alone would already be down if no change had begun.
    bool settled(const QString &path, int count)
    {
        return lqtest::waitUntil([&] { return sent(path) >= count && !garage->isChangePending(); });
    }
    static QString toastText()
    {
        // Gives an empty text when no dialog is up or when it is not a toast, so a test can
        // compare without a null check.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }

    // Declared before the controllers, so it outlives the fixture's references to them.
    StandinService service;
    std::shared_ptr<LQMotoringWareHouseViewController> garage;
    std::shared_ptr<ui::NavigationController> nav;
    int refreshes = 0;
};

const QString kGaragePath = QStringLiteral("zone/vehicle.html");
const QString kChangePath = QStringLiteral("zone/changevehicle.html");

TEST_F(MotoringWareHouseTest, OpensLoadingTheGarageAndMarksTheCurrentVehicle)
{
    open("10001");
    EXPECT_EQ(garage->title(), "座驾仓库");
    EXPECT_TRUE(garage->refreshHeader().isRefreshing());
    ASSERT_TRUE(lqtest::waitUntil([&] { return garage->motoringArr().size() == 2; }));
    EXPECT_EQ(statuses(), "1,0");
    window->layoutIfNeeded();
    auto &current = static_cast<LQMotoringTableViewCell &>(
        *garage->tableView().cellForRowAtIndexPath({ 0, 0 }));
    auto &other = static_cast<LQMotoringTableViewCell &>(
        *garage->tableView().cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_FALSE(current.selectedImageView().isHidden());
    EXPECT_TRUE(other.selectedImageView().isHidden());
    EXPECT_EQ(other.motoringNameLabel().text(), "摩托");
    EXPECT_EQ(other.motoringDescriptionLabel().text(), "800钻石 活动赠送");
    // The table is 553 high and the button starts at 553, so the two meet without overlapping.
    EXPECT_EQ(garage->tableView().frame(), QRectF(0, 0, 375, 667 - 50 - 64));
    EXPECT_EQ(garage->buyMotoringBtn().frame(), QRectF(0, 667 - 50 - 64, 375, 50));
    advance(3000);
    basetest::keepSnapshot(ui::snapshot(*window, 2), "garage.png");
}

TEST_F(MotoringWareHouseTest, ChoosingAnotherVehicleMakesItCurrentOnceAtATime)
{
    open("10001");
    ASSERT_TRUE(loaded(2));
    tapRow(0); // the current one: nothing is sent
    EXPECT_FALSE(garage->isChangePending());
    EXPECT_EQ(statuses(), "1,0");

    tapRow(1);
    // The mark moves at once, before any answer: the old vehicle drops to 0 and the chosen one
    // shows 2 until the change is settled.
    EXPECT_EQ(statuses(), "0,2");
    window->layoutIfNeeded();
    auto &spinning = static_cast<LQMotoringTableViewCell &>(
        *garage->tableView().cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_TRUE(spinning.loadingView().isAnimating());
    tapRow(0); // ignored while the change is pending
    tapRow(1);
    ASSERT_TRUE(settled(kChangePath, 1));
    EXPECT_EQ(statuses(), "0,1");
    // Three taps came after the first on the current row, and only the one that started the change
    // sent a request.
    EXPECT_EQ(sent(kChangePath), 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(service.api().received().last().params.value("mid"), "5");

    // The service keeps the choice: its room socket announces the new vehicle
    // when the user next enters a room, and a reload shows it.
    EXPECT_EQ(service.zone().currentVehicle("10001"), "motoring/5.png");
    garage->getMyMotoringList();
    // This sees only the arrival of the second list request. The short wait after it lets the
    // answer in, as the statuses would otherwise be those from before the reload.
    ASSERT_TRUE(lqtest::waitUntil([&] { return sent(kGaragePath) == 2; }));
    lqtest::waitUntil([] { return false; }, 50);
    EXPECT_EQ(statuses(), "0,1");
}

TEST_F(MotoringWareHouseTest, FailedChangeBringsTheOldMarkBackWithoutAToast)
{
    open("10001");
    ASSERT_TRUE(loaded(2));
    // Clears any dialog from loading, so a toast seen at the end could only come from the failed
    // change.
    LQDialogView::dismissDialog();
    // Installed before the tap, so the change request meets the failure.
    service.api().addHandler(kChangePath,
        [](const StandinHttpRequest &) { return StandinApi::failure(-19, "座驾不存在"); });
    tapRow(1);
    ASSERT_TRUE(settled(kChangePath, 1));
    // The mark had already moved to the second row, so this shows that it was put back, and the
    // refresh block was not called.
    EXPECT_EQ(statuses(), "1,0");
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(service.zone().currentVehicle("10001"), "motoring/3.png");
    EXPECT_EQ(toastText(), QString());
}

TEST_F(MotoringWareHouseTest, EmptyGarageToastsAndStoreButtonOpensTheStorePage)
{
    open("10002");
    // Waits for the toast and not for an empty list, because the list is empty before the answer
    // too.
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return toastText() == QStringLiteral("还没有座驾呢 快去买一个吧"); }));
    EXPECT_TRUE(garage->motoringArr().isEmpty());
    tapView(garage->buyMotoringBtn());
    // Gives the push of the store page time to finish on the hand clock before the top controller
    // is read.
    advance(1000);
    auto *web = dynamic_cast<LQWebViewController *>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webUrlString(), service.httpBase() + "share/store.html");
}

} // namespace
