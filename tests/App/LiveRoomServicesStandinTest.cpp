// The live room with what the app installs, against the stand-in: a dear
// gift announced site-wide, the user card's report and the room's share.
#include "AppDelegate.h"
#include "AppScreenTestSupport.h"
#include "Button.h"
#include "LQAppRoutes.h"
#include "LQGiftCenter.h"
#include "LQHttpHelper.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQLiveUserInfoView.h"
#include "LQReportViewController.h"
#include "LQRoomInfoManager.h"
#include "LQRoomShareButton.h"
#include "LQRoomShareView.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketSession.h"
#include "LQTextView.h"
#include "LQToastBoxView.h"
#include "LQUserVerifyModel.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "LQZoneViewController.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "Settings.h"
#include "SocialAggregator.h"
#include "StandinRoomSocketServer.h"
#include "StandinService.h"

namespace
{

const QString kWatchedRoom = QStringLiteral("10201");
const QString kOtherRoom = QStringLiteral("10202");
const QString kDearGift = QStringLiteral("20019"); // 钻戒, above the site-wide price

class LiveRoomServicesStandinTest : public apptest::AppScreenTest
{
protected:
    void SetUp() override
    {
        AppScreenTest::SetUp();
        // The site-wide banner runs its seconds on the hand clock, to be seen.
        ui::LayerAnimator::shared().setJumpsToEnd(false);
        ASSERT_TRUE(service.start());
        auto &settings = platform::Settings::shared();
        for (const char *key : { "api-base", "accounts-base", "download-base", "web-base" }) {
            saved.insert(key, settings.value(key));
            settings.set(key, service.httpBase());
        }
        saved.insert("image-base", settings.value("image-base"));
        settings.set("image-base", service.httpBase() + "comm/");
        platform::SocialAggregator::resetShared();
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQRoomInfoManager::resetShareManager();
        LQLiveHelper::resetInstance();
        LQGiftCenter::resetShareGiftCenter();
        delegate = std::make_unique<AppDelegate>(window);
        LQAppRoutes::install(*delegate);
        root = std::make_shared<ui::NavigationController>(std::make_shared<LQBaseViewController>());
        window->setRootViewController(root);
        LQLiveHelper::setPresenter([this] { return root.get(); });
    }
    void TearDown() override
    {
        LQLiveHelper::resetInstance();
        LQGiftCenter::resetShareGiftCenter();
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        LQSocketSession::setProvider({});
        LQRoomInfoManager::resetShareManager();
        LQRoomShareView::getShareView().removeFromSuperview();
        LQAppRoutes::uninstall();
        delegate.reset();
        for (auto it = saved.begin(); it != saved.end(); ++it)
            platform::Settings::shared().set(it.key(), it.value());
        AppScreenTest::TearDown();
    }

    // Signed in as a seeded user, on the message socket, watching a room.
    void watch(const QString &uid, const QString &roomId)
    {
        const QString token = QStringLiteral("standin-token-") + uid;
        auto *store = LQCacheDataShare::shareStore();
        store->setUserVerifyInfo(LQUserVerifyModel::initWithUUID("u", "s", "138", uid, token));
        store->userDetailInfo()->uid = uid;
        me = uid;
        LQSocketSession::setProvider([uid, token] {
            return LQSocketCredentials { uid, token, "DEVICE", "" };
        });
        bool verified = false;
        LQSocketMessageCenter::socketConnectWithHost(
            "127.0.0.1", service.port("message"), [&verified](bool ok) { verified = ok; });
        ASSERT_TRUE(pumpUntil([&verified] { return verified; }));
        LQLiveHelper::initHelper();
        LQRouter::openLiveRoom({ .roomId = roomId });
        ASSERT_TRUE(pumpUntil(
            [&] {
                return service.roomSocket().membersOf(roomId).contains(uid)
                    && LQRoomInfoManager::shareManager()->roomInfoModel()->roomId == roomId;
            },
            10000));
        settle(500);
    }
    static LQLiveRoomParts &parts() { return *LQLiveHelper::getInstance().roomParts; }
    static LQGiftCenter &centre() { return *LQGiftCenter::shareGiftCenter(); }
    // A gift sent in a room by another seeded user, as that user's client sends it.
    void sendGiftAs(const QString &uid, const QString &roomId, const QString &gid)
    {
        bool answered = false;
        LQHttpHelper::postRequestBinaryWithUrl(
            LQServerUrls::api("gift/send.html"),
            { { "uid", uid }, { "token", QStringLiteral("standin-token-") + uid }, { "gift", gid },
                { "num", "1" }, { "fid", roomId }, { "atRoom", "1" }, { "linvingType", "0" } },
            [&answered](const QVariantMap &, int) { answered = true; },
            [&answered](const QVariantMap &, int) { answered = true; });
        ASSERT_TRUE(pumpUntil([&answered] { return answered; }));
    }
    QString barText() const
    {
        auto *bar = parts().functionView().slideBroadcast();
        return bar && bar->textLb() ? bar->textLb()->text() : QString();
    }
    bool globalShowQueued() const
    {
        return !centre().globalAniQueue().isEmpty() || centre().globalAnimation();
    }
    static QString toastText()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }

    StandinService service;
    QMap<QString, QString> saved;
    std::unique_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::NavigationController> root;
    QString me;
};

TEST_F(LiveRoomServicesStandinTest, ADearGiftReachesTheViewersOfOtherRooms)
{
    watch("10001", kWatchedRoom);
    sendGiftAs("10002", kOtherRoom, kDearGift);
    ASSERT_TRUE(pumpUntil([this] { return barText().contains(QStringLiteral("钻戒")); }));
    EXPECT_TRUE(barText().startsWith(QStringLiteral("小红 在 10202 房间送给")));
    EXPECT_TRUE(pumpUntil([this] { return globalShowQueued(); }))
        << "the gift display centre shows it site-wide";
}

TEST_F(LiveRoomServicesStandinTest, TheSendersOwnRoomShowsTheGiftOnce)
{
    watch("10002", kOtherRoom);
    sendGiftAs("10002", kOtherRoom, kDearGift);
    ASSERT_TRUE(pumpUntil([this] { return barText().contains(QStringLiteral("钻戒")); }))
        << "the header's bar still announces it";
    settle(500);
    EXPECT_FALSE(globalShowQueued()) << "no second show in the room it was sent in";
}

TEST_F(LiveRoomServicesStandinTest, TheCardsReportReachesTheServiceWithTheCardsUser)
{
    watch("10001", kWatchedRoom);
    LQLiveUserInfoView &card = parts().userInfoView();
    parts().showUserCard("10003");
    ASSERT_TRUE(pumpUntil([&card] { return card.roomUserInfoModel() != nullptr; }));
    settle();
    tapView(card.reportBtn());
    settle();
    auto *report = dynamic_cast<LQReportViewController *>(
        LQLiveHelper::getInstance().navLive->topViewController());
    ASSERT_TRUE(report) << "the report screen goes over the live screen";
    EXPECT_EQ(report->fid, "10003");
    report->textView()->setText(QStringLiteral("直播间发广告"));
    report->onNavigationButtonBarAction();
    ASSERT_TRUE(pumpUntil([this] { return !service.zone().reports().isEmpty(); }));
    const QVariantMap sent = service.zone().reports().value(0).toMap();
    EXPECT_EQ(sent.value("suspectid"), "10003");
    EXPECT_EQ(sent.value("uid"), "10001");
}

TEST_F(LiveRoomServicesStandinTest, TheCardsSpaceButtonPushesTheSpaceOverTheLiveScreen)
{
    watch("10001", kWatchedRoom);
    LQLiveUserInfoView &card = parts().userInfoView();
    parts().showUserCard("10003");
    ASSERT_TRUE(pumpUntil([&card] { return card.roomUserInfoModel() != nullptr; }));
    settle();
    logLines.clear();
    tapView(card.zoneBtn());
    settle();
    auto *zone = dynamic_cast<LQZoneViewController *>(
        LQLiveHelper::getInstance().navLive->topViewController());
    ASSERT_TRUE(zone) << "on the live screen's own stack";
    EXPECT_EQ(zone->uid(), "10003");
    EXPECT_TRUE(logLines.filter("尚未接入").isEmpty()) << logLines.join('\n').toStdString();
}

TEST_F(LiveRoomServicesStandinTest, ASharePickedInTheRoomsSheetCarriesTheRoomsAddress)
{
    watch("10001", kWatchedRoom);
    LQLiveChatInputView &bar = parts().functionView().chatInputView();
    ui::Button *shareTool = nullptr;
    for (const auto &button : bar.rightBtnArr())
        if (button->tag() == LQLiveChatInputView::Share)
            shareTool = button.get();
    ASSERT_TRUE(shareTool);
    tapView(*shareTool);
    settle();
    LQRoomShareView &sheet = LQRoomShareView::getShareView();
    ASSERT_TRUE(sheet.superview());
    ui::View *qq = nullptr;
    for (const auto &button : sheet.btnArr())
        if (button->tag() == 1)
            qq = button.get();
    ASSERT_TRUE(qq);
    tapView(*qq);
    ASSERT_TRUE(pumpUntil([] { return !platform::SocialAggregator::shared().shares().isEmpty(); }));
    const auto &shared = platform::SocialAggregator::shared().shares().last();
    EXPECT_EQ(shared.target, "qq-friend");
    EXPECT_TRUE(shared.link.endsWith("/share/live/" + kWatchedRoom)) << shared.link.toStdString();
    EXPECT_TRUE(pumpUntil([] { return toastText() == LQLiveRoomParts::kShareDone; }));
}

} // namespace
