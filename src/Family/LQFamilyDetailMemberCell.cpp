/*
 * Fills and lays out one row of the member list. A cell is reused for different members, so
 * setupCellWithModel() first clears the pictures and then sets the texts, the colours and the
 * border again for the new one. The name's colour and the head's border follow the level table,
 * with plain black and no border when the level has no entry. Layout runs afterwards because the
 * badge's place depends on the width of the name.
 */
#include "LQFamilyDetailMemberCell.h"

#include "LQFamilyStyle.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageViewWebImage.h"
#include "LQLevelTable.h"
#include "Label.h"
#include "UserText.h"

namespace
{
constexpr qreal kMemberRankWidth = 44;
constexpr qreal kMemberFaceSide = 44;
constexpr qreal kMemberGap = 8;
constexpr qreal kMemberIconSide = 16;
constexpr qreal kMemberLineHeight = 20;
constexpr qreal kMemberScoreWidth = 90;
constexpr qreal kMemberRight = 15;
constexpr qreal kMemberSeparatorX = 15;
const QColor kMemberScore(0xFF, 0x66, 0x00);
const QColor kMemberGrey(0x99, 0x99, 0x99);

// Ignores case, so "FFFFFF" and "ffffff" both match; a text with a leading # does not.
bool isWhite(const QString &colorText)
{
    return colorText.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0;
}
} // namespace

LQFamilyDetailMemberCell::LQFamilyDetailMemberCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_rankLabel = LQFamilyStyle::placeLabel(20);
    m_faceImageView = std::make_shared<ui::ImageView>();
    m_faceImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_faceImageView->setClipsToBounds(true);
    m_faceImageView->setCornerRadius(kMemberFaceSide / 2);
    m_levelImageView = std::make_shared<ui::ImageView>();
    m_levelImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_nicknameLabel = std::make_shared<ui::Label>();
    m_nicknameLabel->setFont(ui::Font::system(14));
    m_levLabel = std::make_shared<ui::Label>();
    m_levLabel->setFont(ui::Font::system(11));
    m_levLabel->setTextColor(kMemberGrey);
    m_scoreLabel = std::make_shared<ui::Label>();
    m_scoreLabel->setFont(LQFamilyStyle::georgia(15));
    m_scoreLabel->setTextColor(kMemberScore);
    m_scoreLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQFamilyStyle::kSeparator);
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_rankLabel, m_faceImageView, m_levelImageView,
            m_nicknameLabel, m_levLabel, m_scoreLabel, m_separator })
        contentView().addSubview(view);
}

void LQFamilyDetailMemberCell::setupCellWithModel(
    const std::shared_ptr<LQFamilyModel> &model, const QString &rank)
{
    // The pictures are cleared before the null check, so a reused cell does not keep the last
    // member's head or badge, even while the new ones load.
    m_faceImageView->setImage({});
    m_levelImageView->setImage({});
    m_model = model;
    if (!model)
        return;
    m_rankLabel->setText(rank);
    m_nicknameLabel->setText(ui::UserText::name(model->nickname));
    m_levLabel->setText(model->lev);
    m_scoreLabel->setText(model->charm);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_faceImageView, model->face, ui::Image());
    // Levels below 1 skip the table. An empty or non-numeric level converts to 0 and so takes the
    // same path.
    const auto entry
        = model->level.toInt() < 1 ? nullptr : LQLevelTable::entryForLevel(model->level);
    if (!entry) {
        m_nicknameLabel->setTextColor(Qt::black);
        // Needed on reuse: the previous member may have had a level and left a border of 1.
        m_faceImageView->setBorderWidth(0);
    } else {
        m_faceImageView->setBorderWidth(1);
        m_faceImageView->setBorderColor(entry->color == QLatin1String("ffffff")
                ? QColor(Qt::transparent)
                : LQColor::colorWithHex(entry->color));
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_levelImageView, entry->icon, LQFamilyStyle::clearImage());
        // White text would vanish on a light row, so a white level's name is drawn in black.
        m_nicknameLabel->setTextColor(
            isWhite(entry->color) ? QColor(Qt::black) : LQColor::colorWithHex(entry->color));
    }
    setNeedsLayout();
}

void LQFamilyDetailMemberCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    // Uses the list's fixed row height, the same value that LQFamilyDetailView returns for its
    // rows, not the cell's own bounds.
    const qreal h = LQFamilyStyle::kRowHeight;
    m_rankLabel->setFrame({ 0, 0, kMemberRankWidth, h });
    const qreal faceX = kMemberRankWidth;
    m_faceImageView->setFrame(
        { faceX, (h - kMemberFaceSide) / 2, kMemberFaceSide, kMemberFaceSide });
    const qreal textX = faceX + kMemberFaceSide + kMemberGap;
    const qreal scoreX = w - kMemberRight - kMemberScoreWidth;
    m_nicknameLabel->sizeToFit();
    // Leaves room for the badge before the score column. At a width of 375 the score starts at 270
    // and the text at 96, so a name gets at most 270 - 96 - 8 - 16 = 150; its badge then covers
    // 248 to 264.
    const qreal nameWidth = std::min(
        m_nicknameLabel->bounds().width(), scoreX - textX - kMemberGap - kMemberIconSide);
    // The name's line ends at the row's middle and the level text starts there, so the pair is
    // centred vertically.
    const qreal top = h / 2 - kMemberLineHeight;
    m_nicknameLabel->setFrame({ textX, top, nameWidth, kMemberLineHeight });
    m_levelImageView->setFrame({ textX + nameWidth + 2,
        top + (kMemberLineHeight - kMemberIconSide) / 2, kMemberIconSide, kMemberIconSide });
    m_levLabel->setFrame({ textX, h / 2, scoreX - textX, kMemberLineHeight });
    m_scoreLabel->setFrame({ scoreX, 0, kMemberScoreWidth, h });
    // The line lies inside the row's last half point and runs from the inset to the right edge.
    m_separator->setFrame({ kMemberSeparatorX, h - 0.5, w - kMemberSeparatorX, 0.5 });
}
