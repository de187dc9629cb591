/*
 * Builds a two-page horizontal pager under two tab buttons and turns the friends chosen on the
 * second page into one invitation request. The choice arrives by notification and replaces
 * m_inviteUidArray; inviteBtnClick copies it, sends it, and on success passes each uid to
 * fileInvitation, which writes a chat record and then a conversation row. Tab taps and finished
 * swipes both end in selectTab, while the scroll offset alone moves the slide marker. The setup
 * steps depend on their order, because the pages and the invite button take their size from the
 * scroll view.
 */
#include "LQInviteFriendsViewController.h"

#include "Button.h"
#include "InviteFriendsTableView.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQSqlIdentifier.h"
#include "LQTimeHelper.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoYouDBOperate.h"
#include "LQYaoYouStyle.h"
#include "Log.h"
#include "MyFriendsTableView.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"

namespace
{
// The view starts under the navigation bar: the tabs at its top.
constexpr qreal kInviteTop = 0;
constexpr qreal kInviteTabHeight = 50;
constexpr qreal kInviteSlideHeight = 3;
// 0 + 50 - 3 = 47, so the marker's lower edge meets the pager's top at 50.
constexpr qreal kInviteSlideY = kInviteTop + kInviteTabHeight - kInviteSlideHeight;
constexpr qreal kInviteScrollY = kInviteTop + kInviteTabHeight;
constexpr qreal kInviteButtonHeight = 50;
const QColor kInviteDark { 0x21, 0x22, 0x23 };
} // namespace

LQInviteFriendsViewController::LQInviteFriendsViewController() = default;

LQInviteFriendsViewController::~LQInviteFriendsViewController()
{
    // Ended first, so a reply that comes later finds its token dead and leaves the members alone.
    m_guard.end();
    // The scroll view is shared and may outlive this object, which it knows only as a delegate
    // pointer. It is null when the view was never loaded.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void LQInviteFriendsViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("邀请入房"));
    enableNavigationBackWithPopFunction(BackPop, true);
    initTabView();
    initScrollView();
    initTableView();
    initNoti();
    initInviteBtn();
}

void LQInviteFriendsViewController::initTabView()
{
    const qreal width = ui::Screen::main().bounds().width();
    m_inviteFriendsBtn
        = std::make_shared<ui::Button>(QRectF(0, kInviteTop, width / 2, kInviteTabHeight));
    m_inviteFriendsBtn->setTitle(QStringLiteral("邀请好友"));
    m_myFriendsBtn
        = std::make_shared<ui::Button>(QRectF(width / 2, kInviteTop, width / 2, kInviteTabHeight));
    m_myFriendsBtn->setTitle(QStringLiteral("我的耀友"));
    for (const auto &[button, page] :
        { std::pair { m_inviteFriendsBtn, 0 }, std::pair { m_myFriendsBtn, 1 } }) {
        button->setBackgroundColor(Qt::white);
        // The current tab is the disabled one (see selectTab), so the disabled colour is the
        // highlight and gray marks the tab that can be tapped.
        button->setTitleColor(kInviteDark, ui::Control::Disabled);
        button->setTitleColor(Qt::gray);
        // The page number is copied into the handler, which runs long after this loop has ended.
        button->addTarget(
            ui::Control::TouchUpInside, [this, tab = page](ui::Control &) { tabBtnClick(tab); });
        view()->addSubview(button);
    }
    m_slideView
        = std::make_shared<ui::View>(QRectF(0, kInviteSlideY, width / 2, kInviteSlideHeight));
    m_slideView->setBackgroundColor(kInviteDark);
    view()->addSubview(m_slideView);
    selectTab(0);
}

void LQInviteFriendsViewController::initScrollView()
{
    const QSizeF screen = view()->bounds().size();
    const qreal height = screen.height() - kInviteScrollY;
    m_scrollView
        = std::make_shared<ui::ScrollView>(QRectF(0, kInviteScrollY, screen.width(), height));
    // Two pages wide but only as high as the frame, so there is nothing to scroll vertically.
    m_scrollView->setContentSize({ screen.width() * 2, height });
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBackgroundColor(LQYaoYouStyle::kListBackground);
    m_scrollView->setDelegate(this);
    view()->addSubview(m_scrollView);
}

void LQInviteFriendsViewController::initTableView()
{
    const QSizeF page = m_scrollView->bounds().size();
    m_inviteFriendsTableView
        = std::make_shared<InviteFriendsTableView>(QRectF(0, 0, page.width(), page.height()));
    // The friends page ends 50 short of the bottom; initInviteBtn puts its button into that strip
    // of the same page, so the two scroll together.
    m_myFriendsView = std::make_shared<MyFriendsTableView>(
        QRectF(page.width(), 0, page.width(), page.height() - kInviteButtonHeight));
    m_scrollView->addSubview(m_inviteFriendsTableView);
    m_scrollView->addSubview(m_myFriendsView);
}

void LQInviteFriendsViewController::initNoti()
{
    // Each note carries the whole choice, not a change to it, so the array is replaced. The
    // handler uses m_inviteBtn, which initInviteBtn makes right after this step.
    m_observer.observe(MyFriendsTableView::kChoiceChanged, [this](const LQNotification &note) {
        m_inviteUidArray = note.object.toStringList();
        m_inviteBtn->setTitle(QStringLiteral("邀请入房(%1)").arg(m_inviteUidArray.size()));
    });
}

void LQInviteFriendsViewController::initInviteBtn()
{
    const QSizeF page = m_scrollView->bounds().size();
    m_inviteBtn = std::make_shared<ui::Button>(QRectF(
        page.width(), page.height() - kInviteButtonHeight, page.width(), kInviteButtonHeight));
    m_inviteBtn->setBackgroundColor(kInviteDark);
    m_inviteBtn->setTitleColor(Qt::white);
    m_inviteBtn->setTitle(QStringLiteral("邀请入房(0)"));
    m_inviteBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { inviteBtnClick(); });
    m_scrollView->addSubview(m_inviteBtn);
}

void LQInviteFriendsViewController::tabBtnClick(int page)
{
    // With a width of 375, page 1 scrolls to x = 375. The tabs switch at once instead of waiting
    // for the animation.
    m_scrollView->setContentOffset({ m_scrollView->width() * page, 0 }, true);
    selectTab(page);
}

void LQInviteFriendsViewController::selectTab(int page)
{
    m_inviteFriendsBtn->setEnabled(page != 0);
    m_myFriendsBtn->setEnabled(page != 1);
}

void LQInviteFriendsViewController::scrollViewDidScroll(ui::ScrollView &scroll)
{
    QRectF slide = m_slideView->frame();
    // Two pages share one screen width of tabs, so the marker moves at half speed: offset 375 puts
    // it at 187.5, the left edge of the second tab.
    slide.moveLeft(scroll.contentOffset().x() / 2);
    m_slideView->setFrame(slide);
}

void LQInviteFriendsViewController::scrollViewDidEndDecelerating(ui::ScrollView &scroll)
{
    // The offset is a whole number of pages once paging has settled: 375 / 375 selects tab 1.
    selectTab(int(scroll.contentOffset().x() / scroll.width()));
}

void LQInviteFriendsViewController::inviteBtnClick()
{
    if (m_inviting || m_inviteUidArray.isEmpty())
        return;
    // Stays set until one of the two callbacks clears it, so a second tap cannot send the same
    // invitation twice.
    m_inviting = true;
    // The choice and the public room fields can change while the request runs; the copies keep the
    // filed records in step with what was sent.
    const QStringList uids = m_inviteUidArray;
    const Room room { roomId, roomName, faceimg };
    const auto alive = m_guard.token();
    // The records are filed even when the screen went meanwhile.
    LQVevOzevChatHttpHelper::inviteUsersWithUidArray(
        uids, roomId,
        [this, alive, uids, room] {
            LQDialogView::showDialog(QStringLiteral("邀请成功"));
            for (const QString &uid : uids)
                fileInvitation(room, uid);
            // Up to here only captured copies and static calls are used. From here on members are
            // touched, which needs a living screen.
            if (!alive)
                return;
            // Cleared before the pop, so the button works again if there is no navigation
            // controller to close the screen.
            m_inviting = false;
            if (ui::NavigationController *nav = navigationController())
                nav->popViewController(true);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            m_inviting = false;
            LQYaoYouStyle::showMessage(msg);
        });
}

// Writes both halves of one invitation: the message into the chat table named by uid, then the
// conversation row that stands for that chat.
void LQInviteFriendsViewController::fileInvitation(const Room &room, const QString &uid)
{
    // Only a decimal uid names a chat table and a conversation row.
    if (!LQSqlIdentifier::isDecimalId(uid)) {
        LQLog(QStringLiteral("--->邀请入房: uid 不合规, 不写入聊天记录"));
        return;
    }
    auto record = std::make_shared<LQSingleChatMessageModel>();
    record->cid = kInvitationKind;
    record->content = kInvitationText;
    record->faceimg = room.faceimg;
    record->isread = QStringLiteral("1");
    record->msgid = LQSocketMessageHelper::getMessageId();
    record->roomId = room.roomId;
    record->roomName = room.roomName;
    record->time = LQTimeHelper::getTimeStampString();
    // The record's uid is the sender, the signed-in user; the invitee appears only as the table
    // argument in the write below.
    record->uid = LQYaoYouStyle::signedInUid();
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(uid, record);

    auto row = std::make_shared<LQYaoXinModel>();
    row->setValueWithModel(*record);
    // The profile goes over the values taken from the record, so this order matters. Without a
    // stored profile the row keeps what the record gave it.
    if (const LQFriendInfosPtr profile = LQYaoYouDBOperate::selectFriendInfosWithUid(uid))
        row->setValueWithModel(*profile);
    // The row is the invitee's conversation, whatever the profile holds.
    row->uid = uid;
    row->typeId = LQYaoXinDBOperate::kSingleChatPrefix + uid;
    LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(row, { QStringLiteral("typeId") });
}
