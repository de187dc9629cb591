// The two roads through the live screen end to end, against the stand-in
// service and a private nginx fed with the test picture, in real time:
// watching from the tap to the first picture, and broadcasting from the
// permissions to a connected publisher.
#include "AlertView.h"
#include "Button.h"
#include "CaptureAuthorization.h"
#include "LQLiveLoadingView.h"
#include "LQLivePushPrepareView.h"
#include "LQNotificationCenter.h"
#include "LQPlayStreamView.h"
#include "LQPushStreamView.h"
#include "LQSocialShareHelper.h"
#include "LQTextField.h"
#include "LQVideoStartView.h"
#include "Label.h"
#include "LiveRoomTestSupport.h"
#include "RtmpTestServer.h"
#include "SocialAggregator.h"
#include "StreamPlayer.h"
#include "StreamPublisher.h"

namespace
{

using media::StreamPublisher;

// Fixture that pairs the live screen with a running RTMP server. Both need each other's address:
// the server gets the service's HTTP base to ask about streams, and the service gets the server's
// base for the stream links it hands out.
class LiveRoadsTest : public liveroomtest::LiveRoomTest
{
protected:
    void SetUp() override
    {
        LiveRoomTest::SetUp();
        // A real server and player can't follow a clock moved by hand, so the run loop goes over
        // to system time.
        platform::RunLoop::main().useSystemClock();
        media::CaptureAuthorization::reset();
        service.users().byUid("10001")->auth = 0;
        nginx = std::make_unique<lqtest::RtmpTestServer>(service.httpBase());
        ASSERT_TRUE(nginx->start());
        // The base has to be set before the feed links are asked for, since they begin with it.
        service.streams().setRtmpBase(nginx->base());
        QStringList feeds;
        // Cuts off the base and the slash after it: with a base of 20 characters the name starts
        // at 21.
        for (const QString &url : service.streams().feedPublishUrls())
            feeds << url.mid(nginx->base().size() + 1);
        ASSERT_TRUE(nginx->feed(feeds));
        // Shares go through the share helper to the social aggregator's stand-in, as the app wires
        // them.
        platform::SocialAggregator::resetShared();
        LQLivePushPrepareView::Services services;
        services.share = [](const LQLivePushPrepareView::Share &share,
                             std::function<void()> success, std::function<void()> failure) {
            LQSocialShareHelper::shareWithSocialPlatform(share.platform, share.title, share.content,
                share.image.bitmap(), share.url, share.from, share.roomId, std::move(success),
                std::move(failure));
        };
        LQLivePushPrepareView::setServices(std::move(services));
    }
    void TearDown() override
    {
        // The publisher is stopped while the server still runs, and the server goes last, after
        // the base fixture. No push view is left when the test ended its broadcast itself.
        if (screen->pushView)
            screen->pushView->destory();
        LQLivePushPrepareView::setServices({});
        media::CaptureAuthorization::reset();
        LiveRoomTest::TearDown();
        nginx.reset();
    }
    bool published(const QString &call, bool accepted)
    {
        return waitFor(
            [&] {
                // With accepted true only a let-through call counts; with false any call of that
                // name does, refused or not.
                for (const auto &e : service.streams().events())
                    if (e.call == call && e.stream == QLatin1String("10001")
                        && (e.accepted || !accepted))
                        return true;
                return false;
            },
            10000);
    }
    // The alert once it has come in (a view still moving takes no touch).
    std::shared_ptr<ui::AlertView> settledAlert()
    {
        if (!waitFor([&] { return shownAlert() != nullptr; }))
            return nullptr;
        // A condition that is never true keeps the loop running for the full 500, long enough for
        // the alert to stop moving. Its result is ignored, and the alert is looked up anew, so
        // null can still come back.
        waitFor([] { return false; }, 500);
        return shownAlert();
    }
    std::shared_ptr<ui::AlertView> shownAlert() const
    {
        for (const auto &view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view))
                return alert;
        return nullptr;
    }

    std::unique_ptr<lqtest::RtmpTestServer> nginx;
};

TEST_F(LiveRoadsTest, WatchFromTheTapToTheFirstPictureAndLeave)
{
    LQLiveHelper::startPlayLiveWithRoomId("10201", "room/40001.jpg", {});
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() == entry().navLive.get(); }));
    EXPECT_EQ(screen->liveLoadingView->loadingLabel->text(), "正在进入包房...");
    EXPECT_FALSE(screen->liveLoadingView->isHidden());
    ASSERT_TRUE(waitFor([&] { return rooms().roomInfoModel()->code == "1"; })) << "entered";
    EXPECT_EQ(entry().streamModel->vdoid, "vdo-10201");
    EXPECT_TRUE(inRoom("10201"));
    ASSERT_TRUE(waitFor(
        [&] {
            // The player may not exist yet while polling, hence the null check before its picture
            // is read.
            const auto *player = screen->playView->player();
            return player && !player->view()->image().isNull();
        },
        10000))
        << "the first picture";
    EXPECT_EQ(screen->streamUrl, service.streams().playUrl("10201"));
    ASSERT_TRUE(waitFor([&] { return !users.isEmpty() && total > 0; }))
        << "the online list and total";
    ASSERT_TRUE(waitFor([&] { return sent("stat/watchstate.html").size() == 1; }))
        << "the first picture's report";

    // Onto a mobile network: a tip, and the player loads the stream again.
    LQNotificationCenter::sendNotificationWithName("NetworkingStatuChanged", 1);
    EXPECT_TRUE(events.contains("tip 您当前正在使用3G/4G网络"));
    // The report goes out with a picture, so a second one shows that the reload got as far as a
    // picture again.
    ASSERT_TRUE(waitFor([&] { return sent("stat/watchstate.html").size() == 2; }, 10000))
        << "reloaded";

    screen->closeVC();
    // The service hears of the leaving on its own time, so both sides are waited for together.
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented && !inRoom("10201"); }));
    EXPECT_FALSE(rooms().isLiving());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(LiveRoadsTest, BroadcastFromThePermissionsToAConnectedPublisherAndClose)
{
    LQLiveHelper::startPushLive();
    ASSERT_TRUE(waitFor(
        [&] { return screen->livePushPrepareView && screen->livePushPrepareView->startView; }));
    auto &sheet = *screen->livePushPrepareView->startView;
    EXPECT_EQ(sheet.selTag(), 3) << "WeChat Moments chosen at first";
    // Set before the start is tapped, because the share follows from that tap; the room must come
    // despite the failure.
    platform::SocialAggregator::shared().setShareOutcome(platform::SocialAggregator::Fail);
    sheet.themeTextField().setText("开播啦");
    tap(sheet.startButton());
    ASSERT_TRUE(waitFor([&] { return screen->pushView && screen->pushView->pushStreamModel; }));
    const auto &shares = platform::SocialAggregator::shared().shares();
    ASSERT_EQ(shares.size(), 1) << "the share was made";
    EXPECT_EQ(shares[0].target, "wechat-timeline");
    EXPECT_EQ(shares[0].link, service.httpBase() + "share/live/10001");
    // It failed: the helper said so, and the room was created all the same.
    auto told = settledAlert();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->title(), "分享失败");
    // The failure alert would also be found by the later alert checks, so it is cleared away here.
    told->dismissWithClickedButtonIndex(0);
    ASSERT_TRUE(waitFor([&] { return shownAlert() == nullptr; }));
    EXPECT_FALSE(screen->livePushPrepareView && screen->livePushPrepareView->superview());
    EXPECT_FALSE(screen->closeBtn->isHidden());
    ASSERT_TRUE(published("publish", true)) << "nginx let the key through";
    ASSERT_TRUE(waitFor(
        [&] {
            return screen->pushView->gpuStreamerKit->state() == StreamPublisher::State::Connected;
        },
        10000));
    ASSERT_TRUE(waitFor([&] { return inRoom("10001"); })) << "entered with the creation's vdoid";
    EXPECT_EQ(entry().streamModel->vdoid, "vdo-10001");

    // Back on Wi-Fi: no tip, the publisher starts again.
    const auto publishes = [&] {
        int n = 0;
        // Adds 1 for each accepted publish, as a true condition counts as 1.
        for (const auto &e : service.streams().events())
            n += e.call == QLatin1String("publish") && e.accepted;
        return n;
    };
    // The count is taken before the notification, so exactly one new publish has to follow: from 1
    // the wait is for 2.
    const int before = publishes();
    LQNotificationCenter::sendNotificationWithName("NetworkingStatuChanged", 2);
    EXPECT_TRUE(events.filter("tip ").isEmpty());
    ASSERT_TRUE(waitFor([&] { return publishes() == before + 1; }, 10000)) << "restarted";

    // Closing during a broadcast only asks first. The first answer, cancel, has to leave the push
    // view in place so that the second close can ask again.
    screen->closeVC();
    auto alert = settledAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定要结束直播吗?");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    tap(*alert, alert->buttonRect(0)); // "取消"
    ASSERT_TRUE(waitFor([&] { return shownAlert() == nullptr; }));
    EXPECT_TRUE(screen->pushView) << "still broadcasting";
    screen->closeVC();
    alert = settledAlert();
    ASSERT_TRUE(alert);
    tap(*alert, alert->buttonRect(1)); // "确定"
    ASSERT_TRUE(waitFor([&] { return !screen->pushView; })) << "the broadcast ended";
    // The flag is false because only the stream's end matters here, not whether the service
    // accepted the call.
    ASSERT_TRUE(published("publish_done", false)) << "the stream went down";
    ASSERT_TRUE(waitFor([&] { return !inRoom("10001"); })) << "the exit command went out";
}

} // namespace
