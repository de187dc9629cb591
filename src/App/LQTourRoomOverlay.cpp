// The tour's look at what lies over a playing room: the overlay, the follow
// guide, the user card and its report, the share sheet and a share.
#include "Button.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQGiftCenter.h"
#include "LQGiftNormalAnimation.h"
#include "LQGiftView.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveRoomParts.h"
#include "LQLiveUserInfoView.h"
#include "LQReportViewController.h"
#include "LQRoomShareButton.h"
#include "LQRoomShareView.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQToastBoxView.h"
#include "LQTour.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "NavigationController.h"

namespace
{

// The chat-rules notice and the user's own arrival; the demo's audience adds more.
constexpr int kChatLinesShown = 2;
// Ten seconds for the chat step, which depends on lines arriving in the room and not only on a
// view being shown.
constexpr int kChatWaitMs = 10000;

// Null while there are no room parts, which is why the steps and helpers below test the result
// before using it.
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
    // The first listed user who is not the tour's own. Alone in the room, the result is an empty
    // string, which the viewer step's check rejects.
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
    // The card counts as shown only when it is attached, has reached y 0 and has its user's model.
    // The uid is compared as well because the viewer's card follows the user's own without a
    // dismissal between, and the old card would otherwise pass for the new one.
    const auto &card = parts->userInfoView();
    return card.superview() && card.y() == 0 && card.roomUserInfoModel() && card.shownUid() == uid;
}

ui::NavigationController *liveNavigation()
{
    // The live screen has a navigation stack of its own, so the report is looked for and popped
    // here and not on a tab's stack.
    return LQLiveHelper::getInstance().navLive.get();
}

ui::View *shareTool()
{
    auto *parts = roomParts();
    if (!parts)
        return nullptr;
    // The button is picked by its tag, not its position, so the order of the right-hand buttons
    // may change.
    for (const auto &button : parts->functionView().chatInputView().rightBtnArr())
        if (button->tag() == LQLiveChatInputView::Share)
            return button.get();
    return nullptr;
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
    // The cast gives null when the dialog on show is not a toast box. The text is then empty and
    // does not match the share's message.
    auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
    return box ? box->text() : QString();
}

} // namespace

std::vector<LQTour::Step> LQTour::roomOverlaySteps()
{
    return {
        { "room-overlay", [] {},
            [] {
                // The action is empty because the room is already playing; the step only waits
                // until the overlay is attached, the header has its room model and somebody is
                // listed as online.
                auto *parts = roomParts();
                return parts && parts->functionView().superview()
                    && parts->functionView().liveHeaderView().roomInfoModel()
                    && !LQRoomUsersManager::getOnlineUsersArray().isEmpty();
            } },
        // The tour's user is not new to the app: the guide is shown as a new
        // user first sees it.
        { "follow-guide",
            [] {
                // The stored key is removed and the user marked as new before focusNoticeView() is
                // called, so the call meets the state of a first visit. isnew is changed on the
                // shared user object and stays "1" after this step.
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
                    // The guide from the step before is put away first, so that it does not stay
                    // up along with the card.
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
        // The card's report: the report screen over the live screen.
        { "room-card-report",
            [this] {
                // Uses the viewer's card, which the step before left open.
                if (auto *parts = roomParts())
                    tapView(&parts->userInfoView().reportBtn());
            },
            [] {
                // The push must also have ended, because the next step starts by popping this same
                // stack.
                ui::NavigationController *nav = liveNavigation();
                return nav && dynamic_cast<LQReportViewController *>(nav->topViewController())
                    && !nav->isTransitioning();
            } },
        // Back in the room, the tool bar's share button, then QQ and the share's toast.
        { "room-share-sheet",
            [this] {
                // The order counts: the report screen is popped, then the card dismissed, both
                // without animation, and settle() runs before the tap so that the share button is
                // hit in a room with nothing left over it.
                if (ui::NavigationController *nav = liveNavigation())
                    nav->popToRootViewController(false);
                if (auto *parts = roomParts())
                    parts->userInfoView().dismissViewWithAnimated(false);
                settle();
                tapView(shareTool());
            },
            [] { return LQRoomShareView::getShareView().superview() != nullptr; } },
        { "room-share-done", [this] { tapView(shareButton(1)); },
            [] { return toastText() == LQLiveRoomParts::kShareDone; } },
        { "room-chat", [] { LQRoomShareView::getShareView().dismissSelf(); },
            [] {
                // The sheet must be gone and at least two lines listed. More are accepted, since
                // the audience adds its own.
                auto *parts = roomParts();
                return parts && !LQRoomShareView::getShareView().superview()
                    && parts->functionView().chatTableView().dataSourceHelper().numberOfData()
                    >= kChatLinesShown;
            },
            kChatWaitMs },
        // The tool bar's gift button, then a viewer's diamond gift on its banner.
        { "gift-panel",
            [] {
                // Calls the input helper's click handler directly, passing the input view that
                // would report the click, so no tap is involved.
                if (auto *parts = roomParts())
                    parts->functionView().chatInputHelper().chatInputViewDidClickGift(
                        parts->functionView().chatInputView());
            },
            [] { return LQGiftView::shareGiftView()->superview() != nullptr; } },
        { "gift-banner",
            [] {
                LQGiftView::shareGiftView()->dismissGiftViewWithAnimation(false);
                // The room's id is used twice: as the room the push goes to and as the uid of the
                // gift's receiver. The push itself describes three of gift 105 from user 10002.
                const QString room = LQLiveHelper::getInstance().liveVC->roomId;
                LQTour::roomPush(room, 10036,
                    { { "fromuser",
                          QVariantMap {
                              { "uid", "10002" }, { "nickname", QStringLiteral("阿猫") } } },
                        { "touser", QVariantMap { { "uid", room } } }, { "gid", "105" },
                        { "num", 3 }, { "msgId", "tour-gift-1" } });
            },
            [] {
                // The first bubble must exist and be attached to a view, so a banner that was made
                // but not put on screen does not pass.
                const auto *banner = LQGiftCenter::shareGiftCenter()->firstBubbleView();
                return banner && banner->superview();
            } },
    };
}
