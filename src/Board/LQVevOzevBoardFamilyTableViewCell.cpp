/*
 * Shows one family in a ranking list, laid out by hand from fixed columns. The constructor builds
 * the views once, setupWithRank refills them for each use of the row, and layoutSubviews places
 * them from the current width. Only the name column stretches; the other columns keep their
 * widths.
 */
#include "LQVevOzevBoardFamilyTableViewCell.h"

#include "LQBoardStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kFamilyRowGap = 8;
constexpr qreal kFamilyRankWidth = 42;
constexpr qreal kFamilyLogoSide = 49;
// Each column starts where the last one ends plus a gap: the logo at 8 + 42 + 8 = 58 and the name
// at 58 + 49 + 8 = 115.
constexpr qreal kFamilyLogoX = kFamilyRowGap + kFamilyRankWidth + kFamilyRowGap;
constexpr qreal kFamilyNameX = kFamilyLogoX + kFamilyLogoSide + kFamilyRowGap;
constexpr qreal kFamilyChangeWidth = 60;
constexpr qreal kFamilyChangeRightGap = 16;
constexpr qreal kFamilyArrowShift = 3;
} // namespace

LQVevOzevBoardFamilyTableViewCell::LQVevOzevBoardFamilyTableViewCell(
    Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_rankLabel = LQBoardStyle::label(LQBoardStyle::georgia(24), LQBoardStyle::kPlaceGrey);
    m_rankLabel->setTextAlignment(Qt::AlignCenter);
    m_rankLabel->setAdjustsFontSizeToFitWidth(true);
    m_rankLabel->setMinimumScaleFactor(0.5);
    m_faceImageView = std::make_shared<ui::ImageView>();
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setClipsToBounds(true);
    // Half the side, 24.5, turns the square logo into a circle; it relies on the clipping set
    // above.
    m_faceImageView->setCornerRadius(kFamilyLogoSide / 2);
    m_nameLabel = LQBoardStyle::label(ui::Font::system(15), LQBoardStyle::kDark);
    m_scoreBtn = std::make_shared<ui::Button>();
    // The button is used only to show an arrow beside a text, so it takes no touches of its own.
    m_scoreBtn->setUserInteractionEnabled(false);
    m_scoreBtn->titleLabel()->setFont(LQBoardStyle::georgia(18));
    m_scoreBtn->setImageEdgeInsets({ 0, -kFamilyArrowShift, 0, 0 });
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_rankLabel, m_faceImageView, m_nameLabel, m_scoreBtn })
        contentView().addSubview(view);
}

void LQVevOzevBoardFamilyTableViewCell::setupWithRank(
    const QString &rank, const QString &logo, const QString &name, int comrank)
{
    m_rankLabel->setText(rank);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_faceImageView, logo, ui::Image::named(LQBoardStyle::kFamilyPlaceholder));
    m_nameLabel->setText(ui::UserText::name(name));
    m_scoreBtn->setTitle(LQBoardStyle::familyChangeTitle(comrank));
    m_scoreBtn->setImage(ui::Image::named(LQBoardStyle::familyArrow(comrank)));
    // An unchanged place (0) shares its colour with a fall; only a positive change gets the rise
    // colour.
    m_scoreBtn->setTitleColor(comrank > 0 ? LQBoardStyle::kRise : LQBoardStyle::kFallOrSame);
}

void LQVevOzevBoardFamilyTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal width = bounds().width();
    m_rankLabel->setFrame({ kFamilyRowGap, kFamilyRowGap, kFamilyRankWidth, kFamilyLogoSide });
    m_faceImageView->setFrame({ kFamilyLogoX, kFamilyRowGap, kFamilyLogoSide, kFamilyLogoSide });
    // The change column is pinned to the right edge and the name takes what is left. At a width of
    // 375 it starts at 375 - 16 - 60 = 299, which leaves the name 299 - 115 - 8 = 176.
    const qreal changeX = width - kFamilyChangeRightGap - kFamilyChangeWidth;
    m_nameLabel->setFrame(
        { kFamilyNameX, kFamilyRowGap, changeX - kFamilyNameX - kFamilyRowGap, kFamilyLogoSide });
    m_scoreBtn->setFrame({ changeX, kFamilyRowGap, kFamilyChangeWidth, kFamilyLogoSide });
}
