/*
 * Shows one user from a dictionary: a round head with the nickname and the badge stacked to its
 * right. setFriend() reads the keys "face", "nickname", "sex" and "age" and hands them to the
 * child views, keeping no copy of the dictionary itself. layoutSubviews() places the views around
 * the middle of the row, so the row height can change without new constants.
 */
#include "LQFriendListTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSexAgeButton.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kFriendListHeadX = 15;
constexpr qreal kFriendListHeadSide = 50;
constexpr qreal kFriendListNameHeight = 20;
constexpr qreal kFriendListBadgeWidth = 36;
constexpr qreal kFriendListBadgeHeight = 14;
constexpr qreal kFriendListNameFont = 15;
} // namespace

LQFriendListTableViewCell::LQFriendListTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    m_portraitImageView = std::make_shared<ui::ImageView>();
    // Without clipping, the corner radius set in layoutSubviews() would not cut the picture to a
    // circle.
    m_portraitImageView->setClipsToBounds(true);
    m_nicknameLable = std::make_shared<ui::Label>();
    m_nicknameLable->setFont(ui::Font::system(kFriendListNameFont));
    m_sexAgeBtn = std::make_shared<LQSexAgeButton>();
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQYaoYouStyle::kSeparator);
    // The list type is spelled out because the four pointers have different types, from which a
    // plain braced list could not deduce one.
    for (const auto &view : std::initializer_list<ui::View::Ptr> {
             m_portraitImageView, m_nicknameLable, m_sexAgeBtn, m_separator })
        contentView().addSubview(view);
}

void LQFriendListTableViewCell::setFriend(const QVariantMap &user)
{
    // A missing key gives an empty string here and 0 for sex and age below, so each view is set
    // anew and a reused cell keeps nothing of its former user.
    LQImageViewWebImage::setWebImageWithSubURLString(*m_portraitImageView,
        user.value("face").toString(), ui::Image::named(LQYaoYouStyle::kHeadDefault));
    m_nicknameLable->setText(ui::UserText::name(user.value("nickname").toString()));
    m_sexAgeBtn->setDataWithSex(user.value("sex").toLongLong(), user.value("age").toLongLong());
    setNeedsLayout();
}

void LQFriendListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    m_portraitImageView->setFrame({ kFriendListHeadX, (box.height() - kFriendListHeadSide) / 2,
        kFriendListHeadSide, kFriendListHeadSide });
    // Half of the side, 25 of 50, turns the square into a circle.
    m_portraitImageView->setCornerRadius(kFriendListHeadSide / 2);
    const qreal textX = kFriendListHeadX + kFriendListHeadSide + 12;
    // The name ends 2 above the middle and the badge starts 4 below it. In a row 70 high the name
    // runs from 35 - 20 - 2 = 13 to 33 and the badge from 39 to 53.
    m_nicknameLable->setFrame({ textX, box.height() / 2 - kFriendListNameHeight - 2,
        box.width() - textX - kFriendListHeadX, kFriendListNameHeight });
    m_sexAgeBtn->setFrame(
        { textX, box.height() / 2 + 4, kFriendListBadgeWidth, kFriendListBadgeHeight });
    m_separator->setFrame({ textX, box.height() - 0.5, box.width() - textX, 0.5 });
}
