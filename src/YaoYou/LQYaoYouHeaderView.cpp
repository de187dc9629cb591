/*
 * Shows two buttons side by side and a counter badge over the left one. The badge is driven by the
 * stored counter of the signed-in user: applyCountSet reads it once at construction and again on
 * each change notification, then asks for a layout, which sizes the badge to its new number. Taps
 * run the owner's callback and then navigate.
 */
#include "LQYaoYouHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "LQBadgeCounts.h"
#include "LQFriendsApplyViewController.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoYouStyle.h"
#include "Log.h"
#include "NavigationController.h"

namespace
{
constexpr qreal kOlderHeaderBadgeSide = 18;
constexpr qreal kOlderHeaderBadgeFont = 11;
constexpr qreal kOlderHeaderFont = 15;
} // namespace

LQYaoYouHeaderView::LQYaoYouHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    m_friendNewButton = std::make_shared<ui::Button>();
    m_friendNewButton->setTitle(QStringLiteral("耀友申请"));
    m_friendNewButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { newFriendClick(); });
    m_friendAddButton = std::make_shared<ui::Button>();
    m_friendAddButton->setTitle(QStringLiteral("添加耀友"));
    m_friendAddButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { addFriendTapped(); });
    for (const auto &button : { m_friendNewButton, m_friendAddButton }) {
        button->setTitleColor(LQYaoYouStyle::kHeaderBackground);
        button->titleLabel()->setFont(ui::Font::system(kOlderHeaderFont));
        addSubview(button);
    }
    m_badgeButton = std::make_shared<ui::Button>();
    m_badgeButton->setBackgroundImage(ui::Image::named(kBadgeImage));
    m_badgeButton->titleLabel()->setFont(ui::Font::system(kOlderHeaderBadgeFont));
    m_badgeButton->setTitleColor(Qt::white);
    // The badge lies over the applications button; with interaction off, a tap on it is meant for
    // the button beneath.
    m_badgeButton->setUserInteractionEnabled(false);
    addSubview(m_badgeButton);
    // The handler uses this, so the destructor has to remove the observer, or a later notification
    // would reach a destroyed view.
    LQNotificationCenter::addNotificationWithObserver(this,
        QStringLiteral("FriendRequestCountChanged"),
        [this](const LQNotification &) { applyCountSet(); });
    // Notifications report later changes only, so the present count is fetched here.
    applyCountSet();
}

LQYaoYouHeaderView::~LQYaoYouHeaderView()
{
    LQNotificationCenter::removeNotificationWithObserver(this);
}

void LQYaoYouHeaderView::applyCountSet()
{
    const QString key = LQBadgeCounts::friendRequestCountKey(LQYaoYouStyle::signedInUid());
    // The counter is parsed from its string form; a missing or non-numeric value becomes 0 and
    // hides the badge.
    const qint64 count = LQUserDefaultsStore::readUserDefaultsWithKey(key).toString().toLongLong();
    m_badgeButton->setHidden(count < 1);
    if (count >= 1)
        m_badgeButton->setTitle(QString::number(count));
    // The badge's width depends on the number of digits, so a new title needs a new layout.
    setNeedsLayout();
}

void LQYaoYouHeaderView::newFriendClick()
{
    LQLog(QStringLiteral("耀友申请"));
    if (friendApplyClick)
        friendApplyClick();
    // The callback runs even if the view is in no controller or the controller has no navigation;
    // just the push is skipped then.
    if (auto *owner = owningController<ui::ViewController>()) {
        if (ui::NavigationController *nav = owner->navigationController())
            nav->pushViewController(std::make_shared<LQFriendsApplyViewController>(), true);
    }
}

void LQYaoYouHeaderView::addFriendTapped()
{
    LQLog(QStringLiteral("添加耀友"));
    if (addFriendClick)
        addFriendClick();
    LQRouter::openAddFriend();
}

void LQYaoYouHeaderView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF box = bounds();
    m_friendNewButton->setFrame({ 0, 0, box.width() / 2, box.height() });
    m_friendAddButton->setFrame({ box.width() / 2, 0, box.width() / 2, box.height() });
    // sizeToFit must run first, since the width below is based on the title's natural size. A
    // fitted width of 10 gives 16, raised to 18 so that the badge is not narrower than high; 20
    // gives 26. In a header 320 by 50 the first badge sits at x 134, y 5, and its right edge stays
    // 8 points left of the middle however wide it grows.
    m_badgeButton->sizeToFit();
    const qreal width = std::max(m_badgeButton->width() + 6, kOlderHeaderBadgeSide);
    m_badgeButton->setFrame(
        { box.width() / 2 - width - 8, box.height() / 2 - 20, width, kOlderHeaderBadgeSide });
}
