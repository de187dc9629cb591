/*
 * Connects one live screen to its room overlay, user card, gift displays, family column, activity
 * corner and end views. install() builds the object and fills callback slots on the screen, while
 * the constructor fills the slots through which the overlay's views and helpers call back. Control
 * arrives through the screen's hooks, with enterRoom attaching the overlay, clearAllData emptying
 * it and showEndView closing a room. Calls back to the screen go through a weak pointer and are
 * dropped once it is gone. Room facts are read from the shared LQRoomInfoManager record when an
 * event happens, so the same views can serve one room after another.
 */
#include "LQLiveRoomParts.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQGiftCenter.h"
#include "LQGiftPanel.h"
#include "LQImageCompress.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQLivePushPrepareView.h"
#include "LQLiveUserInfoView.h"
#include "LQPushStreamView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomShareView.h"
#include "LQRoomUserInfoModel.h"
#include "LQRoomUsersManager.h"
#include "LQRouter.h"
#include "LQSocketBarHelper.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQVideoEndView.h"
#include "LQVideoEndedView.h"
#include "LQYaoYouDBOperate.h"
#include "Log.h"
#include "RunLoop.h"
#include "Screen.h"
#include "WebImageManager.h"

namespace
{

// The activity corner on the overlay's second page.
constexpr qreal kActivityInset = 15;
constexpr qreal kActivityTop = 130;
constexpr qreal kActivityWidth = 60;
constexpr qreal kActivityHeight = 125;
// The family column: 80 wide from 100 below the top to 15 above the chat.
constexpr qreal kFamilyWidth = 80;
constexpr qreal kFamilyTop = 100;
constexpr qreal kFamilyAboveChat = 15;
// Starting one's own broadcast waits for the watched room's screen to go.
constexpr qint64 kStartAfterLeavingMs = 1000;
const QString kFamilyBroadcasting = QStringLiteral("当前正在直播，请结束当前直播再围观");

LQRoomInfoManager &rooms()
{
    return *LQRoomInfoManager::shareManager();
}

// Flags in the room record are text. "1" and "true" in any letter case count as set, so "TRUE"
// gives true, while "0", "yes" and an empty string give false.
bool isTrue(const QString &text)
{
    return text == QLatin1String("1")
        || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The viewer end view's share buttons to the chat's share types.
int shareTypeForEndTag(int tag)
{
    switch (tag) {
    case LQVideoEndedView::QQ:
        return 1;
    case LQVideoEndedView::Wechat:
        return 2;
    case LQVideoEndedView::Circle:
        return 5;
    case LQVideoEndedView::Weibo:
        return 3;
    // The caller tests for a type above 0, so -1 makes a tag without a share type do nothing.
    default:
        return -1;
    }
}

// Turns a command from the user card into the matching socket call for that uid. A command outside
// these four is ignored.
void sendRoomCommand(int command, const QString &uid)
{
    switch (command) {
    case LQLiveUserInfoView::SetControl:
        LQSocketBarHelper::socketSetControlWithUid(uid);
        break;
    case LQLiveUserInfoView::CancelControl:
        LQSocketBarHelper::socketCancelControlWithUid(uid);
        break;
    case LQLiveUserInfoView::Gag:
        LQSocketBarHelper::socketGagUser(uid);
        break;
    case LQLiveUserInfoView::CancelGag:
        LQSocketBarHelper::socketCancalGagUser(uid);
        break;
    default:
        break;
    }
}

// The publisher's torch and cameras as the camera menu works them; held
// weakly, so a publisher torn down meanwhile does nothing and has no torch on.
class PublisherCamera final : public LQLiveChatCamera
{
public:
    explicit PublisherCamera(std::weak_ptr<LQPushStreamView> publisher)
        : m_publisher(std::move(publisher))
    {
    }
    void flashOnOff() override
    {
        // The locked pointer keeps the publisher alive until the call returns, even if its owner
        // lets go meanwhile.
        if (const auto publisher = m_publisher.lock())
            publisher->flashOnOff();
    }
    void rotateCamera() override
    {
        if (const auto publisher = m_publisher.lock())
            publisher->rotateCamera();
    }
    bool isTorchOn() const override
    {
        const auto publisher = m_publisher.lock();
        return publisher && publisher->isTorchOn;
    }

private:
    std::weak_ptr<LQPushStreamView> m_publisher;
};

} // namespace

// The object must be owned by a shared_ptr before followFromEndView runs, because that method
// takes weak_from_this() for its replies. The hooks are filled after construction for the same
// reason: they copy this owning pointer.
std::shared_ptr<LQLiveRoomParts> LQLiveRoomParts::install(
    const std::shared_ptr<LQLiveMainViewController> &screen)
{
    std::shared_ptr<LQLiveRoomParts> parts(new LQLiveRoomParts(screen));
    // The screen's parts hold this object; it holds the screen weakly. The
    // broadcast preparation's slot is left as it is.
    auto &hooks = screen->roomParts();
    // The user list hooks capture nothing, since LQRoomUsersManager is reached statically.
    // enterRoom tells that manager which collection view belongs to the overlay.
    hooks.addOnlineUsers
        = [](const QVariantList &users) { LQRoomUsersManager::addOnlineUsersWithArray(users); };
    hooks.userEntered = [](const QVariantMap &user) { LQRoomUsersManager::userEnteredRoom(user); };
    hooks.userQuit = [](const QVariantMap &user) { LQRoomUsersManager::userQuitRoom(user); };
    hooks.updateTotal = [](int total) { LQRoomUsersManager::updateTotalOnlineUsersCount(total); };
    hooks.setGuard = [parts](const QString &uid) {
        parts->functionView().liveHeaderView().usersCollectionView().setGuardUid(uid);
    };
    // The family column is refreshed together with the overlay, as whether it shows depends on the
    // same room record.
    hooks.updateFunctionView = [parts] {
        parts->functionView().updateFunctionView();
        parts->updateFamily();
    };
    // The slot may be empty, in which case nothing is shown. The room id is read at the call, not
    // at install, so it follows a change of room.
    hooks.showRecommendAnchor = [parts](bool live) {
        if (const auto &show = parts->m_family.showRecommendAnchor)
            show(rooms().roomInfoModel()->roomId, live);
    };
    hooks.addTip = [parts](const QString &message, const QString &from) {
        parts->functionView().addTipWithMessage(message, from);
    };
    hooks.clearAllData = [parts] { parts->clearAllData(); };
    hooks.showEndView = [parts](bool isPush, const QVariantMap &info, bool liked) {
        parts->showEndView(isPush, info, liked);
    };
    hooks.enterRoom = [parts](ui::View &view) { parts->enterRoom(view); };
    hooks.hideOverlay = [parts] { parts->functionView().setHidden(true); };
    hooks.setPublisher = [parts](const std::shared_ptr<LQPushStreamView> &publisher) {
        parts->setPublisher(publisher);
    };
    hooks.loadActivityData = [parts] {
        if (const auto &load = parts->m_activity.load)
            load();
    };
    return parts;
}

// The overlay is built in the initialiser list because the setup steps hang views and callbacks on
// it, and setupFamily measures its chat area to size the column.
LQLiveRoomParts::LQLiveRoomParts(const std::shared_ptr<LQLiveMainViewController> &screen)
    : m_screen(screen)
    , m_functionView(std::make_shared<LQLiveFunctionView>(ui::Screen::main().bounds(), screen))
{
    m_functionView->nicknameClickHandler = [this](const QString &uid) { showUserCard(uid); };
    // The handler is stored inside the overlay, which sits on the screen's view. A strong pointer
    // here would let the screen keep itself alive.
    const std::weak_ptr<LQLiveMainViewController> shown = screen;
    m_functionView->liveHeaderView().bondsClick = [shown](ui::Control &button) {
        if (const auto live = shown.lock())
            live->guardianButtonTapped(button);
    };
    m_functionView->chatInputView().showShareSheet = [](std::function<void(int type)> picked) {
        LQRoomShareView::showShareViewWithShareHandler(std::move(picked));
    };
    setupUserCard();
    setupGifts();
    setupShare();
    setupActivity();
    setupFamily();
}

LQLiveRoomParts::~LQLiveRoomParts()
{
    // The overlay may outlive these parts on the screen's view.
    m_functionView->chatInputHelper().camera = nullptr;
}

void LQLiveRoomParts::setPublisher(const std::shared_ptr<LQPushStreamView> &publisher)
{
    auto &helper = m_functionView->chatInputHelper();
    // The helper holds a plain pointer to an object owned by m_camera. It is cleared before
    // m_camera is replaced, since that assignment destroys the old camera, and set again
    // afterwards. With a null publisher it stays null.
    helper.camera = nullptr;
    m_camera = publisher ? std::make_unique<PublisherCamera>(publisher) : nullptr;
    helper.camera = m_camera.get();
}

void LQLiveRoomParts::setupFamily()
{
    const qreal screenWidth = ui::Screen::main().bounds().width();
    // The column fills what is left between its top and the chat. With the chat starting at 400 it
    // is 400 - 100 - 15 = 285 high; with the chat at 115 or above, the maximum below keeps the
    // height at 0 instead of negative.
    const qreal height
        = m_functionView->chatContainer().frame().top() - kFamilyTop - kFamilyAboveChat;
    // Positions are in the overlay's content, which is two screens across. On a screen 375 wide
    // the column starts at 750 - 80 = 670 and ends at the right edge of the second page.
    const QRectF column(
        2 * screenWidth - kFamilyWidth, kFamilyTop, kFamilyWidth, std::max<qreal>(0, height));
    // The panel starts hidden with its list closed.
    m_family = LQLiveRoomSlots::makeFamilyPanel(
        column, [this](bool live, const QString &uid, const QString &face) {
            familyAnchorTapped(live, uid, face);
        });
    if (m_family.column)
        m_functionView->addSubview(m_family.column);
    // A touch closes the family list if it is open. The two functions are copied into the handler,
    // so it keeps those made here even if m_family is assigned again later.
    m_functionView->neighbours.touched
        = [showing = m_family.isShowingList, dismiss = m_family.dismissList] {
              if (showing && showing() && dismiss)
                  dismiss();
          };
}

// The room is handed to the panel before the early returns, so the panel knows the current room
// and whether it is the user's own broadcast even while hidden. Family data is loaded just for a
// room that passes both checks below.
void LQLiveRoomParts::updateFamily()
{
    const auto record = rooms().roomInfoModel();
    if (m_family.setRoom)
        m_family.setRoom(record->roomId, rooms().isPush());
    if (!m_family.view)
        return;
    // Helper type 1 hides the panel whatever the room record says. Otherwise hasfamily decides,
    // and an empty value counts as no family.
    if (LQLiveHelper::getInstance().type == 1 || !isTrue(record->hasfamily)) {
        m_family.view->setHidden(true);
        return;
    }
    if (m_family.load)
        m_family.load(record->roomId);
    m_family.view->setHidden(false);
}

// Decides what a tap on a family anchor does. During one's own broadcast it never leaves the room:
// an anchor live elsewhere brings up a notice, others the user card. While watching, an anchor
// live elsewhere switches rooms, the user's own entry offers to start a broadcast, and the rest
// open the card.
void LQLiveRoomParts::familyAnchorTapped(bool live, const QString &uid, const QString &face)
{
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    // A room's id is its anchor's uid, so the two can be compared. In room "100", a live "200" is
    // elsewhere; a live "100" is the room already open, and an offline "200" has no room to switch
    // to.
    const bool elsewhere = live && uid != rooms().roomInfoModel()->roomId;
    if (rooms().isPush()) {
        if (elsewhere)
            return LQDialogView::showDialog(kFamilyBroadcasting);
        return showUserCard(uid);
    }
    if (elsewhere) {
        screen->switchFamilyRoomWithRoomId(uid, face);
        if (m_family.dismissList)
            m_family.dismissList();
        return;
    }
    // Reached when no switch is due, so what remains is the choice between someone else's card and
    // the user's own entry.
    if (uid != LQCacheDataShare::shareStore()->signedInUid())
        return showUserCard(uid);
    const std::weak_ptr<LQLiveMainViewController> shown = screen;
    LQAlertView::showAlertWithTitle({}, QStringLiteral("确定要开始直播吗?"), QStringLiteral("取消"),
        QVariantList { QStringLiteral("去直播") }, [shown](int index) {
            // Index 1 is the go-live button; any other answer leaves the room as it is.
            if (index != 1)
                return;
            // The room is left and its screen goes down before the one live
            // screen comes up again for the user's own broadcast.
            if (const auto live = shown.lock())
                live->closeVC();
            // The delayed start captures nothing, because the screen and these parts may be gone
            // when it runs. It is also scheduled if the screen had already gone before the alert
            // was answered.
            platform::RunLoop::main()
                .after(kStartAfterLeavingMs, [] { LQRouter::startPushLive(); })
                .detach();
        });
}

// The corner sits at the left of the overlay's second page: on a screen 375 wide its x is 375 + 15
// = 390. A missing view or function in the slot is skipped, so the room also works without an
// activity corner.
void LQLiveRoomParts::setupActivity()
{
    const qreal screenWidth = ui::Screen::main().bounds().width();
    m_activity = LQLiveRoomSlots::makeActivityCorner(
        QRectF(screenWidth + kActivityInset, kActivityTop, kActivityWidth, kActivityHeight));
    if (m_activity.view)
        m_functionView->addSubview(m_activity.view);
    auto &neighbours = m_functionView->neighbours;
    // Only frames of the current room reach here (the overlay drops the rest).
    neighbours.updateActivity = [update = m_activity.update](const QVariantMap &act) {
        // An empty activity map is dropped, so the corner keeps what it last showed.
        if (update && !act.isEmpty())
            update(act);
    };
    neighbours.openActivity = [open = m_activity.open](const QString &url) {
        if (open)
            open(url);
    };
}

void LQLiveRoomParts::setupShare()
{
    m_functionView->chatInputHelper().share = [](const LQLiveChatShare &share) {
        // The service is looked up at each share instead of being copied during setup, so one
        // installed after this screen was built is still found.
        const auto &shareService = LQLivePushPrepareView::services().share;
        if (!shareService) {
            LQLog(QStringLiteral("--->尚未接入: social share"));
            return;
        }
        // Only what the image loader already keeps: a share never waits for a download.
        ui::Image image = share.imageKey.isEmpty()
            ? ui::Image()
            : ui::WebImageManager::shared().imageCache().imageFromDisk(share.imageKey);
        // Without a key or a stored picture the share goes out with a null image. A real one is
        // compressed with the preparation view's share limits, 300 by 300 and 204800 bytes, which
        // is 200 * 1024.
        if (!image.isNull())
            image = LQImageCompress::compressImage(image, LQLivePushPrepareView::kShareImageSize,
                LQLivePushPrepareView::kShareImageBytes);
        // Success is told to the user in a dialog, while failure goes just to the log.
        shareService(
            { .platform = share.platform,
                .title = share.title,
                .content = share.content,
                .image = image,
                .url = share.link,
                .from = share.from,
                .roomId = share.roomId },
            [] { LQDialogView::showDialog(kShareDone); },
            [] { LQLog(QStringLiteral("分享失败")); });
    };
}

void LQLiveRoomParts::setupGifts()
{
    // A room's id is its anchor's uid.
    auto &neighbours = m_functionView->neighbours;
    // The current room's id goes along with the frame. It is read as the frame arrives, so it is
    // right after a room switch too.
    neighbours.showGift = [](const QVariantMap &body) {
        LQGiftCenter::shareGiftCenter()->addGiftFrame(body, rooms().roomInfoModel()->roomId);
    };
    // The chat side knows just the gift id and count of an own gift. The room's id, nickName and
    // face are added from the current record.
    neighbours.showOwnGift = [](const QString &gid, int count) {
        const auto record = rooms().roomInfoModel();
        LQGiftCenter::shareGiftCenter()->addOwnGift(
            { { "gid", gid }, { "count", count } }, record->roomId, record->nickName, record->face);
    };
    // A global broadcast is passed on without a room id, unlike the two kinds above.
    neighbours.showGlobalGift = [](const QVariantMap &broadcast) {
        LQGiftCenter::shareGiftCenter()->addGlobalGiftAnimationWithDict(broadcast);
    };
    neighbours.isComboSendShowing = [] { return LQGiftPanel::isComboSendShowing(); };
    const std::weak_ptr<LQLiveMainViewController> screen = m_screen;
    m_functionView->chatInputHelper().openGiftPanel = [screen](const LQLiveChatRoomInfo &room) {
        if (const auto shown = screen.lock())
            LQGiftPanel::showForRoom(shown, room.roomId, room.liveType);
    };
}

// One card is built and reused for whichever user is shown. It reaches the room, the network and
// the screen through the functions given here, which read their state when called.
void LQLiveRoomParts::setupUserCard()
{
    m_userInfoView = std::make_shared<LQLiveUserInfoView>(ui::Screen::main().bounds());
    const std::weak_ptr<LQLiveMainViewController> screen = m_screen;
    m_userInfoView->setServices({
        .currentRoom =
            [] {
                // Builds a fresh snapshot for each request, so the card should ask again after a
                // room change instead of keeping an old one. The text flag liveControl becomes a
                // bool here.
                const auto record = rooms().roomInfoModel();
                return LQLiveUserInfoView::Room { .roomId = record->roomId,
                    .isPush = rooms().isPush(),
                    .liveControl = isTrue(record->liveControl) };
            },
        .fetchUser =
            [](const QString &uid, const QString &roomId,
                std::function<void(const QVariantMap &)> success,
                LQLiveUserInfoView::Failure failure) {
                // Adapts the helper's reply to what the card takes: the user model becomes a
                // dictionary, and the numeric error code is dropped, leaving the message.
                LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID(
                    uid, roomId, [success](const auto &card) { success(card->getDictionary()); },
                    [failure](const QString &msg, int) { failure(msg); });
            },
        .likeRoom =
            [](const QString &roomId, bool follow, std::function<void()> success,
                LQLiveUserInfoView::Failure failure) {
                const auto failed = [failure](const QString &msg, int) { failure(msg); };
                if (follow)
                    LQVevOzevChatHttpHelper::likeRoomWithRoomId(roomId, success, failed);
                else
                    LQVevOzevChatHttpHelper::unlikeRoomWithRoomId(roomId, success, failed);
            },
        .sendRoomCommand = sendRoomCommand,
        .setCurrentRoomLiked =
            [this](bool liked) {
                // Keeps the shared record in step with a follow made on the card, in the "1" and
                // "0" form that isTrue reads. followFromEndView relies on this value to choose
                // between follow and unfollow. The header's like button goes away on a follow, but
                // an unfollow does not bring it back here.
                rooms().roomInfoModel()->liked = liked ? QStringLiteral("1") : QStringLiteral("0");
                if (liked)
                    m_functionView->liveHeaderView().dismissLikeBtn();
            },
        .quitPlay =
            [screen] {
                if (const auto s = screen.lock())
                    s->quitPlay();
            },
        // The report screen goes over the live screen; the card stays open below it.
        .openReport =
            [screen](const QString &uid, const QString &nickname) {
                const auto s = screen.lock();
                // The report screen needs a navigation controller to be pushed on; without one the
                // tap does nothing.
                if (s && s->navigationController())
                    LQRouter::openReport(*s->navigationController(), uid, nickname);
            },
        // Someone not in the friend tables gets a friend request instead of a chat.
        .openChat =
            [](const QString &uid) {
                if (LQYaoYouDBOperate::selectIsFriendWithUid(uid))
                    LQRouter::openChat(uid, {});
                else
                    LQRouter::openFriendRequest(uid);
            },
        .openZone = [](const QString &uid) { LQRouter::openZone(uid); },
    });
}

// An empty uid is ignored, as there is no one to look up. The card is attached to the screen's
// view before it is told whom to show, because hiding it may have left it off screen.
void LQLiveRoomParts::showUserCard(const QString &uid)
{
    const auto screen = m_screen.lock();
    if (!screen || uid.isEmpty())
        return;
    screen->view()->addSubview(m_userInfoView);
    m_userInfoView->showUserInfoViewWithUid(uid);
}

// Prepares the overlay for a room. Leftovers of an earlier room go first, then the overlay is
// attached and brought forward, and after that the shared gift centre and users manager are
// pointed at its views. Those two are shared objects, so this must be repeated on entry and not
// just once at construction.
void LQLiveRoomParts::enterRoom(ui::View &screenView)
{
    hideEndViews();
    if (m_activity.clean)
        m_activity.clean();
    // The overlay stays attached between rooms, so it is added again just when it sits on another
    // view or on none.
    if (m_functionView->superview() != &screenView)
        screenView.addSubview(m_functionView);
    // Undoes the hideOverlay hook, which hides the overlay without detaching it.
    m_functionView->setHidden(false);
    screenView.bringSubviewToFront(m_functionView.get());
    // Opens on the second page. On a screen 375 wide the offset 375 shows content from 375 to 750,
    // where the activity corner and the family column lie.
    m_functionView->setContentOffset(QPointF(m_functionView->width(), 0));
    m_functionView->registerNotification();
    m_functionView->reloadChatInputView();
    // The gift displays stand just above the overlay.
    LQGiftCenter::shareGiftCenter()->setBgView(m_functionView);
    m_functionView->chatTableView().recoveryDataSource();
    LQRoomUsersManager::defaultHelper().setCollectionView(
        m_functionView->liveHeaderView().usersCollectionViewPtr());
}

// Empties the views of a room's content but keeps the views themselves for the next enterRoom. The
// slots for family and activity may be unset and are checked one by one.
void LQLiveRoomParts::clearAllData()
{
    m_functionView->clearAllData();
    if (m_family.clear)
        m_family.clear();
    if (m_family.dismissList)
        m_family.dismissList();
    if (m_activity.clean)
        m_activity.clean();
    // An earlier room's end view never shows over the next room or broadcast.
    hideEndViews();
    LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
    m_functionView->setContentOffset(QPointF(m_functionView->width(), 0));
    // The card still shows a user of the room being left, so it goes at once, without an animation
    // running into the next room.
    m_userInfoView->dismissViewWithAnimated(false);
}

// Shows the closing view for one's own broadcast or for a watched room. Both views are built at
// first use and then kept; they are filled with the new data before being attached, so the figures
// of an earlier room do not appear.
void LQLiveRoomParts::showEndView(bool isPush, const QVariantMap &info, bool liked)
{
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    const QRectF bounds = ui::Screen::main().bounds();
    if (isPush) {
        if (!m_pushEndView) {
            m_pushEndView = std::make_shared<LQVideoEndView>(bounds);
            const std::weak_ptr<LQLiveMainViewController> weak = m_screen;
            m_pushEndView->clickBlock = [weak] {
                if (const auto s = weak.lock())
                    s->closeAfterBroadcastEnd();
            };
        }
        QVariantMap filled = info;
        // The caller's map is copied so that the signed-in user's own face can be added. A face
        // key that is present is kept, even if its value is empty.
        if (!filled.contains("face"))
            filled.insert("face", LQCacheDataShare::shareStore()->userDetailInfo()->face);
        m_pushEndView->updateViewWithDataDict(filled);
        // hideEndViews detaches the view without destroying it, so a second broadcast reuses it
        // and has to attach it again.
        m_pushEndView->setHidden(false);
        screen->view()->addSubview(m_pushEndView);
        return;
    }
    if (!m_playEndView) {
        m_playEndView = std::make_shared<LQVideoEndedView>(bounds);
        m_playEndView->clickBlock = [this](int tag) { endViewClicked(tag); };
    }
    m_playEndView->updateViewWithDataDict(info, liked);
    m_playEndView->setHidden(false);
    screen->view()->addSubview(m_playEndView);
}

void LQLiveRoomParts::endViewClicked(int tag)
{
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    // Both close buttons leave the live screen. Share buttons reuse the overlay's own share path,
    // so the share goes through the helper set up in setupShare.
    if (tag == LQVideoEndedView::Close || tag == LQVideoEndedView::OfficialClose) {
        screen->closeVC();
    } else if (tag == LQVideoEndedView::Follow) {
        followFromEndView();
    } else if (const int type = shareTypeForEndTag(tag); type > 0) {
        m_functionView->shareWithType(type);
    }
}

void LQLiveRoomParts::followFromEndView()
{
    const auto record = rooms().roomInfoModel();
    // The state at the tap decides the request and is captured for the reply. With liked at "1"
    // the room is unfollowed, and on success the record becomes "0" and the button shows not
    // liked.
    const bool liked = isTrue(record->liked);
    const std::weak_ptr<LQLiveRoomParts> weak = weak_from_this();
    // Nothing changes until the server confirms, so a failure leaves record and button as they
    // were. The weak pointer covers a reply that comes after these parts are gone; the shared
    // record is updated even then.
    const auto done = [weak, liked] {
        rooms().roomInfoModel()->liked = liked ? QStringLiteral("0") : QStringLiteral("1");
        if (const auto self = weak.lock(); self && self->m_playEndView)
            self->m_playEndView->updateLikeBtnWithIsLike(!liked);
    };
    const auto failed = [](const QString &msg, int) { LQDialogView::showDialog(msg); };
    if (liked)
        LQVevOzevChatHttpHelper::unlikeRoomWithRoomId(record->roomId, done, failed);
    else
        LQVevOzevChatHttpHelper::likeRoomWithRoomId(record->roomId, done, failed);
}

void LQLiveRoomParts::hideEndViews()
{
    // The two views have different types, so both are cast to the common base to share one list.
    // Either is null until its kind of ending has been shown once.
    for (ui::View *view : { static_cast<ui::View *>(m_playEndView.get()),
             static_cast<ui::View *>(m_pushEndView.get()) })
        if (view)
            view->removeFromSuperview();
}
