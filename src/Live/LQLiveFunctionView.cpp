/*
 * Builds the controls laid over a live room and turns the room's notifications into hearts,
 * bullets, banners, coin flashes and calls to the neighbours. The constructor lays out the parts,
 * registerNotification starts the observers and updateFunctionView fills in the room's record.
 * clearAllData empties the parts and stops the observers, so registerNotification has to run again
 * before the next room is heard. Socket frames pass through receiveFrame, which drops those of
 * other rooms. Room state is read from the shared LQRoomInfoManager when needed, and callbacks
 * that may come late test a token of m_guard before they touch the overlay.
 */
#include "LQLiveFunctionView.h"

#include "Button.h"
#include "Check.h"
#include "Conversions.h"
#include "Font.h"
#include "GradientLayer.h"
#include "ImageView.h"
#include "LQAlertView.h"
#include "LQBulletsView.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQLiveChatInputHelper.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveHttpHelper.h"
#include "LQLiveOnlineUserCollectionView.h"
#include "LQMotorsView.h"
#include "LQRoomInfoManager.h"
#include "LQRoomUsersManager.h"
#include "LQSocketBarHelper.h"
#include "LQSocketMessageModel.h"
#include "LQTextView.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "Log.h"
#include "Screen.h"
#include "TextInput.h"
#include "UserText.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kEmitterWidth = 150;
constexpr qreal kEmitterRightPt = 20;
constexpr qreal kEmitterBottomPt = 45;
// On a view 667 pt high the emitter is 590 pt high and starts at 667 - 590 - 45 = 32 pt. Other
// heights scale the 590 and keep the 45 below it.
constexpr qreal kEmitterHeightRatio = 590.0 / 667.0;
constexpr qreal kHeartLaunchXPt = 130;
constexpr qreal kHeartLaunchAbovePt = 10;
constexpr qreal kHeartSidePt = 25;
constexpr qreal kHeartDurationSec = 7.0;
constexpr qreal kHeartDurationRangeSec = 3.0;
constexpr qreal kHeartOffsetRangePt = 80;
constexpr qreal kHeartIntervalSec = 0.1;
// A like frame's count comes from the room: at most this many hearts a frame,
// and none while this many fly or wait (about one leaves the gate every
// 0.5 s, so a full emitter has some 20 s of hearts).
constexpr int kHeartsPerFrame = 20;
constexpr int kHeartsInEmitter = 40;
const char *const kHeartPicture = "live_bubble";
constexpr qreal kBulletsBandGap = 280; // tool bar, a gap and the band itself
constexpr qreal kGuideDim = 0.7;
constexpr qreal kGuidePictureSide = 100;
constexpr qreal kGuidePictureInset = 10;
constexpr qreal kFadeSec = 0.35;
constexpr qreal kForceStopSide = 100;
constexpr qreal kForceStopFontPt = 24;
constexpr qreal kBroadcastBarHeight = 20;
const char *const kGuidePicture = "live_focus_guide";
const QString kGuideTitle = QStringLiteral("关注");

// Callers here dereference roomInfoModel() straight away, so a record has to be there whenever
// they run.
LQRoomInfoManager &rooms()
{
    return *LQRoomInfoManager::shareManager();
}

// Replies give flags as numbers, texts or booleans; as text they all come down to "1" or "true".
// Anything else, such as "0", "2" or an empty text, is false.
bool isTrue(const QVariant &value)
{
    const QString text = value.toString();
    return text == QLatin1String("1")
        || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Empty while no user profile is loaded.
QString myUid()
{
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    return me ? me->uid : QString();
}

QString giftField(const LQBaseModel &gift, const char *name)
{
    return gift.valueForKey(QString::fromLatin1(name)).toString();
}

// Lines fade out at the top and bottom edges of their container.
void fadeEdges(ui::View &view, qreal edge)
{
    // The mask takes the view's size at this moment, so call this once the view has its final
    // bounds. With edge 0.05 the content is fully opaque from 5% to 95% of the height and fades to
    // nothing outside that.
    auto mask = std::make_shared<ui::GradientLayer>(view.bounds());
    mask->setStartPoint(QPointF(0, 0));
    mask->setEndPoint(QPointF(0, 1));
    mask->setColors({ Qt::transparent, Qt::black, Qt::black, Qt::transparent });
    mask->setLocations({ 0, edge, 1 - edge, 1 });
    view.setMaskView(mask);
}

// The frames the overlay hears while it is in a room.
const int kRoomFrames[] = { 10036, 11003, 10023, 10044 };
} // namespace

LQLiveFunctionView::LQLiveFunctionView(
    const QRectF &frame, std::weak_ptr<ui::ViewController> controller)
    : ui::ScrollView(frame)
    , m_controller(std::move(controller))
{
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    // Two pages wide: the controls stand on the right page, from x = width(), and the left one is
    // left clear. A swipe to the left page thus moves the controls out of the way.
    setContentSize(QSizeF(2 * width(), height()));
    setPagingEnabled(true);
    setBounces(false);
    setKeyboardDismissMode(KeyboardDismissMode::OnDrag);
    setBackgroundColor(Qt::transparent);
    setupEmitter();
    setupToolBar();
    setupChat();
    // Not added anywhere yet: the bullets belong in the superview, which the overlay does not have
    // during construction. recieveBullet inserts them when the first one comes.
    m_bulletsView = std::make_shared<LQBulletsView>(bulletsRestFrame());
    m_bulletsView->setUserInteractionEnabled(false);
    // Starts on the right page, where the controls are.
    setContentOffset(QPointF(width(), 0));
    setupHeader();
}

LQLiveFunctionView::~LQLiveFunctionView()
{
    // Ended first, so that a callback arriving during or after the teardown finds its token dead
    // and leaves the members alone.
    m_guard.end();
    // The observers capture this without a token; taking them off is what keeps them from running
    // on a destroyed overlay.
    m_observer.removeAll();
    // The emitter is shared and may outlive the overlay, so its plain pointer back has to go.
    m_emitter->delegate = nullptr;
    removeMotorsView();
}

void LQLiveFunctionView::setupEmitter()
{
    const qreal w = width();
    const qreal h = height();
    const qreal e = h * kEmitterHeightRatio;
    m_emitter = std::make_shared<LQEmitterView>(QRectF(
        2 * w - kEmitterWidth - kEmitterRightPt, h - e - kEmitterBottomPt, kEmitterWidth, e));
    // In the emitter's own coordinates, 10 pt above its bottom edge: with a height of 590 the
    // hearts start at (130, 580).
    m_emitter->launchPoint = QPointF(kHeartLaunchXPt, e - kHeartLaunchAbovePt);
    m_emitter->cellSize = QSizeF(kHeartSidePt, kHeartSidePt);
    m_emitter->duration = kHeartDurationSec;
    m_emitter->durationRange = kHeartDurationRangeSec;
    m_emitter->horizontalOffsetRange = kHeartOffsetRangePt;
    m_emitter->intervalTime = kHeartIntervalSec;
    // The factory has to be registered under the same identifier that cellForEmitterView asks for,
    // or there is no cell to launch.
    m_emitter->regisetCellWithName(
        [] { return std::make_shared<LQEmitterViewCell>(); }, kEmitterCellId);
    m_emitter->delegate = this;
    addSubview(m_emitter);
}

// Called back by the emitter when it wants a cell. The picture is set on every request, so it does
// not matter whether the cell is new or used before.
std::shared_ptr<LQEmitterViewCell> LQLiveFunctionView::cellForEmitterView(LQEmitterView &emitter)
{
    auto cell = emitter.cellForIdentifier(kEmitterCellId);
    if (cell)
        cell->imageView().setImage(ui::Image::named(QString::fromLatin1(kHeartPicture)));
    return cell;
}

void LQLiveFunctionView::setupToolBar()
{
    const qreal w = width();
    // The last argument is the chat type, 0 when pushing and 1 otherwise. It is fixed here for the
    // room of the moment; reloadChatInputView sets it again when that changes.
    m_chatInputView = std::make_shared<LQLiveChatInputView>(
        QRectF(w, height() - kToolBarHeight, w, kToolBarHeight), rooms().isPush() ? 0 : 1);
    const auto alive = m_guard.token();
    m_chatInputView->keyboardWillShowHandler = [this, alive](double keyboardHeight) {
        if (alive)
            keyboardWillShow(keyboardHeight);
    };
    m_chatInputView->keyboardWillHideHandler = [this, alive] {
        if (alive)
            keyboardWillHide();
    };
    // Still between frames: drawn from a cached picture.
    m_chatInputView->setShouldRasterize(true);
    addSubview(m_chatInputView);
}

void LQLiveFunctionView::setupChat()
{
    const qreal w = width();
    // The container ends kChatGap above the tool bar; vehicleFrame stacks the arrival banner on
    // top of it with the same heights, so change the two together.
    const QRectF chatFrame(
        w, height() - kToolBarHeight - kChatHeight - kChatGap, kChatWidthFraction * w, kChatHeight);
    m_chatContainer = std::make_shared<ui::View>(chatFrame);
    addSubview(m_chatContainer);
    // The chat takes the lines of the room the record names.
    const auto alive = m_guard.token();
    LQLiveChatNeighbours chat;
    // Looked up at each call, so the chat follows a change of room without being rebuilt.
    chat.currentRoomId = [] { return rooms().roomInfoModel()->roomId; };
    // neighbours is read when the chat asks, not now, so it can be filled in after construction.
    // Until then the answer is false.
    chat.isComboSendShowing = [this, alive] {
        return alive && neighbours.isComboSendShowing && neighbours.isComboSendShowing();
    };
    m_chatTableView = std::make_shared<LQLiveChatTableView>(
        m_chatContainer->bounds(), ui::TableView::Style::Plain, std::move(chat));
    m_chatTableView->setClipsToBounds(true);
    m_chatTableView->onClickNickname = [this, alive](const QString &uid) {
        if (alive && !Check::isNull(uid) && nicknameClickHandler)
            nicknameClickHandler(uid);
    };
    m_chatContainer->addSubview(m_chatTableView);
    fadeEdges(*m_chatContainer, 0.05);
    // Redrawn only when a line arrives or the list moves.
    m_chatContainer->setShouldRasterize(true);

    m_chatInputHelper = std::make_unique<LQLiveChatInputHelper>(*m_chatInputView, m_controller);
    // The overlay owns the helper; the input view gets only a plain pointer to it.
    m_chatInputView->delegate = m_chatInputHelper.get();
    m_chatInputHelper->tableView = m_chatTableView;
    // Builds a new snapshot at each call, so the helper sees the room and live state of that
    // moment rather than those at construction.
    m_chatInputHelper->roomInfo = [] {
        const auto record = rooms().roomInfoModel();
        return LQLiveChatRoomInfo { .roomId = record->roomId,
            .name = record->nickName,
            .face = record->face,
            .isPush = rooms().isPush(),
            .isLiving = rooms().isLiving(),
            .liveType = int(LQLiveHelper::getInstance().type) };
    };
}

void LQLiveFunctionView::setupHeader()
{
    const qreal w = width();
    m_liveHeaderView = std::make_shared<LQLiveHeaderView>(QRectF(w, 0, w, kHeaderHeight));
    const auto alive = m_guard.token();
    const auto tapped = [this, alive](const QString &uid) {
        if (alive && !Check::isNull(uid) && nicknameClickHandler)
            nicknameClickHandler(uid);
    };
    // The head is the anchor's: the room's owner, whose uid the room id is
    // only for a room named after its anchor.
    m_liveHeaderView->userInfoClick = [tapped] {
        const auto record = rooms().roomInfoModel();
        tapped(record->owner.isEmpty() ? record->roomId : record->owner);
    };
    m_liveHeaderView->usersCollectionView().userClick
        = [tapped](const QString &uid, const QString &) { tapped(uid); };
    m_liveHeaderView->usersCollectionView().askForMoreUsers
        = [](int count) { LQSocketBarHelper::socketGetOnlineuser(count); };
    m_liveHeaderView->setShouldRasterize(true);
    // The strip and the broadcast bar fade in turn: drawn over the header's
    // picture, which then stays while they fade; the strip from a picture of its own.
    m_liveHeaderView->userCollectionBGView().setShouldRasterize(true);
    m_liveHeaderView->userCollectionBGView().setDrawnOverAncestorPictures(true);
    m_liveHeaderView->broacastView().setDrawnOverAncestorPictures(true);
    addSubview(m_liveHeaderView);
    placeBroadcastBar();
    // The users helper is shared by the whole client, so the newest overlay's list takes the place
    // of the one set before.
    LQRoomUsersManager::defaultHelper().setCollectionView(
        m_liveHeaderView->usersCollectionViewPtr());
    // Captures nothing of the overlay, since the shared helper can keep this function longer than
    // the overlay lives.
    LQRoomUsersManager::defaultHelper().setGuardUidSource(
        [] { return rooms().roomInfoModel()->guard; });
}

// The header's broadcast bar outside review mode; the review state may come
// after the overlay is built, and the bar follows it.
void LQLiveFunctionView::placeBroadcastBar()
{
    const bool review
        = LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
              .toBool();
    // Each branch also tests whether the bar exists, so calling this again in an unchanged state
    // does nothing. The message view is detached before the broadcast object that provides it is
    // released.
    if (review && m_slideBroadcast) {
        m_slideBroadcast->messageView()->removeFromSuperview();
        m_slideBroadcast.reset();
    } else if (!review && !m_slideBroadcast) {
        m_slideBroadcast = std::make_unique<LQVevOzevSlidableBroadcast>();
        m_slideBroadcast->slidableBroadcastPasteToView(m_liveHeaderView->broacastView(),
            QRectF(0, 0, m_liveHeaderView->width(), kBroadcastBarHeight),
            LQVevOzevSlidableBroadcast::LiveRoom);
        m_slideBroadcast->setBackgroundColor(Qt::transparent);
        // It scrolls every frame: drawn over the header's picture, which then stays.
        m_slideBroadcast->messageView()->setDrawnOverAncestorPictures(true);
    }
}

QRectF LQLiveFunctionView::bulletsRestFrame() const
{
    // In the superview's coordinates, hence x = 0 and not width() as for the controls on the right
    // page.
    return { 0, height() - kChatHeight - kBulletsBandGap, width(), kBulletsBandHeight };
}

QRectF LQLiveFunctionView::vehicleFrame() const
{
    // The second kChatGap is the space between the banner's bottom and the chat container's top,
    // which itself lies one gap above the tool bar.
    return { width(), height() - kToolBarHeight - kChatHeight - 2 * kChatGap - kVehicleHeight,
        width(), kVehicleHeight };
}

void LQLiveFunctionView::keyboardWillShow(double keyboardHeight)
{
    setY(-keyboardHeight);
    // The bullets are a sibling of the overlay, not a child, so moving the overlay does not take
    // them along.
    m_bulletsView->setY(m_bulletsView->y() - keyboardHeight);
}

void LQLiveFunctionView::keyboardWillHide()
{
    setY(0);
    // Goes back to the computed rest place instead of adding the keyboard's height, so no shift is
    // left over.
    m_bulletsView->setY(bulletsRestFrame().y());
}

void LQLiveFunctionView::registerNotification()
{
    // Dropping the old observers first lets this run more than once without handling a
    // notification twice.
    m_observer.removeAll();
    for (const int cid : kRoomFrames) {
        // The frame number is captured by value because the body carries no kind of its own here;
        // receiveFrame chooses the handler by it. An object of another type gives an empty
        // pointer, which receiveFrame drops.
        m_observer.observe(QString::number(cid), [this, cid](const LQNotification &note) {
            receiveFrame(cid, note.object.value<LQSocketMessagePtr>());
        });
    }
    m_observer.observe(QStringLiteral("notificationSendGiftByMyself"),
        [this](const LQNotification &note) { recieveMyGiftNotification(note.object.toMap()); });
    m_observer.observe(QStringLiteral("notificationShowBulletsView"),
        [this](const LQNotification &note) { recieveBullet(note.object); });
    m_observer.observe(QStringLiteral("HideLiveUserListBroadcast"),
        [this](const LQNotification &note) { hideBroadcastViewAndUserList(note.object.toBool()); });
    m_observer.observe(LQVevOzevSlidableBroadcast::kWholeGiftNotification,
        [this](const LQNotification &note) { recieveGlobalGiftNotification(note.object.toMap()); });
    m_observer.observe(QStringLiteral("AppStoreReviewStatusUpdate"),
        [this](const LQNotification &) { placeBroadcastBar(); });
    // The state may have changed while the overlay stood unobserved between rooms.
    placeBroadcastBar();
}

void LQLiveFunctionView::reloadChatInputView()
{
    // The tool bar is built once and kept across rooms, so both types are read again here.
    m_chatInputView->setLiveType(int(LQLiveHelper::getInstance().type));
    m_chatInputView->setChatType(rooms().isPush() ? 0 : 1);
}

void LQLiveFunctionView::updateFunctionView()
{
    const auto record = rooms().roomInfoModel();
    m_liveHeaderView->setRoomInfoModel(record);
    // No follow button and no guide when pushing, or when the record already says the room is
    // liked.
    if (rooms().isPush() || isTrue(record->liked))
        return;
    m_liveHeaderView->setLikeBtnWidth(LQLiveHeaderView::kLikeBtnShownWidth);
    const auto alive = m_guard.token();
    // The button shows at once and the guide follows after a delay. focusNoticeView makes its own
    // checks when the time comes, as the overlay may have lost its superview by then.
    m_guideDelay = platform::RunLoop::main().after(kGuideDelayMs, [this, alive] {
        if (alive)
            focusNoticeView();
    });
    m_liveHeaderView->likeBtnBlock = [this, alive] {
        if (alive)
            sendFollow({});
    };
}

// Shared by the header's button, which passes no callback, and the guide, which passes one to
// close itself. The callback runs only after a successful reply and only while the overlay lives.
void LQLiveFunctionView::sendFollow(std::function<void()> followed)
{
    const auto alive = m_guard.token();
    LQVevOzevChatHttpHelper::likeRoomWithRoomId(
        rooms().roomInfoModel()->roomId,
        [this, alive, followed] {
            if (!alive)
                return;
            m_liveHeaderView->dismissLikeBtn();
            // isTrue reads this mark, so a later updateFunctionView with this record does not
            // bring the button and the guide back.
            rooms().roomInfoModel()->liked = QStringLiteral("1");
            if (followed)
                followed();
        },
        [](const QString &msg, int) { LQDialogView::showDialog(msg); });
}

void LQLiveFunctionView::focusNoticeView()
{
    // Needs a superview to hold the guide, and shows one guide at a time.
    if (m_noticeView || !superview())
        return;
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    if (LQUserDefaultsStore::readUserDefaultsWithKey(kFocusGuideKey).toBool() || !me
        || !isTrue(me->isnew))
        return;
    // Stored before the guide is built: whatever the user does with it, it does not come up again
    // while the key is kept.
    LQUserDefaultsStore::addUserDefaultsWithKey(kFocusGuideKey, true);
    m_liveHeaderView->layoutIfNeeded(); // the follow button has its width
    ui::Button &followBtn = m_liveHeaderView->likeBtn();
    // The guide is laid from the superview's origin, so the superview's coordinates serve as the
    // guide's own and the copy lands exactly over the real button.
    const QRectF r = followBtn.convertRectTo(followBtn.bounds(), superview());
    auto guide = std::make_shared<ui::Control>(ui::Screen::main().bounds());
    // 255 * 0.7 = 178.5, cut to an alpha of 178.
    guide->setBackgroundColor(QColor(0, 0, 0, int(255 * kGuideDim)));
    // A sibling above the overlay, so it covers the controls and does not scroll with them.
    superview()->insertSubviewAbove(guide, this);
    m_noticeView = guide;

    // The real button lies beneath the dimming control and cannot be tapped there. This copy takes
    // its place, with its look, and follows the room when tapped; a tap elsewhere only closes the
    // guide.
    auto copy = std::make_shared<ui::Button>(r);
    copy->setBackgroundColor(followBtn.backgroundColor());
    copy->setCornerRadius(followBtn.cornerRadius());
    if (followBtn.titleLabel())
        copy->titleLabel()->setFont(followBtn.titleLabel()->font());
    copy->setTitle(kGuideTitle);
    copy->setTitleColor(Qt::white);
    const auto alive = m_guard.token();
    copy->addTarget(ui::Control::TouchUpInside, [this, alive](ui::Control &) {
        if (alive)
            likeThisRoom();
    });
    guide->addSubview(copy);
    // Starts 10 pt inside the button's bottom right corner, so the picture overlaps the button
    // slightly and hangs down to its right.
    auto picture = std::make_shared<ui::ImageView>(QRectF(r.right() - kGuidePictureInset,
        r.bottom() - kGuidePictureInset, kGuidePictureSide, kGuidePictureSide));
    picture->setImage(ui::Image::named(QString::fromLatin1(kGuidePicture)));
    picture->setContentMode(ui::ContentMode::Center);
    guide->addSubview(picture);
    guide->addTarget(ui::Control::TouchUpInside, [this, alive](ui::Control &) {
        if (alive)
            hideNoticeView();
    });
    // The weak pointer keeps the timer from holding the guide alive and lets it do nothing if
    // hideNoticeView has released the guide before.
    const std::weak_ptr<ui::View> weakGuide = m_noticeView;
    // Time running out just hides the guide; detaching and releasing it is left to hideNoticeView.
    m_guideHide = platform::RunLoop::main().after(kGuideHideMs, [weakGuide] {
        if (const auto view = weakGuide.lock())
            view->setHidden(true);
    });
}

void LQLiveFunctionView::hideNoticeView()
{
    if (!m_noticeView)
        return;
    m_noticeView->setHidden(true);
    m_noticeView->removeFromSuperview();
    m_noticeView.reset();
}

void LQLiveFunctionView::likeThisRoom()
{
    // Capturing this without a token is enough here, because sendFollow tests its own token before
    // it runs the callback.
    sendFollow([this] { hideNoticeView(); });
}

// A touch that reaches the overlay itself closes the keyboard, sends a like unless the user is
// pushing, and tells the neighbours. The base class gets it last, so that paging goes on working.
void LQLiveFunctionView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    ui::TextInput::endEditing(*this, true);
    if (!rooms().isPush())
        LQSocketBarHelper::socketSendLike();
    if (neighbours.touched)
        neighbours.touched();
    ui::ScrollView::touchesBegan(touches, event);
}

void LQLiveFunctionView::addTipWithMessage(const QString &message, const QString &from)
{
    m_chatTableView->addPusherTipWithMessage(message, from);
}

void LQLiveFunctionView::shareWithType(int type)
{
    m_chatInputHelper->shareWithType(type);
}

// Empties the overlay for a change of room but keeps its views for use again. With the observers
// gone no frame is heard until registerNotification runs, and the bullets stay detached until
// recieveBullet inserts them again.
void LQLiveFunctionView::clearAllData()
{
    m_liveHeaderView->clearAllData();
    m_chatTableView->clearTableView();
    LQRoomUsersManager::clearAllData();
    m_liveHeaderView->usersCollectionView().setGuardUid({});
    m_bulletsView->removeFromSuperview();
    m_observer.removeAll();
    m_chatInputView->chatTextView().textView().setText({});
    m_emitter->cleanEmitterView();
    removeMotorsView();
}

// The first copy that is not empty is kept and returned from then on.
const LQModelDict &LQLiveFunctionView::giftDict()
{
    // The configuration may load after the overlay first looked: an empty
    // copy is read again, so received gifts are found once it is in.
    if (m_giftDict.isEmpty())
        m_giftDict = LQCacheDataShare::shareStore()->giftModelDict();
    return m_giftDict;
}

void LQLiveFunctionView::receiveFrame(
    int cid, const std::shared_ptr<const LQSocketMessageModel> &frame)
{
    // extend1 names the room a frame is for. One that arrives late from a room already left ends
    // here, so the handlers need not check that again.
    if (!frame || !rooms().isCurrentRoom(frame->extend1))
        return;
    const QVariantMap body = frame->getJsonDict();
    switch (cid) {
    case 10036:
        recieveGiftNotification(body);
        break;
    case 11003:
        recieveLikeNotification(body);
        break;
    case 10023:
        recieveGiftChangeNotification(body);
        break;
    case 10044:
        recieveMotorsComeInNotification(body);
        break;
    default:
        break;
    }
}

void LQLiveFunctionView::launchHearts(int count)
{
    // Two limits work together: with an empty emitter a count of 500 launches 20 hearts, a second
    // such frame can fill it to 40, and further ones launch none until some are gone. A zero or
    // negative count launches nothing.
    count = std::min(count, kHeartsPerFrame);
    for (int i = 0; i < count && m_emitter->launchedCount() < kHeartsInEmitter; ++i)
        m_emitter->emitterLaunchCellForced(false);
}

void LQLiveFunctionView::recieveBullet(const QVariant &object)
{
    // The type has to match exactly; a plain text is dropped, not converted.
    if (object.metaType() != QMetaType::fromType<ui::AttributedString>()) {
        LQLog(QStringLiteral("弹幕不是富文本，丢弃"));
        return;
    }
    // Inserted on first use, and again after clearAllData took it out. Below the overlay, so that
    // bullets pass behind the controls.
    if (!m_bulletsView->superview() && superview())
        superview()->insertSubviewBelow(m_bulletsView, this);
    m_bulletsView->launchBulletWithAttrString(object.value<ui::AttributedString>());
}

void LQLiveFunctionView::recieveGiftNotification(const QVariantMap &body)
{
    if (body.isEmpty()) {
        LQLog(QStringLiteral("---> 连送礼物失败，jsonDict 数据为空"));
        return;
    }
    // Without this check the user's own gift would be shown twice, once from the room's frame and
    // once from the local notification.
    if (body.value("fromuser").toMap().value("uid").toString() == myUid())
        return; // the user's own gifts come through "notificationSendGiftByMyself"
    if (body.value("touser").toMap().value("uid").toString() != rooms().roomInfoModel()->roomId)
        return;
    // Before the lookup, so a gift the configuration does not know still sends up its heart.
    launchHearts(1);
    const auto gift = giftDict().value(body.value("gid").toString());
    if (!gift)
        return;
    const QString currency = giftField(*gift, "currency");
    // Currency 2 flashes the price on the header's coin button, and only if there is a price;
    // currency 3 is handed with the whole body to the neighbour that draws gifts.
    if (currency == QLatin1String("2") && giftField(*gift, "giveprice").toInt() > 0)
        showCoinGiftAnimationWithGiftModel(*gift);
    else if (currency == QLatin1String("3") && neighbours.showGift)
        neighbours.showGift(body);
}

void LQLiveFunctionView::recieveMyGiftNotification(const QVariantMap &object)
{
    const QString gid = object.value("gid").toString();
    const int count = object.value("count").toInt();
    if (gid.isEmpty() || count == 0)
        return;
    const auto gift = LQCacheDataShare::shareStore()->giftModelDict().value(gid);
    // An unknown gift counts as currency 0 and ends in the log line below. That is also why the
    // branch for 2 can dereference gift without a test.
    const int currency = gift ? giftField(*gift, "currency").toInt() : 0;
    if (currency == 2)
        showCoinGiftAnimationWithGiftModel(*gift);
    else if (currency == 3) {
        if (neighbours.showOwnGift)
            neighbours.showOwnGift(gid, count);
    } else
        LQLog(QStringLiteral("===送礼错误，未知货币"));
    // One heart for the whole notification, whatever the count.
    launchHearts(1);
}

void LQLiveFunctionView::recieveLikeNotification(const QVariantMap &body)
{
    // A missing or unreadable num is 0 and launches nothing; launchHearts caps the upper end.
    launchHearts(std::max(0, body.value("num").toInt()));
}

void LQLiveFunctionView::recieveGiftChangeNotification(const QVariantMap &body)
{
    // Only a body with "act" touches the activity; without the key what is on show stays.
    if (body.contains("act") && neighbours.updateActivity)
        neighbours.updateActivity(body.value("act").toMap());
}

// A newer arrival replaces the banner on show at once (no slide-out).
void LQLiveFunctionView::recieveMotorsComeInNotification(const QVariantMap &body)
{
    removeMotorsView();
    m_motorsView = std::make_shared<LQMotorsView>(vehicleFrame());
    addSubview(m_motorsView);
    const auto alive = m_guard.token();
    // Only detaches the banner. m_motorsView still holds it, so it is not destroyed inside its own
    // callback; the next arrival or removeMotorsView releases it. As the banner comes in as the
    // argument, no token is needed.
    m_motorsView->animationDidEnd = [](LQMotorsView &banner) { banner.removeFromSuperview(); };
    m_motorsView->tapContentHandler = [this, alive](const QString &uid) {
        if (alive && !Check::isNull(uid) && nicknameClickHandler)
            nicknameClickHandler(uid);
    };
    const QVariant uid = body.value("user").toMap().value("uid");
    m_motorsView->setupMotorsViewWithTipDict(body.value("tips").toMap(),
        uid.isNull() ? QString() : uid.toString(),
        body.value("vehicle").toMap().value("resource").toString());
    // Last, once the handlers, the text and the vehicle's resource are in place.
    m_motorsView->startEnterAnimation();
}

void LQLiveFunctionView::removeMotorsView()
{
    if (!m_motorsView)
        return;
    // Stopped before it is detached and released, so no animation goes on for a banner that is no
    // longer on show.
    m_motorsView->stopAnimation();
    m_motorsView->removeFromSuperview();
    m_motorsView.reset();
}

void LQLiveFunctionView::showCoinGiftAnimationWithGiftModel(const LQBaseModel &gift)
{
    // One flash at a time: a gift that comes while the price is still showing or fading gets no
    // flash of its own, and the price on show does not change.
    if (m_isBondsAddShow)
        return;
    m_isBondsAddShow = true;
    ui::Button &coin = m_liveHeaderView->goldAddBtn();
    // The last flash left the button moved up by kCoinRisePt; its completion resets only the alpha
    // and hides it. The rise is undone here, before the button is seen again.
    coin.setTransform(QTransform());
    coin.setAlpha(1.0);
    coin.setTitle(giftField(gift, "giveprice"));
    coin.setHidden(false);
    // Shown for a second, then it rises and fades for another.
    const auto header = m_liveHeaderView;
    // The captured header keeps the button alive through the delay and the fade. The token is
    // needed only for m_isBondsAddShow, which belongs to the overlay.
    const auto alive = m_guard.token();
    m_coinFlash
        = platform::RunLoop::main().after(qint64(kCoinFlashStepSec * 1000), [this, header, alive] {
              ui::ViewAnimation::animate(
                  kCoinFlashStepSec,
                  [header] {
                      header->goldAddBtn().setTransform(QTransform::fromTranslate(0, -kCoinRisePt));
                      header->goldAddBtn().setAlpha(0);
                  },
                  [this, header, alive](bool) {
                      // Hidden before the alpha returns to 1, so the button does not flash up
                      // again at the end.
                      header->goldAddBtn().setHidden(true);
                      header->goldAddBtn().setAlpha(1.0);
                      if (alive)
                          m_isBondsAddShow = false;
                  });
          });
}

void LQLiveFunctionView::hideBroadcastViewAndUserList(bool hide)
{
    const auto header = m_liveHeaderView;
    // Works on the alpha and not the hidden flag, so that both directions can fade. The header is
    // captured itself, which leaves the animation independent of the overlay's life.
    ui::ViewAnimation::animate(kFadeSec, [header, hide] {
        header->usersCollectionView().setAlpha(hide ? 0 : 1);
        header->broacastView().setAlpha(hide ? 0 : 1);
    });
}

void LQLiveFunctionView::recieveGlobalGiftNotification(const QVariantMap &broadcast)
{
    // The id is turned into text first, since it is compared with the record's text id and a reply
    // may send it as a number.
    const QString roomId
        = Conversions::stringWithObject(broadcast.value("info").toMap().value("roomId"));
    // The room the user is in shows its own gifts already.
    if (roomId.isEmpty() || roomId == rooms().roomInfoModel()->roomId)
        return;
    if (neighbours.showGlobalGift)
        neighbours.showGlobalGift(broadcast);
}

void LQLiveFunctionView::initManageBtn()
{
    if (m_manageBtn)
        return;
    const qreal w = width();
    const qreal h = height();
    // Centred on the left page, not among the controls: with a width of 375 it starts at x =
    // 137.5, and the user sees it after swiping the controls away.
    m_manageBtn = std::make_shared<ui::Button>(QRectF(
        w / 2 - kForceStopSide / 2, h / 2 - kForceStopSide / 2, kForceStopSide, kForceStopSide));
    m_manageBtn->setTitle(kForceStopTitle);
    m_manageBtn->setTitleColor(Qt::red);
    m_manageBtn->titleLabel()->setFont(ui::Font::system(kForceStopFontPt));
    const auto alive = m_guard.token();
    m_manageBtn->addTarget(ui::Control::TouchUpInside, [this, alive](ui::Control &) {
        if (alive)
            getOff();
    });
    addSubview(m_manageBtn);
}

void LQLiveFunctionView::getOff()
{
    const auto record = rooms().roomInfoModel();
    // Copied now, so that the room ended is the one named in the question, even if the record
    // changes while the alert is open.
    const QString roomId = record->roomId;
    // Name and id go into one arg call, which fills both places in a single pass; a "%2" within a
    // nickname is then not taken for a place to fill.
    LQAlertView::showAlertWithTitle({},
        QStringLiteral("确定要将 %1 (%2) 下播吗?")
            .arg(ui::UserText::name(record->nickName), roomId),
        QStringLiteral("取消"), QStringLiteral("确定"), [roomId](int index) {
            // Index 1 is the confirming button; any other answer leaves the room running.
            if (index != 1)
                return;
            LQLiveHttpHelper::kickPlayerWithRoomId(
                roomId, [] { LQDialogView::showDialog(QStringLiteral("已经下播")); },
                [](const QString &msg, int, const QVariantMap &) {
                    LQDialogView::showDialog(msg);
                });
        });
}

void LQLiveFunctionView::onClickActivityBtn(int code, const QString &url)
{
    // Opens a page only for code 1 with an address, and only while the controller that shows the
    // overlay still exists.
    if (code == 1 && !Check::isNull(url) && !m_controller.expired() && neighbours.openActivity)
        neighbours.openActivity(url);
}
