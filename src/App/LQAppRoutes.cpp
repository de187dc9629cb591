#include "LQAppRoutes.h"

#include "AppDelegate.h"
#include "LQBlackListViewController.h"
#include "LQBoardRoutes.h"
#include "LQBoardSlots.h"
#include "LQDBManager.h"
#include "LQDialogView.h"
#include "LQEditUserInfosViewController.h"
#include "LQFindFriendsRoutes.h"
#include "LQGiftChatRequest.h"
#include "LQGiftPanel.h"
#include "LQImageCompress.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveHelper.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveRoomSlots.h"
#include "LQLoginHelper.h"
#include "LQMainViewControllerHelper.h"
#include "LQMissonViewController.h"
#include "LQNotificationObserver.h"
#include "LQPaymentRoutes.h"
#include "LQPluggedParts.h"
#include "LQRecommendedHostsPresenter.h"
#include "LQRedPacketServices.h"
#include "LQReportViewController.h"
#include "LQRoomInfoManager.h"
#include "LQRoomOpening.h"
#include "LQRoomShareView.h"
#include "LQRouter.h"
#include "LQSettingHttpRequest.h"
#include "LQSharedViews.h"
#include "LQSingleChatHttpRequest.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQSocialShareHelper.h"
#include "LQStartPageViewController.h"
#include "LQThirdPartyLoginHelper.h"
#include "LQThirdPartySignIn.h"
#include "LQVerifyPersonalIDViewController.h"
#include "LQWalletRoutes.h"
#include "LQWebViewController.h"
#include "LQZoneRoutes.h"
#include "Log.h"
#include "NavigationController.h"
#include "SocialAggregator.h"

namespace
{

constexpr int kWechat = 2;
constexpr int kWeiboSharePlatform = 2;
const QString kShareFailed = QStringLiteral("分享失败");
const QString kDiskFullTip = QStringLiteral("手机存储空间不足，新消息暂时无法保存，请清理后再试");

// The mission hall, without the tab bar, on the stack it is opened from.
void pushMissionHall(ui::NavigationController &nav)
{
    auto hall = std::make_shared<LQMissonViewController>();
    hall->setHidesBottomBarWhenPushed(true);
    nav.pushViewController(hall, true);
}

// Weibo takes only a web address with its scheme.
QString withWebScheme(const QString &address)
{
    if (address.startsWith(QLatin1String("http://"))
        || address.startsWith(QLatin1String("https://")))
        return address;
    return QStringLiteral("http://") + address;
}

// The user hears when the database cannot write for a full disk.
LQNotificationObserver &diskFullObserver()
{
    static LQNotificationObserver observer;
    return observer;
}

// The gift panel's chat mode pays through the chat's own request.
class ChatGiftRequest final : public LQGiftChatRequest
{
public:
    void sendGiftToFid(const QString &fid, const QString &giftId, const QString &number,
        Success success, Failure failure) override
    {
        LQSingleChatHttpRequest::sendGiftToFid(
            fid, giftId, number, std::move(success), std::move(failure));
    }
};

} // namespace

void LQAppRoutes::install(AppDelegate &delegate)
{
    LQLoginHelper::installSessionServices();
    // The chat's requests borrow the toast and the picture compression.
    LQSingleChatHttpRequest::hooks().showDialog
        = [](const QString &text) { LQDialogView::showDialog(text); };
    LQSingleChatHttpRequest::hooks().compressImage
        = [](const QImage &image, const QSizeF &size, qint64 length) {
              return LQImageCompress::compressImage(ui::Image(image), size, length).bitmap();
          };
    LQGiftChatRequest::install(std::make_shared<ChatGiftRequest>());
    LQRedPacketServices::install();
    LQPluggedParts::installLiveRoomParts();
    LQPluggedParts::installBoardParts();
    // The chat's gift tool: the gift panel in its chat mode.
    LQSingleChatScreenServices::shared().showGiftPanel = &LQGiftPanel::showForChat;
    diskFullObserver().observe(LQDBManager::kDiskFullNotification,
        [](const LQNotification &) { LQDialogView::showDialog(kDiskFullTip); });
    LQStartPageRoutes routes;
    routes.loginReady = [](LQStartPageRoutes::LoginResult result) {
        LQLoginHelper::shareStore().loginReadyWithBolok(std::move(result), true);
    };
    // The start page's social buttons; the platform number is also the sign-up channel.
    routes.thirdPartyLogin = [](ui::ViewController &startPage, int tag) {
        LQThirdPartySignIn::start(startPage, tag, quint64(tag));
    };
    LQStartPageViewController::setRoutes(std::move(routes));
    platform::SocialAggregator::shared().registerFromSettings();
    LQWebLinkActions links = LQWebViewController::linkActions();
    links.bindWechat = [](LQWebViewController &, LQWebLinkActions::BindDone done) {
        LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
            kWechat,
            [done](const QVariantMap &record) {
                LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
                    record.value("openid").toString(), kWechat, record.value("facepath").toString(),
                    record.value("nickname").toString(), [done] { done(true, {}); },
                    [done](const QString &msg, int) { done(false, msg); });
            },
            [done] { done(false, {}); });
    };
    // A page shares its address, as the text and as the link, through the room's share sheet.
    links.share = [](LQWebViewController &page, const QString &title, const QString &, int from) {
        const auto shown = std::static_pointer_cast<LQWebViewController>(page.shared_from_this());
        LQRoomShareView::showShareViewWithShareHandler(
            [weak = std::weak_ptr<LQWebViewController>(shown), title, from](int type) {
                const auto screen = weak.lock();
                const int platform = LQLiveChatInputHelper::platformForShareType(type);
                if (!screen || platform < 0)
                    return;
                if (platform == kWeiboSharePlatform)
                    screen->setWebUrlString(withWebScheme(screen->webUrlString()));
                const QString url = screen->webUrlString();
                LQSocialShareHelper::shareWithSocialPlatform(
                    platform, title, url, {}, url, from, {}, {}, [] { LQLog(kShareFailed); });
            });
    };
    LQWebViewController::setLinkActions(std::move(links));

    LQRouter &router = LQRouter::shared();
    // The one live screen is made by the first room entered or broadcast
    // (LQLiveHelper::initHelper), not with the main interface.
    router.mainInterface = [&delegate] { delegate.createMainViewController(); };
    router.liveRoom = [](const LQLiveRoomEntry &room) {
        if (room.roomKey.isEmpty())
            LQLiveHelper::startPlayLiveWithRoomId(room.roomId, room.imageUrl, room.liveStreamUrl);
        else
            LQLiveHelper::startPlayPrivateLiveWithRoomId(room.roomId, room.imageUrl, room.roomKey);
    };
    router.pushLive = [] { LQLiveHelper::startPushLive(); };
    LQFindFriendsRoutes::install(router);
    LQFindFriendsRoutes::installSharedViews();
    LQZoneRoutes::install(router);
    LQBoardRoutes::install(router);
    LQLivePushPrepareView::Services broadcast;
    broadcast.share = [](const LQLivePushPrepareView::Share &share, std::function<void()> success,
                          std::function<void()> failure) {
        LQSocialShareHelper::shareWithSocialPlatform(share.platform, share.title, share.content,
            share.image.bitmap(), share.url, share.from, share.roomId, std::move(success),
            std::move(failure));
    };
    // Settings and identity: the check's "verify first" answer opens the form.
    broadcast.identityVerification
        = [] { return std::make_shared<LQVerifyPersonalIDViewController>(); };
    // Profile editing: a head too small to broadcast with ("去更换").
    broadcast.profileEditing = [] { return std::make_shared<LQEditUserInfosViewController>(); };
    LQLivePushPrepareView::setServices(std::move(broadcast));
    LQRoomOpening::liveStateProvider() = [] {
        const auto *rooms = LQRoomInfoManager::shareManager();
        return LQRoomOpening::LiveState { .isLiving = rooms->isLiving(),
            .isPush = rooms->isPush() };
    };
    LQLiveHelper::setPresenter([]() -> ui::ViewController * {
        return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
    });
    // The chat: a conversation pushed on the stack on top (in a room, the
    // live screen's); the live tool's private live.
    router.chat = [](const QString &uid, const QString &name) {
        if (ui::NavigationController *nav
            = LQMainViewControllerHelper::defaultHelper().topNavigationController()) {
            auto chat = LQSingleChatViewController::singleChatViewControllerForUID(uid, name);
            chat->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(chat, true);
        }
    };
    router.privateLive = [](const QString &fid, const QString &title) {
        LQLiveHelper::startPrivateLiveWithFid(fid, title);
    };
    router.closeMainInterface = [&delegate] { delegate.dismissMainViewController(); };
    router.startPage = [&delegate](const QString &message) { delegate.showStartPage(message); };
    router.outsidePage = [&delegate](const QString &url) { delegate.openExternalUrl(url); };
    router.servicePage = [](const QString &url) {
        if (ui::NavigationController *nav
            = LQMainViewControllerHelper::defaultHelper().topNavigationController()) {
            auto page = std::make_shared<LQWebViewController>();
            page->setWebUrlString(url);
            nav->pushViewController(page, true);
        }
    };
    // The mission hall: on the stack on top (in a room, the live screen's
    // own), or over the gift panel's screen; the wallet's screens are the
    // payment routes'.
    LQWalletRoutes &wallet = LQWalletRoutes::shared();
    wallet.missionHall = pushMissionHall;
    router.missionHall = [] {
        if (ui::NavigationController *nav
            = LQMainViewControllerHelper::defaultHelper().topNavigationController())
            pushMissionHall(*nav);
    };
    LQPaymentRoutes::install(delegate);
    // Recommended anchors: push 5000's page over the current tab.
    router.recommendedHosts
        = [](const QVariant &list) { LQRecommendedHostsPresenter::present(list); };

    // Reports (the live room's user card): over the caller's screen.
    router.report = [](ui::NavigationController &nav, const QString &uid, const QString &name) {
        auto report = std::make_shared<LQReportViewController>();
        report->fid = uid;
        report->name = name;
        nav.pushViewController(report, true);
    };

    // Friends: the blacklist (settings, the chat's unblock link) is pushed on
    // the current tab.
    router.blacklist = [] {
        if (ui::NavigationController *nav
            = LQMainViewControllerHelper::defaultHelper().topNavigationController())
            nav->pushViewController(std::make_shared<LQBlackListViewController>(), true);
    };
}

void LQAppRoutes::uninstall()
{
    LQRouter::reset();
    LQSharedViews::reset();
    LQWalletRoutes::reset();
    LQLiveRoomSlots::reset();
    LQBoardSlots::reset();
    LQLiveHelper::setPresenter({});
    LQLivePushPrepareView::setServices({});
    LQRoomOpening::liveStateProvider() = {};
    LQStartPageViewController::setRoutes({});
    LQWebViewController::setLinkActions({});
    LQGiftChatRequest::install(nullptr);
    diskFullObserver().removeAll();
}

void LQAppRoutes::signOut(bool autoLogin)
{
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(autoLogin);
}
