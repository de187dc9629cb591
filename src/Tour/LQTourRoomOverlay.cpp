// The tour's look at what lies over a playing room: the overlay, the follow
// guide, the user card and the share sheet.
#include "LQCacheDataShare.h"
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
#include "LQRoomShareView.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"

namespace
{

// The chat-rules notice and the user's own arrival; the demo's audience adds more.
constexpr int kChatLinesShown = 2;
constexpr int kChatWaitMs = 10000;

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

// Someone else in the room's strip.
QString otherViewer()
{
    for (const auto &user : LQRoomUsersManager::getOnlineUsersArray())
        if (user->uid != myUid())
            return user->uid;
    return {};
}

bool cardShows(const QString &uid)
{
    const LQLiveUserInfoView *card = userCard();
    return card && card->y() == 0 && card->roomUserInfoModel() && card->shownUid() == uid;
}

} // namespace

std::vector<LQTour::Step> LQTour::roomOverlaySteps()
{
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
        { "user-card-viewer",
            [] {
                if (auto *parts = roomParts())
                    parts->showUserCard(otherViewer());
            },
            [] { return !otherViewer().isEmpty() && cardShows(otherViewer()); } },
        { "share-sheet",
            [] {
                if (LQLiveUserInfoView *card = userCard())
                    card->dismissViewWithAnimated(false);
                LQRoomShareView::showShareViewWithShareHandler([](int) {});
            },
            [] { return LQRoomShareView::getShareView().superview() != nullptr; } },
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
        { "gift-banner",
            [] {
                LQGiftView::shareGiftView()->dismissGiftViewWithAnimation(false);
                const QString room = LQLiveHelper::getInstance().liveVC->roomId;
                LQTour::roomPush(room, 10036,
                    { { "fromuser",
                          QVariantMap {
                              { "uid", "10002" }, { "nickname", QStringLiteral("阿猫") } } },
                        { "touser", QVariantMap { { "uid", room } } }, { "gid", "105" },
                        { "num", 3 }, { "msgId", "tour-gift-1" } });
            },
            [] {
                const auto *banner = LQGiftCenter::shareGiftCenter()->firstBubbleView();
                return banner && banner->superview();
            } },
    };
}
