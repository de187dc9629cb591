// The tour's look at what lies over a playing room: the overlay, the follow
// guide, the user card and its report, the share sheet and a share.
#include "LQAddFriendViewController.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQGiftCenter.h"
#include "LQGiftNormalAnimation.h"
#include "LQGiftView.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQLiveUserInfoView.h"
#include "LQReportViewController.h"
#include "LQRoomInfoManager.h"
#include "LQRoomShareButton.h"
#include "LQRoomShareView.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQToastBoxView.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"
#include "RealTime.h"

namespace
{

// The chat-rules notice and the user's own arrival; the demo's audience adds more.
constexpr int kChatLinesShown = 2;
constexpr int kChatWaitMs = 10000;
// A card shows once the service has answered for its user: real time.
constexpr int kCardWaitMs = platform::realTimeLimitMs(10000);

LQLiveRoomParts *roomParts()
{
    return LQLiveHelper::getInstance().roomParts.get();
}

LQLiveUserInfoView *userCard()
{
    const auto &screen = LQLiveHelper::getInstance().liveVC;
    return screen ? tourShown<LQLiveUserInfoView>(*screen->view()) : nullptr;
}

QString myUid()
{
    return LQCacheDataShare::shareStore()->userDetailInfo()->uid;
}

bool cardShows(const QString &uid)
{
    const LQLiveUserInfoView *card = userCard();
    return card && card->y() == 0 && card->roomUserInfoModel() && card->shownUid() == uid;
}

ui::NavigationController *liveNavigation()
{
    return LQLiveHelper::getInstance().navLive.get();
}

ui::View *shareButton(int type)
{
    for (const auto &button : LQRoomShareView::getShareView().btnArr())
        if (button->tag() == type)
            return button.get();
    return nullptr;
}

QString toastText()
{
    auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
    return box ? box->text() : QString();
}

} // namespace

std::vector<LQTour::Step> LQTour::roomOverlaySteps()
{
    // The audience comes and goes meanwhile: the card checked is the one tapped.
    const TourTappedCard viewerCard = tourTappedCard([] { return tourFirstOtherOnline(myUid()); },
        [](const QString &uid) {
            if (auto *parts = roomParts())
                parts->showUserCard(uid);
        },
        cardShows);
    return {
        { "room-overlay", [] {},
            [] {
                LQLiveFunctionView *overlay = tourRoomOverlay();
                return overlay && overlay->liveHeaderView().roomInfoModel()
                    && !LQRoomUsersManager::getOnlineUsersArray().isEmpty();
            } },
        // The tour's user is not new to the app: the guide is shown as a new
        // user first sees it.
        { "follow-guide",
            [] {
                LQUserDefaultsStore::removeUserDefaultsWithKey(LQLiveFunctionView::kFocusGuideKey);
                LQCacheDataShare::shareStore()->userDetailInfo()->isnew = QStringLiteral("1");
                if (LQLiveFunctionView *overlay = tourRoomOverlay())
                    overlay->focusNoticeView();
            },
            [] {
                LQLiveFunctionView *overlay = tourRoomOverlay();
                return overlay && overlay->noticeView() && !overlay->noticeView()->isHidden();
            } },
        { "user-card-self",
            [] {
                if (LQLiveFunctionView *overlay = tourRoomOverlay())
                    overlay->hideNoticeView();
                if (auto *parts = roomParts())
                    parts->showUserCard(myUid());
            },
            [] { return cardShows(myUid()); } },
        { "user-card-viewer", viewerCard.act, viewerCard.done },
        // The card's report: the report screen over the live screen.
        { "room-card-report",
            [] {
                if (LQLiveUserInfoView *card = userCard())
                    tourTap(&card->reportBtn());
            },
            [] {
                ui::NavigationController *nav = liveNavigation();
                return nav && dynamic_cast<LQReportViewController *>(nav->topViewController())
                    && !nav->isTransitioning();
            } },
        // Back in the room, the viewer's "私聊": someone not a friend gets the
        // friend request, over the room.
        { "room-card-private-chat",
            [this] {
                if (ui::NavigationController *nav = liveNavigation())
                    nav->popToRootViewController(false);
                settle();
                if (LQLiveUserInfoView *card = userCard())
                    tourTap(&card->chatBtn());
            },
            [] {
                ui::NavigationController *nav = liveNavigation();
                return nav && dynamic_cast<LQAddFriendViewController *>(nav->topViewController())
                    && !nav->isTransitioning();
            } },
        // Back in the room, the anchor's head: the anchor's own card.
        { "room-card-anchor",
            [this] {
                if (ui::NavigationController *nav = liveNavigation())
                    nav->popToRootViewController(false);
                settle();
                if (LQLiveFunctionView *overlay = tourRoomOverlay())
                    tourTap(&overlay->liveHeaderView().headPicImageView());
            },
            [] {
                const auto room = LQRoomInfoManager::shareManager()->roomInfoModel();
                const LQLiveUserInfoView *card = userCard();
                return !room->owner.isEmpty() && cardShows(room->owner)
                    && card->roomUserInfoModel()->nickname == room->nickName;
            },
            kCardWaitMs },
        // Back in the room, the tool bar's share button, then QQ and the share's toast.
        { "room-share-sheet",
            [this] {
                if (ui::NavigationController *nav = liveNavigation())
                    nav->popToRootViewController(false);
                if (LQLiveUserInfoView *card = userCard())
                    card->dismissViewWithAnimated(false);
                settle();
                tourTap(tourRoomTool(LQLiveChatInputView::Share));
            },
            [] { return LQRoomShareView::getShareView().superview() != nullptr; } },
        { "room-share-done", [] { tourTap(shareButton(1)); },
            [] { return toastText() == LQLiveRoomParts::kShareDone; } },
        { "room-chat", [] { LQRoomShareView::getShareView().dismissSelf(); },
            [] {
                LQLiveFunctionView *overlay = tourRoomOverlay();
                return overlay && !LQRoomShareView::getShareView().superview()
                    && overlay->chatTableView().dataSourceHelper().numberOfData()
                    >= kChatLinesShown;
            },
            kChatWaitMs },
        // The tool bar's gift button, then a viewer's diamond gift on its banner.
        { "gift-panel", [] { tourTap(tourRoomTool(LQLiveChatInputView::Gift)); },
            [] { return LQGiftView::shareGiftView()->superview() != nullptr; } },
        // The room's audience gifts all the while: its banners go first, so
        // that the picture shows this one.
        { "gift-banner",
            [] {
                LQGiftView::shareGiftView()->dismissGiftViewWithAnimation(false);
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                const QString room = LQLiveHelper::getInstance().liveVC->roomId;
                LQTour::roomPush(room, 10036,
                    { { "fromuser",
                          QVariantMap {
                              { "uid", "10002" }, { "nickname", QStringLiteral("阿猫") } } },
                        { "touser", QVariantMap { { "uid", room } } }, { "gid", "105" },
                        { "num", 3 }, { "msgId", "tour-gift-1" } });
            },
            [] {
                LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
                for (const auto *banner : { centre->firstBubbleView(), centre->secondBubbleView() })
                    if (banner && banner->superview() && banner->dataModel
                        && banner->dataModel->msgId == QLatin1String("tour-gift-1"))
                        return true;
                return false;
            },
            kChatWaitMs },
    };
}
