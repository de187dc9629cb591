// The tour's look at what lies over a playing room: the overlay, the follow
// guide, the user card and the share sheet.
#include "LQCacheDataShare.h"
#include "LQGiftCenter.h"
#include "LQGiftNormalAnimation.h"
#include "LQGiftView.h"
#include "LQLiveChatInputHelper.h"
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
    auto *parts = roomParts();
    if (!parts)
        return false;
    const auto &card = parts->userInfoView();
    return card.superview() && card.y() == 0 && card.roomUserInfoModel() && card.shownUid() == uid;
}

} // namespace

std::vector<LQTour::Step> LQTour::roomOverlaySteps()
{
    return {
        { "room-overlay", [] {},
            [] {
                auto *parts = roomParts();
                return parts && parts->functionView().superview()
                    && parts->functionView().liveHeaderView().roomInfoModel()
                    && !LQRoomUsersManager::getOnlineUsersArray().isEmpty();
            } },
        // The tour's user is not new to the app: the guide is shown as a new
        // user first sees it.
        { "follow-guide",
            [] {
                LQUserDefaultsStore::removeUserDefaultsWithKey(LQLiveFunctionView::kFocusGuideKey);
                LQCacheDataShare::shareStore()->userDetailInfo()->isnew = QStringLiteral("1");
                if (auto *parts = roomParts())
                    parts->functionView().focusNoticeView();
            },
            [] {
                auto *parts = roomParts();
                return parts && parts->functionView().noticeView()
                    && !parts->functionView().noticeView()->isHidden();
            } },
        { "user-card-self",
            [] {
                if (auto *parts = roomParts()) {
                    parts->functionView().hideNoticeView();
                    parts->showUserCard(myUid());
                }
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
                if (auto *parts = roomParts())
                    parts->userInfoView().dismissViewWithAnimated(false);
                LQRoomShareView::showShareViewWithShareHandler([](int) {});
            },
            [] { return LQRoomShareView::getShareView().superview() != nullptr; } },
        { "room-chat", [] { LQRoomShareView::getShareView().dismissSelf(); },
            [] {
                auto *parts = roomParts();
                return parts && !LQRoomShareView::getShareView().superview()
                    && parts->functionView().chatTableView().dataSourceHelper().numberOfData()
                    >= kChatLinesShown;
            },
            kChatWaitMs },
        // The tool bar's gift button, then a viewer's diamond gift on its banner.
        { "gift-panel",
            [] {
                if (auto *parts = roomParts())
                    parts->functionView().chatInputHelper().chatInputViewDidClickGift(
                        parts->functionView().chatInputView());
            },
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
