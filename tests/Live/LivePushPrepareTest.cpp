// The road from "start a live" to a created room, against the stand-in
// service: permissions, the requirements view and the start sheets, the
// right to broadcast, the share before the live, the room's creation.
#include "AlertView.h"
#include "Button.h"
#include "CaptureAuthorization.h"
#include "LQDataStatisticsManager.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomParts.h"
#include "LQNotificationCenter.h"
#include "LQPrivateLiveStartView.h"
#include "LQPushStreamView.h"
#include "LQShareTipsModel.h"
#include "LQSocketFrameBuilder.h"
#include "LQTextField.h"
#include "LQUserDefaultsStore.h"
#include "LQVideoAuthorizationView.h"
#include "LQVideoEndView.h"
#include "LQVideoEndedView.h"
#include "LQVideoProtocolView.h"
#include "LQVideoStartView.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "LiveRoomTestSupport.h"

#include <thread>

namespace
{

using media::CaptureAuthorization;

// Fixture for a start of a live by the signed-in user. The prepare view's services, the capture
// permissions and the settings are shared by the whole process, so SetUp puts them in a known
// state and TearDown undoes them. The service callbacks use members of this class, which ties them
// to the fixture's lifetime.
class LivePushPrepareTest : public liveroomtest::LiveRoomTest
{
protected:
    void SetUp() override
    {
        LiveRoomTest::SetUp();
        CaptureAuthorization::reset();
        setAuth(0);
        LQLivePushPrepareView::Services services;
        // Answers at once, on the caller's stack, with exactly one of the two callbacks.
        // shareFails is read at the moment of the share, so a test can change it between two
        // lives.
        services.share = [this](const LQLivePushPrepareView::Share &share, std::function<void()> ok,
                             std::function<void()> failed) {
            shares << share;
            (shareFails ? failed : ok)();
        };
        services.identityVerification = [this] { return identityScreen; };
        services.profileEditing = [this] { return profileScreen; };
        LQLivePushPrepareView::setServices(std::move(services));
    }
    void TearDown() override
    {
        // The installed callbacks hold this fixture's this pointer, so they have to go before the
        // fixture does.
        LQLivePushPrepareView::setServices({});
        CaptureAuthorization::reset();
        auto &settings = platform::Settings::shared();
        // Granted permissions are written back, because these keys live in shared settings and a
        // row that left the camera denied would lead a later test to the requirements view.
        for (const char *key : { "camera-auth", "mic-auth" })
            settings.set(key, "3");
        for (const char *key : { "camera-auth-answer", "mic-auth-answer" })
            settings.set(key, "yes");
        // A city code left behind would take the place of the 340 that a creation without one is
        // expected to send.
        LQUserDefaultsStore::removeUserDefaultsWithKey("LocationCityCode");
        LiveRoomTest::TearDown();
    }
    // Changes the user's record in the test service, not in the app, so it works through the
    // service's checkAuth answer. With 0 the start goes on to the share and the room.
    void setAuth(int auth) { service.users().byUid(signedInUid())->auth = auth; }
    LQLivePushPrepareView *prep() const { return screen->livePushPrepareView.get(); }
    // Starts a public broadcast and waits for the sheet the permissions lead to.
    bool startPublic()
    {
        LQLiveHelper::startPushLive();
        // True for the requirements view as well, so a test that goes on to use sheet() relies on
        // granted permissions.
        return waitFor([&] { return prep() && (prep()->startView || prep()->authView); });
    }
    // Dereferences both pointers unchecked: call it only once the start sheet is up.
    LQVideoStartView &sheet() const { return *prep()->startView; }
    void tapStart(const QString &introduce)
    {
        sheet().themeTextField().setText(introduce);
        tap(sheet().startButton());
    }
    bool closedWithoutBroadcast()
    {
        // Only the presented flag is waited for; the other conditions are read once, right after.
        // The close therefore has to clear the views and the living state by the time that flag
        // drops.
        return waitFor([&] { return !entry().isPlayVCPresented; }) && !screen->livePushPrepareView
            && !screen->pushView && !rooms().isLiving();
    }
    bool created()
    {
        // The push view alone proves nothing, since it can be there before the room is; its stream
        // model arrives with the creation. A refused head picture, for one, leaves the view with
        // no model.
        return waitFor([&] { return screen->pushView && screen->pushView->pushStreamModel; });
    }
    std::shared_ptr<ui::AlertView> shownAlert() const
    {
        for (const auto &view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view))
                return alert;
        return nullptr;
    }
    ui::ViewController *top() const { return entry().navLive->topViewController(); }

    QList<LQLivePushPrepareView::Share> shares;
    bool shareFails = false;
    std::shared_ptr<ui::ViewController> identityScreen = std::make_shared<LQBaseViewController>();
    std::shared_ptr<ui::ViewController> profileScreen = std::make_shared<LQBaseViewController>();
};

TEST_F(LivePushPrepareTest, PermissionsLeadToTheRequirementsViewOrAStartSheet)
{
    enum Shown { Start, Private, Requirements };
    struct Case {
        const char *name;
        // The statuses are the stored setting values, 3 for granted, 2 denied, 1 restricted and 0
        // not asked yet. The answers matter only for 0, where asking turns yes into granted and no
        // into denied.
        const char *camera, *cameraAnswer, *mic, *micAnswer;
        bool isPrivate;
        Shown shown;
        const char *prompt;
        bool cameraMet, micMet;
        CaptureAuthorization::Status micAfter;
    };
    // When both permissions are missing the prompt names the microphone; the camera is named only
    // if the microphone is met. A refusal given just now stops the asking, so the microphone stays
    // undetermined, while a camera denied earlier (2) doesn't: the microphone at 0 is still asked,
    // and its no ends as Denied.
    const Case cases[] = {
        { "both granted", "3", "yes", "3", "yes", false, Start, "", true, true,
            CaptureAuthorization::Authorized },
        { "both granted, private", "3", "yes", "3", "yes", true, Private, "", true, true,
            CaptureAuthorization::Authorized },
        { "both asked and granted", "0", "yes", "0", "yes", false, Start, "", true, true,
            CaptureAuthorization::Authorized },
        { "camera refused: the microphone is not asked", "0", "no", "0", "yes", false, Requirements,
            "你可能忘记打开访问麦克风权限了", false, false, CaptureAuthorization::NotDetermined },
        { "camera denied, microphone granted", "2", "yes", "3", "yes", false, Requirements,
            "你可能忘记打开访问相机权限了", false, true, CaptureAuthorization::Authorized },
        { "camera denied: the microphone is still asked", "2", "yes", "0", "no", true, Requirements,
            "你可能忘记打开访问麦克风权限了", false, false, CaptureAuthorization::Denied },
        { "microphone restricted", "3", "yes", "1", "yes", false, Requirements,
            "你可能忘记打开访问麦克风权限了", true, false, CaptureAuthorization::Restricted },
    };
    auto &settings = platform::Settings::shared();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CaptureAuthorization::reset();
        settings.set("camera-auth", c.camera);
        settings.set("camera-auth-answer", c.cameraAnswer);
        settings.set("mic-auth", c.mic);
        settings.set("mic-auth-answer", c.micAnswer);
        if (c.isPrivate)
            LQLiveHelper::startPrivateLiveWithFid("10002", "家族夜");
        else
            LQLiveHelper::startPushLive();
        ASSERT_TRUE(waitFor([&] {
            return prep() && (prep()->startView || prep()->privateStartView || prep()->authView);
        }));
        EXPECT_EQ(prep()->superview(), screen->view().get());
        EXPECT_TRUE(screen->closeBtn->isHidden()) << "the sheets close the screen themselves";
        EXPECT_EQ(
            CaptureAuthorization::authorizationStatus(CaptureAuthorization::Device::Microphone),
            c.micAfter);
        switch (c.shown) {
        case Start:
            ASSERT_TRUE(prep()->startView);
            EXPECT_FALSE(prep()->authView);
            tap(prep()->startView->closeButton());
            break;
        case Private:
            ASSERT_TRUE(prep()->privateStartView);
            EXPECT_EQ(prep()->privateStartView->liveTitleLabel().text(), "家族夜");
            tap(prep()->privateStartView->closeButton());
            break;
        case Requirements: {
            ASSERT_TRUE(prep()->authView);
            EXPECT_FALSE(prep()->startView || prep()->privateStartView);
            auto &auth = *prep()->authView;
            EXPECT_EQ(auth.promptLabel().text(), QString::fromUtf8(c.prompt));
            EXPECT_EQ(auth.openButton().currentTitle(), "去打开");
            EXPECT_TRUE(LQVideoAuthorizationView::isMet(auth.phoneButton()));
            EXPECT_EQ(LQVideoAuthorizationView::isMet(auth.cameraButton()), c.cameraMet);
            EXPECT_EQ(LQVideoAuthorizationView::isMet(auth.micButton()), c.micMet);
            tap(auth.closeButton());
            break;
        }
        }
        // Each row has to end with the screen closed, or the next start could find the last row's
        // prepare view and its wait would pass at once.
        EXPECT_TRUE(closedWithoutBroadcast());
        EXPECT_TRUE(sent("room/create.html").isEmpty() && sent("room/privatelive.html").isEmpty());
    }
}

TEST_F(LivePushPrepareTest, TheRightToBroadcastByTheServiceAnswer)
{
    struct Case {
        int auth;
        std::function<bool()> pushed; // what went over the live screen
    };
    // The pushed check is polled by waitFor. For 1 and 2 it looks for the screen that was pushed;
    // for 7 nothing may be pushed, so it lets a limit of 300 run out on a condition that is never
    // true and then checks that the live screen is still on top.
    const Case cases[] = {
        { 1, [&] { return top() == identityScreen.get(); } },
        { 2,
            [&] {
                auto *page = dynamic_cast<LQWebViewController *>(top());
                return page
                    && page->webUrlString() == service.httpBase() + "withdraw/phone/readybind.html";
            } },
        { 7, [&] { return !waitFor([] { return false; }, 300) && top() == screen.get(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.auth);
        setAuth(c.auth);
        ASSERT_TRUE(startPublic());
        // Requests pile up over the rows, so the new one is found by count: with one sent before,
        // the wait is for the second.
        const int asked = int(sent("room/checkAuth.html").size());
        tapStart("晚上好");
        ASSERT_TRUE(waitFor([&] { return sent("room/checkAuth.html").size() == asked + 1; }));
        ASSERT_TRUE(waitFor(c.pushed));
        EXPECT_TRUE(prep()->startView && prep()->startView->superview())
            << "the sheet stays underneath";
        EXPECT_TRUE(sent("room/create.html").isEmpty());
        // The pushed screen lies over the sheet, so it is taken off before the sheet's own close
        // button is tapped.
        entry().navLive->popToRootViewController(false);
        tap(sheet().closeButton());
        ASSERT_TRUE(closedWithoutBroadcast());
    }
}

TEST_F(LivePushPrepareTest, ShareChoiceThenTheRoomWhateverTheShareDid)
{
    auto pusher = std::make_shared<LQShareTipsModel>();
    pusher->title = "#nickname#的直播间";
    pusher->content = "";
    auto audience = std::make_shared<LQShareTipsModel>();
    audience->href = "http://share.example/live?u=#uid#";
    LQCacheDataShare::shareStore()->setPusherShareTipsModel(pusher);
    LQCacheDataShare::shareStore()->setAudienceShareTipsModel(audience);
    LQCacheDataShare::shareStore()->userDetailInfo()->nickname = "小明";
    LQUserDefaultsStore::addUserDefaultsWithKey("LocationCityCode", "289");
    struct Case {
        int press; // share button toggled on the fresh sheet (Moments chosen)
        bool fails;
        int platform; // -1: no share
    };
    // Button 3 is Moments, already chosen, so pressing it switches sharing off and no share is
    // expected. 0 presses nothing and keeps Moments; 1 and 2 move the choice to QQ friends and
    // WeChat friends. Both failing rows still expect a room.
    const Case cases[] = { { 3, false, -1 }, { 1, false, LQLivePushPrepareView::QQFriends },
        { 0, true, LQLivePushPrepareView::WechatMoments },
        { 2, true, LQLivePushPrepareView::WechatFriends } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.press);
        shares.clear();
        shareFails = c.fails;
        service.api().clearReceived();
        int settings = 0;
        ASSERT_TRUE(startPublic());
        // The screen's own callback is kept and called from the wrapper; replacing it outright
        // would count the settings but keep the stream from the screen. The wrapper refers to the
        // row's local counter, so the prepare view has to be gone by the end of the row.
        auto countSettings = prep()->createRoomSuccessed;
        prep()->createRoomSuccessed
            = [&settings, countSettings](std::shared_ptr<LQStreamModel> stream) {
                  ++settings;
                  countSettings(stream);
              };
        if (c.press)
            tap(*sheet().shareButton(c.press));
        tapStart("晚上好");
        ASSERT_TRUE(created());
        EXPECT_EQ(settings, 1) << "the stream settings reach the screen once";
        ASSERT_EQ(shares.size(), c.platform < 0 ? 0 : 1);
        if (c.platform >= 0) {
            const auto &share = shares.first();
            EXPECT_EQ(share.platform, c.platform);
            EXPECT_EQ(share.title, "小明的直播间");
            EXPECT_EQ(share.content, "快来! 小明 正在耀耀直播呢,来一起嗨!");
            // The link comes from the audience model with #uid# filled in, although the title
            // comes from the pusher model.
            EXPECT_EQ(share.url, "http://share.example/live?u=10001") << "the viewers' link";
            EXPECT_EQ(share.roomId, "10001");
            EXPECT_EQ(share.from, 3);
        }
        const auto create = sent("room/create.html");
        ASSERT_EQ(create.size(), 1);
        EXPECT_EQ(create[0].value("cityCode"), "289");
        EXPECT_EQ(create[0].value("introduce"), "晚上好");
        EXPECT_EQ(screen->pushView->pushStreamModel->vdoid, "vdo-10001");
        EXPECT_FALSE(screen->livePushPrepareView && screen->livePushPrepareView->superview());
        EXPECT_FALSE(screen->closeBtn->isHidden());
        ASSERT_TRUE(waitFor([&] { return inRoom("10001"); })) << "the broadcaster entered the room";

        screen->quitPush();
        screen->closeVCDirectlyAndCleanPrepareView();
        ASSERT_TRUE(closedWithoutBroadcast());
    }
}

TEST_F(LivePushPrepareTest, AnEmptyIntroductionAndNoCityStillCreateTheRoom)
{
    ASSERT_TRUE(startPublic());
    tap(*sheet().shareButton(3)); // no share
    tapStart("");
    ASSERT_TRUE(created());
    const auto create = sent("room/create.html");
    ASSERT_EQ(create.size(), 1);
    EXPECT_EQ(create[0].value("cityCode"), "340");
    // Presence is checked apart from the value: the parameter has to be sent even with nothing
    // typed.
    EXPECT_TRUE(create[0].contains("introduce"));
    EXPECT_EQ(create[0].value("introduce"), "");
}

TEST_F(LivePushPrepareTest, TheLastRoomsPartsAreClearedBeforeTheStartSheet)
{
    users << QVariantMap { { "uid", "10009" } }; // left by the room before
    ASSERT_TRUE(startPublic());
    EXPECT_TRUE(users.isEmpty()) << "the last room's summary and lines never cover the sheet";
}

TEST_F(LivePushPrepareTest, TheStartSheetIsClearOfTheLastRoomsOverlayUntilItsRoomExists)
{
    const auto parts = LQLiveRoomParts::install(screen);
    const LQLiveFunctionView &overlay = parts->functionView();
    // A room watched before left its overlay, welcome line and all, on the screen.
    screen->roomParts().enterRoom(*screen->view());
    ASSERT_TRUE(startPublic());
    ASSERT_TRUE(prep()->startView);
    EXPECT_TRUE(overlay.isHidden()) << "nothing of the room is drawn over the sheet";
    tap(*sheet().shareButton(3));
    tapStart("");
    ASSERT_TRUE(created());
    EXPECT_FALSE(overlay.isHidden()) << "the broadcast's own room shows its overlay";
    EXPECT_EQ(overlay.superview(), screen->view().get());
}

TEST_F(LivePushPrepareTest, TheLastLivesEndComingLateLeavesTheNewStartSheet)
{
    // Used for both lives, and both run in room 10001, so the room number can't tell a late
    // message of the first from one of the second.
    const auto broadcast = [&] {
        tap(*sheet().shareButton(3));
        tapStart("");
        return created() && waitFor([&] { return inRoom("10001"); });
    };
    ASSERT_TRUE(startPublic());
    ASSERT_TRUE(broadcast());
    service.roomSocket().sendToRoom("10001", 11001, { { "looknum", 3 } }, 10001);
    ASSERT_TRUE(waitFor([&] { return events.filter("end push").size() == 1; }));
    screen->closeAfterBroadcastEnd();
    ASSERT_TRUE(waitFor([&] { return !entry().isPlayVCPresented; }));

    // The next live's sheet is up when the room's word that the anchor left
    // the last one arrives.
    ASSERT_TRUE(startPublic());
    // A new live counts as living while only its sheet is up, so a late end finds something to end
    // unless it is told apart.
    ASSERT_TRUE(waitFor([&] { return rooms().isLiving(); }));
    const LQSocketMessagePtr late
        = LQSocketFrameBuilder::create(11001, 0, { { "looknum", 3 } }, 10001);
    // Posted straight under the message's number, without the socket, so that it arrives exactly
    // while the sheet is waiting.
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("11001"), QVariant::fromValue(late));
    // The filter is wider than the one above: no end of any kind may be added to the first live's.
    EXPECT_EQ(events.filter("end ").size(), 1) << events.join(", ").toStdString();
    EXPECT_TRUE(rooms().isLiving());
    EXPECT_TRUE(broadcast()) << "the sheet still starts the live";
}

TEST_F(LivePushPrepareTest, TheCameraMenuWorksThePublisherUntilTheBroadcastEnds)
{
    const auto parts = LQLiveRoomParts::install(screen);
    LQLiveChatInputView &bar = parts->functionView().chatInputView();
    ASSERT_TRUE(startPublic());
    tap(*sheet().shareButton(3));
    tapStart("");
    ASSERT_TRUE(created());
    ASSERT_TRUE(waitFor([&] { return inRoom("10001"); }));
    ui::Button *cameraTool = nullptr;
    for (const auto &button : bar.rightBtnArr())
        if (button->tag() == LQLiveChatInputView::Camera)
            cameraTool = button.get();
    ASSERT_TRUE(cameraTool) << "the broadcaster's bar has the camera tool";
    // Opens the menu, reads its torch item, taps an item and waits for it to close.
    const auto pick = [&](int item) {
        tap(*cameraTool);
        if (!bar.menuView())
            return QStringLiteral("no menu");
        const QString torch = bar.menuView()->btnArr().at(0)->currentTitle();
        tap(*bar.menuView()->btnArr().at(size_t(item - 1)));
        return waitFor([&] { return !bar.menuView(); }) ? torch : QStringLiteral("left open");
    };
    using Item = LQLiveChatInputMenuView::ItemType;
    LQPushStreamView &publisher = *screen->pushView;
    using Position = media::VideoSource::Position;

    // The picks build on each other. The torch is refused in front; after the switch to the back
    // it goes on; the next switch finds the title already changed to 关闭闪光灯, turns to the front and
    // puts the torch out.
    EXPECT_EQ(pick(Item::FlashLight), "开启闪光灯");
    auto alert = shownAlert();
    ASSERT_TRUE(alert) << "the front camera has no torch";
    EXPECT_EQ(alert->message(), "请先切换后置相机");
    tap(*alert, alert->buttonRect(0));
    ASSERT_TRUE(waitFor([&] { return !shownAlert(); }));
    EXPECT_FALSE(publisher.isTorchOn);

    EXPECT_EQ(pick(Item::SwitchCamera), "开启闪光灯");
    EXPECT_EQ(publisher.gpuStreamerKit->video().position(), Position::Back);
    EXPECT_EQ(pick(Item::FlashLight), "开启闪光灯");
    EXPECT_TRUE(publisher.isTorchOn);
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(pick(Item::SwitchCamera), "关闭闪光灯") << "the menu follows the torch";
    EXPECT_EQ(publisher.gpuStreamerKit->video().position(), Position::Front);
    EXPECT_FALSE(publisher.isTorchOn) << "the front camera puts the torch out";

    service.roomSocket().sendToRoom("10001", 11001, { { "looknum", 3 } }, 10001);
    ASSERT_TRUE(waitFor([&] { return !rooms().isLiving(); }));
    EXPECT_FALSE(parts->functionView().chatInputHelper().camera)
        << "the ended broadcast's publisher is let go";
}

// Changes only the signed-in user. The head picture is judged from that user's data, and setAuth
// follows along because it asks signedInUid.
class LivePushPrepareSmallFaceTest : public LivePushPrepareTest
{
protected:
    QString signedInUid() const override { return QStringLiteral("10002"); }
};

TEST_F(LivePushPrepareSmallFaceTest, ATooSmallHeadPictureOffersOnlyChangingItOrClosing)
{
    ASSERT_TRUE(startPublic());
    tap(*sheet().shareButton(3));
    tapStart("hi");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    auto alert = shownAlert();
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "头像尺寸太小,请更换高清头像");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "去更换");
    tap(*alert, alert->buttonRect(1));
    ASSERT_TRUE(waitFor([&] { return top() == profileScreen.get(); }));
    EXPECT_TRUE(entry().isPlayVCPresented);
    // The push view exists here without a stream, so the refusal came before a room was made.
    EXPECT_FALSE(screen->pushView->pushStreamModel);

    entry().navLive->popToRootViewController(false);
    tapStart("hi");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    // The variable still holds the first alert; the new one has to be fetched, or the tap would go
    // to the old.
    alert = shownAlert();
    tap(*alert, alert->buttonRect(0));
    EXPECT_TRUE(closedWithoutBroadcast());
}

TEST_F(LivePushPrepareTest, APrivateLiveGoesStraightToItsRoomWithTheTypedIntroduction)
{
    LQLiveHelper::startPrivateLiveWithFid("10002", "周末家族夜");
    ASSERT_TRUE(waitFor([&] { return prep() && prep()->privateStartView; }));
    auto &sheet = *prep()->privateStartView;
    EXPECT_EQ(sheet.liveTitleLabel().text(), "周末家族夜");
    sheet.liveContentTextField().setText("一起聊天");
    tap(sheet.startButton());
    ASSERT_TRUE(created());
    EXPECT_TRUE(sent("room/checkAuth.html").isEmpty()) << "no right to ask for a family live";
    EXPECT_TRUE(shares.isEmpty());
    const auto create = sent("room/privatelive.html");
    ASSERT_EQ(create.size(), 1);
    EXPECT_EQ(create[0].value("fid"), "10002");
    EXPECT_EQ(create[0].value("introduce"), "一起聊天");
    EXPECT_FALSE(screen->closeBtn->isHidden());
}

TEST_F(LivePushPrepareTest, APrivateLiveWithoutAFamilyStaysOnItsSheet)
{
    LQLiveHelper::startPrivateLiveWithFid("", "家族夜");
    ASSERT_TRUE(waitFor([&] { return prep() && prep()->privateStartView; }));
    tap(prep()->privateStartView->startButton());
    advance(500);
    EXPECT_TRUE(sent("room/privatelive.html").isEmpty());
    EXPECT_TRUE(prep()->privateStartView->superview());
}

TEST_F(LivePushPrepareTest, TheCodeOfConductSlidesTheStartSheetIn)
{
    ASSERT_TRUE(startPublic());
    prep()->startView->removeFromSuperview();
    prep()->initProtocolView();
    auto protocol = prep()->protocolView;
    // The agree button is held for kLockSeconds; the constant is in seconds and advance takes
    // milliseconds, so a lock of 5 would need 5000.
    advance(LQVideoProtocolView::kLockSeconds * 1000);
    tap(protocol->agreeButton());
    // Asked on the main thread, the sheet comes at once, not after a wait on itself.
    ASSERT_TRUE(prep()->startView);
    const qreal width = ui::Screen::main().bounds().width();
    // Frames already hold their end positions while the slide is still running: on a screen 375
    // wide the old view reads -375 at once. Only its staying in the view tree shows that the
    // animation isn't over.
    EXPECT_EQ(prep()->startView->frame().x(), 0);
    EXPECT_EQ(protocol->frame().x(), -width);
    EXPECT_TRUE(protocol->superview());
    // One frame beyond the slide's length, then an update, lets the animation's completion run,
    // which removes the conduct view.
    advance(LQLivePushPrepareView::kSheetSlideMs + basetest::kLastFrameMs);
    ui::LayerAnimator::shared().update();
    EXPECT_FALSE(protocol->superview());
    EXPECT_FALSE(prep()->protocolView);
    EXPECT_TRUE(prep()->startView->superview());
}

TEST_F(LivePushPrepareTest, ThePermissionDecisionFromAnotherThreadShowsTheSheetOnTheMainThread)
{
    ASSERT_TRUE(startPublic());
    auto *view = prep();
    view->destory();
    // destory took the view off the screen, though the screen's pointer keeps it alive; it is put
    // back so that the sheet has somewhere to appear.
    screen->view()->addSubview(screen->livePushPrepareView);
    std::thread worker([view] { view->checkWithIsPrivateLive(false); });
    // Joined before the main loop runs again, so the check has to return without waiting for the
    // main thread; if it did wait, the two would block each other.
    worker.join();
    ASSERT_TRUE(waitFor([&] { return view->startView != nullptr; }));
    EXPECT_EQ(view->startView->superview(), view);
}

TEST_F(LivePushPrepareTest, AFreshViewHostsTheEndViewsAndTearsDownWhole)
{
    auto host = std::make_shared<LQLivePushPrepareView>(ui::Screen::main().bounds());
    window->addSubview(host);
    host->initPushEndView();
    host->initPlayEndView();
    ASSERT_TRUE(host->pushEndView && host->playEndView);
    EXPECT_EQ(host->pushEndView->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(host->playEndView->superview(), host.get());
    // The local pointer keeps the view alive after destory has taken it out of the window, so its
    // emptied members can still be read.
    host->destory();
    EXPECT_TRUE(host->subviews().empty());
    EXPECT_FALSE(host->superview());
    EXPECT_FALSE(host->pushEndView || host->playEndView);
}

TEST_F(LivePushPrepareTest, ShareTextsFillTheTemplateOrFallBack)
{
    struct Case {
        const char *templ;
        const char *title;
        const char *content;
    };
    // An empty template gives the built-in text, which differs for title and content. Any other is
    // filled the same way for both, at each occurrence: #nickname# stands twice in the second row
    // and is replaced twice.
    const Case cases[] = {
        { "", "小明(耀号:10001)", "快来! 小明 正在耀耀直播呢,来一起嗨!" },
        { "#nickname#(#uid#)来了 #nickname#", "小明(10001)来了 小明", "小明(10001)来了 小明" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LQLivePushPrepareView::shareTitle(c.templ, "小明", "10001"),
            QString::fromUtf8(c.title));
        EXPECT_EQ(LQLivePushPrepareView::shareContent(c.templ, "小明", "10001"),
            QString::fromUtf8(c.content));
    }
}

TEST_F(LivePushPrepareTest, TheRoomEndsABroadcastWithTheBroadcastersEndView)
{
    ASSERT_TRUE(startPublic());
    tap(*sheet().shareButton(3));
    tapStart("");
    ASSERT_TRUE(created());
    ASSERT_TRUE(waitFor([&] { return inRoom("10001"); }));
    service.roomSocket().sendToRoom("10001", 11001, { { "looknum", 3 } }, 10001);
    ASSERT_TRUE(waitFor([&] { return !rooms().isLiving(); }));
    EXPECT_TRUE(events.filter("end push").size() == 1) << events.join(", ").toStdString();
    EXPECT_TRUE(entry().isPlayVCPresented);
    // The stop counts from the end's coming, not from a close that never came.
    const auto stopped = [&] {
        QList<QVariantMap> stops;
        for (const QVariantMap &record : sent("data/statistics.html"))
            if (record.value("optype").toInt() == LQDataStatisticsManager::StopPushLive)
                stops << record;
        return stops;
    };
    ASSERT_TRUE(waitFor([&] { return stopped().size() == 1; }));
    const qint64 costMs = stopped().front().value("costtime").toLongLong();
    EXPECT_GE(costMs, 0);
    EXPECT_LT(costMs, 1000);
}

TEST_F(LivePushPrepareTest, TheBroadcasterSeesTheirOwnRecordAndTheSummaryOfTheirLive)
{
    LQCacheDataShare::shareStore()->userDetailInfo()->setValueWithDict(
        service.users().byUid("10001")->profile);
    // The anchor of a room watched before is still in the room record.
    rooms().setEnteringRoomId("10201");
    // These fields get another anchor's values, so one that the start doesn't overwrite shows up:
    // bonds would read 999 instead of 300.
    rooms().applyEnterReply({ { "roomId", "10201" }, { "code", 1 }, { "owner", "10101" },
        { "nickName", "小鹿" }, { "face", "face/10101.jpg" }, { "bonds", "999" } });
    ASSERT_TRUE(startPublic());
    // One record is held over both checks, so the enter reply has to be written into the same
    // object; with a replaced one the wait on code would run into its time limit.
    const auto record = rooms().roomInfoModel();
    const auto own = [&record](const char *when) {
        EXPECT_EQ(record->owner, "10001") << when;
        EXPECT_EQ(record->nickName, "小明") << when;
        EXPECT_EQ(record->face, "face/10001.jpg") << when;
        EXPECT_EQ(record->level, "12") << when;
        EXPECT_EQ(record->bonds, "300") << when;
    };
    own("before the room exists");
    tap(*sheet().shareButton(3)); // no share first
    tapStart("");
    ASSERT_TRUE(created());
    ASSERT_TRUE(waitFor([&] { return inRoom("10001") && record->code == "1"; }));
    own("as the enter reply has it");

    // 35000 ms pass on the clock; the reported time may lie up to 5000 above, for what the waits
    // use up.
    const qint64 liveMs = 35'000;
    advance(liveMs);
    service.liveRooms().noteLooker("10001", "90001");
    service.liveRooms().noteLooker("10001", "90002");
    service.roomSocket().sendLikes("10001", 90001, 7);
    service.roomSocket().sendGift("10001", 90002, "102"); // earns the anchor 5
    screen->quitPush();
    ASSERT_TRUE(waitFor([&] { return !endInfo.isEmpty(); }));
    EXPECT_GE(endInfo.value("times").toLongLong(), liveMs);
    EXPECT_LT(endInfo.value("times").toLongLong(), liveMs + 5'000);
    EXPECT_EQ(endInfo.value("looknum").toInt(), 2);
    EXPECT_EQ(endInfo.value("likenum").toInt(), 7);
    // What this live earned, the 5 of the one gift, and not the 300 the broadcaster already had.
    EXPECT_EQ(endInfo.value("bonds").toInt(), 5);
    EXPECT_EQ(endInfo.value("face"), "face/10001.jpg");
}

TEST_F(LivePushPrepareTest, ABroadcastWhoseScreenCannotShowEndsAtOnce)
{
    // The root already presents another screen, so the live can't be presented on it. The start
    // has to back out within the call, since the checks follow without a wait.
    root->presentViewController(std::make_shared<LQBaseViewController>(), false, {});
    for (const bool isPrivate : { false, true }) {
        SCOPED_TRACE(isPrivate);
        if (isPrivate)
            LQLiveHelper::startPrivateLiveWithFid("10002", "家族夜");
        else
            LQLiveHelper::startPushLive();
        EXPECT_FALSE(entry().isPlayVCPresented);
        EXPECT_FALSE(screen->livePushPrepareView);
        EXPECT_FALSE(screen->pushView) << "no camera left running behind nothing";
    }
    root->dismissViewController(false, {});
    ASSERT_TRUE(startPublic()) << "the next start shows the screen";
    EXPECT_TRUE(entry().isPlayVCPresented);
}

} // namespace
