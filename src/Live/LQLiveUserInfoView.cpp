/*
 * Carries one reusable card through showing after showing: a new showing drops the last person's
 * data, slides the card in, asks for the record and sets the buttons by role, and the reply then
 * fills the fields. Taps other than the role button's first pass through startAction, where the
 * owner's btnClick hears of them, and the actions then work from m_roomUserInfoModel, which is
 * null until the reply arrives. Callbacks that touch the card check a guard token, since the card
 * may be gone by then. Requests, commands and other screens are reached through Services, whose
 * functions may be unset.
 */
#include "LQLiveUserInfoView.h"

#include "Button.h"
#include "Font.h"
#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQNameLevelView.h"
#include "LQRoomUserInfoModel.h"
#include "LQUserDefaultsStore.h"
#include "LQUserHeaderView.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kPanelSidePt = 28;
constexpr qreal kPanelTopPt = 120;
constexpr qreal kPanelHeightPt = 320;
constexpr qreal kHeadSidePt = 80;
constexpr qreal kNameFontPt = 17;
// Measured from the panel's top edge, not the card's, as are the other positions inside the panel.
constexpr qreal kStatsTopPt = 150;
constexpr qreal kActionsHeightPt = 64;
constexpr qreal kDimmedAlpha = 0.2;
const QColor kDim(0, 0, 0, 60);
// Dark, so the white name and the white follow mark read on it.
const QColor kPanelColor(0x26, 0x26, 0x2E, 240);
const QColor kValueColor(Qt::white);
const QColor kCaptionColor(0xAA, 0xAA, 0xB4);
const QColor kActionColor(Qt::white);

QString myUid()
{
    // Gives an empty string while no user details are cached.
    const auto info = LQCacheDataShare::shareStore()->userDetailInfo();
    return info ? info->uid : QString();
}

bool reviewMode()
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
        .toBool();
}

bool truth(const QString &text)
{
    return lqTruthValue(text);
}

std::shared_ptr<ui::Button> textButton(const QString &title, const QColor &color, qreal fontPt)
{
    auto button = ui::Button::create();
    button->setTitle(title);
    button->setTitleColor(color);
    button->titleLabel()->setFont(ui::Font::system(fontPt));
    return button;
}
} // namespace

LQLiveUserInfoView::LQLiveUserInfoView(const QRectF &frame)
    : ui::View(frame)
    , m_panel(std::make_shared<ui::View>())
    , m_headerLevelView(std::make_shared<LQUserHeaderView>())
    , m_nameLevelView(std::make_shared<LQNameLevelView>())
    , m_fansLabel(std::make_shared<ui::Label>())
    , m_likeLabel(std::make_shared<ui::Label>())
    , m_popLabel(std::make_shared<ui::Label>())
    , m_richLabel(std::make_shared<ui::Label>())
    , m_likeBtn(textButton(QString(), kActionColor, 13))
    , m_chatBtn(textButton(QStringLiteral("私聊"), kActionColor, 13))
    , m_reportBtn(textButton(QStringLiteral("举报"), kCaptionColor, 14))
    , m_controlBtn(textButton(QStringLiteral("管理"), kCaptionColor, 14))
    , m_zoneBtn(ui::Button::create())
    , m_closeBtn(textButton(QStringLiteral("✕"), kCaptionColor, 18))
    , m_backgroundBtn(ui::Button::create())
{
    buildCard();
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_nameLevelView->setFontsize(kNameFontPt);
    // Parked one full height above its place and hidden, the same state a dismissal leaves, so the
    // first showing slides down from the top. With a frame 800 high, y becomes -800.
    setY(-height());
    setHidden(true);
}

void LQLiveUserInfoView::buildCard()
{
    m_backgroundBtn->setBackgroundColor(kDim);
    // The dimming button fills the whole card and goes in before the panel, so it lies beneath it
    // and catches the taps that fall outside.
    addSubview(m_backgroundBtn);
    m_panel->setBackgroundColor(kPanelColor);
    m_panel->setCornerRadius(12);
    addSubview(m_panel);
    // The head takes no touches itself: the zone button, added after it, gets the same frame in
    // layoutSubviews and handles the tap.
    m_headerLevelView->setUserInteractionEnabled(false);
    for (const auto &part : std::initializer_list<ui::View::Ptr> { m_headerLevelView, m_zoneBtn,
             m_nameLevelView, m_reportBtn, m_controlBtn, m_closeBtn, m_likeBtn, m_chatBtn })
        m_panel->addSubview(part);
    // Caption i belongs to value i, so this order has to match the label list below and the values
    // array in layoutSubviews. Changing one alone would put a number under the wrong caption.
    const QString captions[] = { QStringLiteral("粉丝"), QStringLiteral("关注"),
        QStringLiteral("魅力"), QStringLiteral("财富") };
    for (const auto &value : { m_fansLabel, m_likeLabel, m_popLabel, m_richLabel }) {
        value->setFont(ui::Font::system(16, ui::Font::Weight::Medium));
        value->setTextColor(kValueColor);
        value->setTextAlignment(Qt::AlignCenter);
        m_panel->addSubview(value);
    }
    for (const QString &text : captions) {
        auto caption = std::make_shared<ui::Label>();
        caption->setText(text);
        caption->setFont(ui::Font::system(12));
        caption->setTextColor(kCaptionColor);
        caption->setTextAlignment(Qt::AlignCenter);
        m_panel->addSubview(caption);
        m_captions.push_back(caption);
    }
    m_chatBtn->setImage(ui::Image::named(QStringLiteral("live_chat_icon_message")));
    // These are the same insets as the follow button's in its unfollowed look, which keeps the
    // icons and titles of the two neighbours in line.
    m_chatBtn->setTitleEdgeInsets({ 25, -25, 0, 0 });
    m_chatBtn->setImageEdgeInsets({ -15, 25, 0, 0 });
    setLikeLook(false);

    const auto on = [](const std::shared_ptr<ui::Button> &button, std::function<void()> action) {
        button->addTarget(
            ui::Control::TouchUpInside, [action = std::move(action)](ui::Control &) { action(); });
    };
    on(m_reportBtn, [this] { reportClick(); });
    on(m_chatBtn, [this] { chatClick(); });
    on(m_likeBtn, [this] { likeClick(); });
    on(m_zoneBtn, [this] { zoneClick(); });
    for (const auto &close : { m_closeBtn, m_backgroundBtn })
        on(close, [this] {
            // False means that btnClick destroyed the card, so no member may be touched after it.
            if (startAction(Close))
                dismissViewWithAnimated(true);
        });
    // The action is looked up at the moment of the tap. The target is therefore added once, and
    // setButtonsByRole only swaps m_roleAction.
    on(m_controlBtn, [this] {
        if (m_roleAction)
            m_roleAction();
    });
}

// The order of the tests decides when several hold. With me "7" and isPush true, card "7" gives
// Self and card "8" gives Broadcaster; liveControl counts only for someone who is not
// broadcasting.
LQLiveUserInfoView::Role LQLiveUserInfoView::roleFor(
    const QString &shownUid, const QString &me, const Room &room)
{
    if (shownUid == me)
        return Role::Self;
    if (room.isPush)
        return Role::Broadcaster;
    if (room.liveControl)
        return Role::Controller;
    return Role::Viewer;
}

void LQLiveUserInfoView::showUserInfoViewWithUid(const QString &uid)
{
    setHidden(false);
    // The previous person's record must not answer for this one: the actions
    // that need a record wait for this person's reply.
    m_shownUid = uid;
    m_roomUserInfoModel.reset();
    // Each showing takes a new number, and its request keeps the number it was made under. If
    // person A is shown as 1 and B as 2 before A's reply comes, that reply finds 1 against 2 and
    // is dropped, and so is a late error message.
    const quint64 showing = ++m_showing;
    clearCard();
    ui::ViewAnimation::animate(kSlideSec, [this] { setY(0); });
    const Room room = m_services.currentRoom ? m_services.currentRoom() : Room {};
    // Without a uid, a room or a fetcher no request is made: the card still slides in, but its
    // fields stay blank and the actions that need a record do nothing.
    if (!uid.isEmpty() && !room.roomId.isEmpty() && m_services.fetchUser) {
        const auto alive = m_guard.token();
        m_services.fetchUser(
            uid, room.roomId,
            [this, alive, showing, uid](const QVariantMap &reply) {
                if (alive && showing == m_showing)
                    showReply(reply, uid);
            },
            [alive, showing, this](const QString &message) {
                if (alive && showing == m_showing)
                    LQDialogView::showDialog(message);
            });
    }
    setButtonsByRole();
}

void LQLiveUserInfoView::clearCard()
{
    m_headerLevelView->resetHeaderView();
    for (const auto &label : { m_fansLabel, m_likeLabel, m_popLabel, m_richLabel })
        label->setText(QString());
    m_nameLevelView->setDataWithName(
        QString(), QStringLiteral("0"), QStringLiteral("0"), Qt::white);
}

void LQLiveUserInfoView::setButtonsByRole()
{
    const Room room = m_services.currentRoom ? m_services.currentRoom() : Room {};
    const Role role = roleFor(m_shownUid, myUid(), room);
    // Cleared before the role is looked at, so a role without a button cannot keep the action set
    // for the previous person.
    m_roleAction = nullptr;
    m_reportBtn->setHidden(role == Role::Self);
    m_controlBtn->setHidden(true);
    switch (role) {
    case Role::Self:
        // The dimming outlasts this showing: setButtonsByRole does not lift it for the next
        // person, showReply does once that person's record has arrived.
        for (const auto &button : { m_chatBtn, m_likeBtn }) {
            button->setUserInteractionEnabled(false);
            button->setAlpha(kDimmedAlpha);
        }
        // Leaving here also skips the review-mode step below, so the user's own card gets no block
        // button.
        return;
    case Role::Broadcaster:
        m_controlBtn->setTitle(QStringLiteral("管理"));
        m_controlBtn->setHidden(false);
        m_roleAction = [this] { manageBtnClick(); };
        break;
    case Role::Controller:
        m_controlBtn->setTitle(QStringLiteral("禁言"));
        // A room's id is also its host's uid, as likeClick assumes too. In room "500" a controller
        // therefore sees no gag button on card "500", but does on card "501".
        m_controlBtn->setHidden(m_shownUid == room.roomId);
        m_roleAction = [this] { gagClick(); };
        break;
    case Role::Viewer:
    case Role::None:
        break;
    }
    // Runs after the switch so that it overrides the title, visibility and action chosen for the
    // role. The action is manageBtnClick, which checks the mode again and takes its blocking path.
    if (reviewMode()) {
        m_controlBtn->setTitle(QStringLiteral("拉黑"));
        m_controlBtn->setHidden(false);
        m_roleAction = [this] { manageBtnClick(); };
    }
}

void LQLiveUserInfoView::showReply(const QVariantMap &reply, const QString &uid)
{
    m_roomUserInfoModel = LQRoomUserInfoModel::fromReply(reply, uid);
    const LQRoomUserInfoModel &user = *m_roomUserInfoModel;
    m_headerLevelView->setHeaderImageWithHeaderUrl(
        user.face, ui::Image::named(QStringLiteral("icon_head_default")), user.level);
    setLikeLook(user.like == QLatin1String("1"));
    m_nameLevelView->setDataWithName(user.nickname, user.level, user.lev, Qt::white);
    m_fansLabel->setText(user.likeme);
    m_popLabel->setText(user.charm);
    m_likeLabel->setText(user.ilike);
    // Only an empty wealth is replaced by 0; the other three counts are shown just as the record
    // has them.
    m_richLabel->setText(user.rich.isEmpty() ? QStringLiteral("0") : user.rich);
    // Chat and follow are opened up here rather than when the card appears, because they need the
    // record. On the user's own card they stay dimmed.
    if (uid != myUid())
        for (const auto &button : { m_chatBtn, m_likeBtn }) {
            button->setUserInteractionEnabled(true);
            button->setAlpha(1.0);
        }
    setNeedsLayout();
}

void LQLiveUserInfoView::setLikeLook(bool liked)
{
    if (liked) {
        m_likeBtn->setTitle(QStringLiteral("已关注"));
        m_likeBtn->setImage(ui::Image::named(QStringLiteral("Live_already_liked")));
        // Only this inset differs from the other branch, 38 against 25, beside a title of three
        // characters instead of two.
        m_likeBtn->setImageEdgeInsets({ -15, 38, 0, 0 });
        m_likeBtn->setTitleEdgeInsets({ 25, -25, 0, 0 });
    } else {
        m_likeBtn->setTitle(QStringLiteral("关注"));
        m_likeBtn->setImage(ui::Image::named(QStringLiteral("Live_Like")));
        m_likeBtn->setTitleEdgeInsets({ 25, -25, 0, 0 });
        m_likeBtn->setImageEdgeInsets({ -15, 25, 0, 0 });
    }
}

void LQLiveUserInfoView::dismissViewWithAnimated(bool animated)
{
    if (!animated) {
        setY(-height());
        setHidden(true);
        return;
    }
    const auto alive = m_guard.token();
    ui::ViewAnimation::animate(
        kSlideSec, [this] { setY(-height()); },
        [this, alive](bool finished) {
            // Only a slide that ran to its end hides the card. One reported as unfinished leaves
            // the visibility alone, so a card that has been called back meanwhile is not hidden
            // under the user.
            if (alive && finished)
                setHidden(true);
        });
}

// Tells the owner of a tap and returns whether the card still exists afterwards. The token is
// taken before the call because btnClick may destroy the card, and only that local is read after
// it. Callers have to test the result before they touch a member.
bool LQLiveUserInfoView::startAction(Action action)
{
    if (btnClick) {
        const auto alive = m_guard.token();
        btnClick(action);
        return bool(alive);
    }
    return true;
}

void LQLiveUserInfoView::reportClick()
{
    // The order in this condition matters: the record is a member, so it may be read only once
    // startAction has returned true.
    if (!startAction(Report) || !m_roomUserInfoModel)
        return;
    if (m_services.openReport)
        m_services.openReport(m_roomUserInfoModel->uid, m_roomUserInfoModel->nickname);
}

void LQLiveUserInfoView::chatClick()
{
    if (!startAction(Chat))
        return;
    // The card leaves even when no record has arrived; only opening the chat depends on one.
    dismissViewWithAnimated(true);
    if (m_roomUserInfoModel && m_services.openChat)
        m_services.openChat(m_roomUserInfoModel->uid);
}

void LQLiveUserInfoView::likeClick()
{
    if (!startAction(Like) || !m_roomUserInfoModel || !m_services.likeRoom)
        return;
    // The callback shares this record, so the answer is written to the person who was tapped even
    // if the card has dropped the record by then.
    const auto user = m_roomUserInfoModel;
    // A tap asks for the opposite of the stored state: with like at "1" follow is false, and once
    // that succeeds "0" is stored, so the next tap follows again. Nothing changes before the
    // success callback, so a failed request needs no undoing.
    const bool follow = !truth(user->like);
    const auto alive = m_guard.token();
    m_services.likeRoom(
        user->uid, follow,
        [this, alive, user, follow] {
            if (!alive)
                return;
            user->like = follow ? QStringLiteral("1") : QStringLiteral("0");
            setLikeLook(follow);
            LQDialogView::showDialog(
                follow ? QStringLiteral("已关注") : QStringLiteral("已取消关注"));
            // The room is read again now because it may have changed while the request ran. The
            // room's own liked state is updated only if this person hosts the room now on show.
            const Room room = m_services.currentRoom ? m_services.currentRoom() : Room {};
            if (room.roomId == user->uid && m_services.setCurrentRoomLiked)
                m_services.setCurrentRoomLiked(follow);
        },
        [](const QString &message) { LQDialogView::showDialog(message); });
}

void LQLiveUserInfoView::zoneClick()
{
    if (!startAction(Zone) || !m_roomUserInfoModel)
        return;
    if (m_services.openZone)
        m_services.openZone(m_roomUserInfoModel->uid);
    dismissViewWithAnimated(true);
}

void LQLiveUserInfoView::send(int command, const QString &uid) const
{
    if (m_services.sendRoomCommand)
        m_services.sendRoomCommand(command, uid);
}

void LQLiveUserInfoView::manageBtnClick()
{
    dismissViewWithAnimated(true);
    if (reviewMode()) {
        // Blocking needs only the uid, not the record, so it works even before the reply has
        // arrived.
        if (m_shownUid.isEmpty())
            return;
        dismissViewWithAnimated(false);
        blockInReviewMode(m_shownUid);
        return;
    }
    if (!m_roomUserInfoModel)
        return;
    // Copied before the sheet opens, so the choice applies to the person and the states its rows
    // were built from, even if the card shows someone else by then.
    const QString uid = m_roomUserInfoModel->uid;
    const bool control = truth(m_roomUserInfoModel->liveControl);
    const bool gagged = truth(m_roomUserInfoModel->gag);
    const auto alive = m_guard.token();
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
        QVariantList { control ? QStringLiteral("取消直播场控") : QStringLiteral("设置为直播场控"),
            gagged ? QStringLiteral("已禁言") : QStringLiteral("禁言") },
        [this, alive, uid, control, gagged](int index, const QString &) {
            if (!alive)
                return;
            // The index follows the list above: 0 is the control row and 1 the gag row, and other
            // values send nothing. For a person who already has control, 0 sends CancelControl.
            if (index == 0)
                send(control ? CancelControl : SetControl, uid);
            else if (index == 1)
                // A gagged person's "已禁言" lifts the gag, as a controller's does.
                send(gagged ? CancelGag : Gag, uid);
        });
}

// The controller's sheet has the gag row alone, so index 0 means gag here, whereas in
// manageBtnClick it is the control row.
void LQLiveUserInfoView::gagClick()
{
    dismissViewWithAnimated(true);
    if (!m_roomUserInfoModel)
        return;
    const QString uid = m_roomUserInfoModel->uid;
    const bool gagged = truth(m_roomUserInfoModel->gag);
    const auto alive = m_guard.token();
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
        QVariantList { gagged ? QStringLiteral("已禁言") : QStringLiteral("禁言") },
        [this, alive, uid, gagged](int index, const QString &) {
            if (alive && index == 0)
                send(gagged ? CancelGag : Gag, uid);
        });
}

void LQLiveUserInfoView::blockInReviewMode(const QString &uid)
{
    const auto alive = m_guard.token();
    LQAlertView::showAlertWithTitle(QStringLiteral("是否不再看此人直播？"), QString(),
        QStringLiteral("确定"), QVariantList { QStringLiteral("取消") },
        [this, alive, uid](int index) {
            // Only index 0, the confirm button, goes on; other answers leave the block list and
            // the room as they are.
            if (!alive || index != 0)
                return;
            // Kept per signed-in user, so no block reaches the next user.
            auto *store = LQCacheDataShare::shareStore();
            // The insert has to come before the save: the save is given the signed-in user's uid,
            // not the blocked one, which is found only in this dictionary.
            store->blockedListDict().insert(uid, QString());
            LQUserDefaultsStore::saveBlockedUsersWithUid(myUid());
            // A broadcaster keeps broadcasting; a viewer leaves.
            const Room room = m_services.currentRoom ? m_services.currentRoom() : Room {};
            if (!room.isPush && m_services.quitPlay)
                m_services.quitPlay();
        });
}

void LQLiveUserInfoView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF b = bounds();
    m_backgroundBtn->setFrame(b);
    // On a card 375 wide the panel starts at x 28 and is 319 wide. The frames below are relative
    // to the panel.
    const QRectF panel(kPanelSidePt, kPanelTopPt, b.width() - 2 * kPanelSidePt, kPanelHeightPt);
    m_panel->setFrame(panel);
    const qreal w = panel.width();
    m_reportBtn->setFrame(QRectF(10, 8, 50, 30));
    m_controlBtn->setFrame(QRectF(w - 100, 8, 50, 30));
    m_closeBtn->setFrame(QRectF(w - 44, 8, 36, 30));
    m_headerLevelView->setFrame(QRectF((w - kHeadSidePt) / 2, 24, kHeadSidePt, kHeadSidePt));
    m_zoneBtn->setFrame(m_headerLevelView->frame());
    m_nameLevelView->setFrame(QRectF(16, 24 + kHeadSidePt + 10, w - 32, 24));
    const std::shared_ptr<ui::Label> values[]
        = { m_fansLabel, m_likeLabel, m_popLabel, m_richLabel };
    // Four equal columns: with w at 319 each is 79.75 wide. The values sit at 170 to 192 and their
    // captions at 194 to 212, both clear of the action row.
    const qreal column = w / 4;
    for (int i = 0; i < 4; ++i) {
        values[i]->setFrame(QRectF(i * column, kStatsTopPt + 20, column, 22));
        m_captions.at(size_t(i))->setFrame(QRectF(i * column, kStatsTopPt + 44, column, 18));
    }
    // Counted up from the bottom: 320 - 64 - 16 puts the row at 240 and leaves 16 free beneath it.
    const qreal actionsTop = panel.height() - kActionsHeightPt - 16;
    m_likeBtn->setFrame(QRectF(0, actionsTop, w / 2, kActionsHeightPt));
    m_chatBtn->setFrame(QRectF(w / 2, actionsTop, w / 2, kActionsHeightPt));
}
