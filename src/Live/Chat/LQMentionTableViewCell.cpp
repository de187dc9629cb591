/*
 * Draws a user's row for the mention picker: the constructor builds the views, setupCellWithModel
 * fills them from a user, and layoutSubviews places them for the row's present size.
 */
#include "LQMentionTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButtonWebImage.h"
#include "LQSexAgeStarView.h"
#include "Label.h"
#include "UserText.h"

namespace
{

const QRectF kMentionPortraitFrame(10, 5, 60, 60);
const QRectF kMentionNicknameFrame(80, 5, 100, 50);
const QRectF kMentionBadgeFrame(80, 45, 100, 15);
constexpr qreal kMentionNicknameFontPt = 15;
constexpr qreal kMentionLineHeight = 0.5;
constexpr qreal kMentionLineAlpha = 0.6;

} // namespace

LQMentionTableViewCell::LQMentionTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
    , m_portraitBtn(ui::Button::create(ui::Button::Type::Custom, kMentionPortraitFrame))
    , m_nicknameLabel(std::make_shared<ui::Label>(kMentionNicknameFrame))
    , m_sexAgeView(std::make_shared<LQSexAgeStarView>(kMentionBadgeFrame))
    , m_separator(std::make_shared<ui::View>())
{
    m_portraitBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Half of 60 is a radius of 30, which together with the clipping below turns the square
    // picture into a circle.
    m_portraitBtn->setCornerRadius(kMentionPortraitFrame.width() / 2);
    m_portraitBtn->setClipsToBounds(true);
    // A tap on the head selects the row.
    m_portraitBtn->setUserInteractionEnabled(false);
    m_nicknameLabel->setFont(ui::Font::system(kMentionNicknameFontPt));
    m_nicknameLabel->setTextAlignment(Qt::AlignLeft);
    m_separator->setBackgroundColor(Qt::lightGray);
    m_separator->setAlpha(kMentionLineAlpha);
    contentView().addSubview(m_portraitBtn);
    contentView().addSubview(m_nicknameLabel);
    contentView().addSubview(m_sexAgeView);
    // The line belongs to the cell itself, not to its content view, so it is placed by the cell's
    // own width and height.
    addSubview(m_separator);
}

void LQMentionTableViewCell::setupCellWithModel(const OnlineUserInfoModel &user)
{
    LQButtonWebImage::setWebBackgroundImageWithSubURLString(*m_portraitBtn, user.face);
    m_nicknameLabel->setText(ui::UserText::name(user.nickname));
    // A sex or age that can't be read as a number becomes 0.
    m_sexAgeView->setDataWithSex(user.sex.toLongLong(), user.age.toLongLong(), QString());
}

void LQMentionTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // Centres the head in the actual height: in a row of 80, (80 - 60) / 2 gives y 10 in place of
    // the 5 it was created with.
    m_portraitBtn->setY((height() - m_portraitBtn->height()) / 2);
    m_nicknameLabel->setFrame(kMentionNicknameFrame);
    m_sexAgeView->setFrame(kMentionBadgeFrame);
    // In a row of 80 the line starts at 79.5 and ends flush with the lower edge.
    m_separator->setFrame(QRectF(0, height() - kMentionLineHeight, width(), kMentionLineHeight));
    bringSubviewToFront(m_separator.get());
}
