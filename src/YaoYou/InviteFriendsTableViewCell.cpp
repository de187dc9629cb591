/*
 * Draws one friend row with a mark for chosen or not chosen. The constructor builds the subviews,
 * setModel fills in the friend and setIsSelected swaps the mark's picture. The two are
 * independent: setModel leaves the choice as it was, so a cell reused for another friend needs
 * both calls.
 */
#include "InviteFriendsTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQSexAgeStarView.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kInviteHeadX = 15;
constexpr qreal kInviteHeadSide = 44;
constexpr qreal kInviteMarkSide = 22;
constexpr qreal kInviteNameHeight = 20;
constexpr qreal kInviteBadgeWidth = 80;
constexpr qreal kInviteBadgeHeight = 14;
constexpr qreal kInviteNameFont = 15;
const QString kInviteChosen = QStringLiteral("contact_selected");
const QString kInviteNotChosen = QStringLiteral("contact_unselected");
} // namespace

InviteFriendsTableViewCell::InviteFriendsTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    m_headPicImage = std::make_shared<ui::ImageView>();
    m_headPicImage->setClipsToBounds(true);
    m_nameLabel = std::make_shared<ui::Label>();
    m_nameLabel->setFont(ui::Font::system(kInviteNameFont));
    m_sexAgeStarView = std::make_shared<LQSexAgeStarView>();
    m_selectBtn = std::make_shared<ui::Button>();
    // The button only displays the mark and takes no touches; the choice comes from outside
    // through setIsSelected.
    m_selectBtn->setUserInteractionEnabled(false);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQYaoYouStyle::kSeparator);
    for (const auto &view : std::initializer_list<ui::View::Ptr> {
             m_headPicImage, m_nameLabel, m_sexAgeStarView, m_selectBtn, m_separator })
        contentView().addSubview(view);
    // m_isSelected is already false, but the mark has no picture until this call sets one.
    setIsSelected(false);
}

void InviteFriendsTableViewCell::setModel(const std::shared_ptr<LQFriendInfosTableModel> &model)
{
    m_model = model;
    if (!model)
        return;
    m_nameLabel->setText(ui::UserText::name(model->nickname));
    m_sexAgeStarView->setDataWithSex(
        model->sex.toLongLong(), model->age.toLongLong(), model->constellation);
    // The placeholder follows the sex field: a number other than 0 gives the boy's head, while 0
    // or text that is no number gives the girl's.
    LQImageViewWebImage::setWebImageWithSubURLString(*m_headPicImage, model->face,
        ui::Image::named(
            model->sex.toInt() != 0 ? LQYaoYouStyle::kHeadBoy : LQYaoYouStyle::kHeadGirl));
    setNeedsLayout();
}

void InviteFriendsTableViewCell::setIsSelected(bool selected)
{
    m_isSelected = selected;
    m_selectBtn->setImage(ui::Image::named(selectImageName()));
}

QString InviteFriendsTableViewCell::selectImageName() const
{
    return m_isSelected ? kInviteChosen : kInviteNotChosen;
}

void InviteFriendsTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal midY = box.height() / 2;
    m_headPicImage->setFrame(
        { kInviteHeadX, midY - kInviteHeadSide / 2, kInviteHeadSide, kInviteHeadSide });
    // Half the side as radius, together with the clipping set in the constructor, makes the square
    // picture round.
    m_headPicImage->setCornerRadius(kInviteHeadSide / 2);
    // At a width of 375 the text starts at 15 * 2 + 44 = 74 and the mark at 375 - 15 - 22 = 338,
    // so the name gets 338 - 74 - 8 = 256.
    const qreal textX = kInviteHeadX * 2 + kInviteHeadSide;
    const qreal markX = box.width() - kInviteHeadX - kInviteMarkSide;
    m_nameLabel->setFrame(
        { textX, midY - kInviteNameHeight - 2, markX - textX - 8, kInviteNameHeight });
    m_sexAgeStarView->setFrame({ textX, midY + 4, kInviteBadgeWidth, kInviteBadgeHeight });
    m_selectBtn->setFrame({ markX, midY - kInviteMarkSide / 2, kInviteMarkSide, kInviteMarkSide });
    m_separator->setFrame({ textX, box.height() - 0.5, box.width() - textX, 0.5 });
}
