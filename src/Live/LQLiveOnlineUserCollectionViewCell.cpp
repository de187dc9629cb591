/*
 * Fills and lays out one head of the online strip. setUser() decides what shows and
 * layoutSubviews() where it sits, so neither depends on the other's order. The marks are placed
 * relative to the head's frame, which is therefore set first.
 */
#include "LQLiveOnlineUserCollectionViewCell.h"

#include "ImageView.h"
#include "LQUserHeaderView.h"
#include "OnlineUserInfoModel.h"

namespace
{
constexpr qreal kHeadInsetPt = 3;
constexpr qreal kHeadBorderPt = 1.0;
constexpr QSizeF kCrownSize { 16, 12 };
constexpr QSizeF kNewMarkSize { 22, 10 };
} // namespace

LQLiveOnlineUserCollectionViewCell::LQLiveOnlineUserCollectionViewCell()
    : m_headPicImageView(std::make_shared<LQUserHeaderView>())
    , m_crownIcon(
          std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("live_guard_crown"))))
    , m_iconNewUser(
          std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("live_icon_newuser"))))
{
    contentView().addSubview(m_headPicImageView);
    contentView().addSubview(m_crownIcon);
    contentView().addSubview(m_iconNewUser);
    m_crownIcon->setHidden(true);
    m_iconNewUser->setHidden(true);
}

void LQLiveOnlineUserCollectionViewCell::setUser(
    const OnlineUserInfoModel &user, const QString &guardUid)
{
    m_headPicImageView->setHeaderImageWithHeaderUrl(
        user.face, ui::Image::named(QStringLiteral("icon_head_default")), user.level);
    // Both marks are set on each call, shown or hidden, because a reused cell still carries the
    // last user's. An empty guardian uid hides the crown even for a user whose uid is empty too.
    m_crownIcon->setHidden(guardUid.isEmpty() || user.uid != guardUid);
    m_iconNewUser->setHidden(!user.isNewUser());
}

void LQLiveOnlineUserCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QRectF b = contentView().bounds();
    // In a 34 by 40 cell the side is 34 - 6 = 28 and the head sits at (3, 6). The crown then
    // starts at (9, 2), and the new-user mark at (6, 26), reaching 2 below the head. A cell under
    // 6 points gives side 0, not a negative one.
    const qreal side = std::max<qreal>(0, std::min(b.width(), b.height()) - 2 * kHeadInsetPt);
    m_headPicImageView->setFrame(
        QRectF(b.center().x() - side / 2, b.center().y() - side / 2, side, side));
    // A tap on the head selects the cell.
    m_headPicImageView->setBorder(kHeadBorderPt);
    m_headPicImageView->setUserInteractionEnabled(false);
    const QRectF head = m_headPicImageView->frame();
    m_crownIcon->setFrame(
        QRectF(QPointF(head.center().x() - kCrownSize.width() / 2, head.top() - 4), kCrownSize));
    m_iconNewUser->setFrame(QRectF(QPointF(head.center().x() - kNewMarkSize.width() / 2,
                                       head.bottom() - kNewMarkSize.height() + 2),
        kNewMarkSize));
}
