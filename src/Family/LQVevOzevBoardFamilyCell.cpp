/*
 * Fills and lays out one row of the family board in two steps. setupCellWithRank stores the name
 * and host and sets the other subviews at once; layoutSubviews later measures the two texts into
 * m_texts and places what depends on their widths. The Texts object may be shared with the caller,
 * so the cell must not write a row's texts into one that belongs to another row.
 */
#include "LQVevOzevBoardFamilyCell.h"

#include "LQFamilyStyle.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQImageViewWebImage.h"
#include "LQRoundRectLabel.h"
#include "Label.h"
#include "LayoutLabel.h"
#include "UserText.h"

#include <algorithm>

namespace
{
const QRectF kCellRankFrame { 5, 0, 40, 65 };
const QRectF kCellLogoFrame { 50, 7.5, 50, 50 };
const QRectF kCellNameFrame { 105, 15, 150, 25 };
constexpr qreal kCellNamePt = 14;
constexpr qreal kCellGap = 5;
constexpr qreal kCellHostWidth = 150;
constexpr qreal kCellHostHeight = 20;
constexpr qreal kCellBadgeSide = 15;
constexpr qreal kCellBadgeGap = 2;
constexpr qreal kCellChangeTop = 25;
constexpr qreal kCellChangeRight = 20;
constexpr qreal kCellSeparatorX = 15;
constexpr qreal kCellSeparatorHeight = 0.5;

// The placeholder of a logo, cut to a circle once.
const ui::Image &roundFamilyPlaceholder()
{
    // Cut on first use and shared by the cells from then on, so that filling a row does not repeat
    // the work.
    static const ui::Image round
        = LQImageViewWebImage::circularCopy(ui::Image::named(LQFamilyStyle::kFamilyPlaceholder));
    return round;
}

// A one-line text of a row at x, centred on a line of height from top: as
// wide as it shows, the whole width it was laid out in once shortened.
QRectF cellTextFrame(const ui::TextLayout &layout, qreal x, qreal top, qreal height)
{
    // A shortened text takes the full width of its layout, so its frame does not depend on the
    // measured size. In height, a text of 17 on a line of 25 from top 15 starts at 15 + (25 - 17)
    // / 2 = 19.
    const qreal width = layout.isTruncated() ? layout.width() : layout.size().width();
    const qreal textHeight = layout.exactSize().height();
    return { x, top + (height - textHeight) / 2, width, textHeight };
}
} // namespace

LQVevOzevBoardFamilyCell::LQVevOzevBoardFamilyCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_rankLabel = LQFamilyStyle::placeLabel(24);
    m_rankLabel->setFrame(kCellRankFrame);
    m_familyLogoImageView = std::make_shared<ui::ImageView>(kCellLogoFrame);
    m_familyLogoImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_familyLogoImageView->setClipsToBounds(true);
    // Half the width of the square frame makes a circle, and the clipping above cuts the picture
    // to it.
    m_familyLogoImageView->setCornerRadius(kCellLogoFrame.width() / 2);
    m_familyNameLabel = std::make_shared<ui::LayoutLabel>();
    m_familyHostLabel = std::make_shared<ui::LayoutLabel>();
    m_levelLabel = std::make_shared<LQRoundRectLabel>();
    m_levelLabel->setFont(ui::Font::system(9));
    m_levelLabel->setTextColor(Qt::white);
    m_levelLabel->setTextAlignment(Qt::AlignCenter);
    m_levelLabel->setCorner(LQFamilyStyle::kLevelBadge, kCellBadgeSide / 2);
    m_scoreBtn = std::make_shared<ui::Button>();
    m_scoreBtn->setUserInteractionEnabled(false);
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(LQFamilyStyle::kSeparator);
    // The element type is spelled out because the members are pointers to different view classes
    // and must convert to one. The order added is the drawing order, the separator last.
    for (const ui::View::Ptr &view :
        std::initializer_list<ui::View::Ptr> { m_rankLabel, m_familyLogoImageView,
            m_familyNameLabel, m_familyHostLabel, m_levelLabel, m_scoreBtn, m_separator })
        contentView().addSubview(view);
}

void LQVevOzevBoardFamilyCell::setupCellWithRank(const QString &rank, const QString &familyLogo,
    const QString &familyName, const QString &hostName, const QString &lev, const QString &level,
    const QString &score, std::shared_ptr<Texts> texts)
{
    // Without texts from the caller, the cell's own object is reused only while nothing else holds
    // it. A count above 1 means that the one from an earlier setup is still kept elsewhere, and
    // laying this row out into it would overwrite that row's texts.
    if (texts)
        m_texts = std::move(texts);
    else if (!m_texts || m_texts.use_count() > 1) // not another row's
        m_texts = std::make_shared<Texts>();
    m_rankLabel->setText(rank.isEmpty() ? QStringLiteral("--") : rank);
    LQImageViewWebImage::setWebImageWithSubURLString(
        *m_familyLogoImageView, familyLogo, roundFamilyPlaceholder());
    // Only stored here; measuring waits for layoutSubviews, which setNeedsLayout asks for at the
    // end.
    m_name = ui::UserText::name(familyName);
    m_host = LQFamilyStyle::hostText(
        hostName, LQFamilyStyle::levelColorText(level), LQFamilyStyle::kPale);
    // lev is the text on the badge, while level is looked up in the level table for the host's
    // colour.
    m_levelLabel->setText(lev);
    LQFamilyStyle::showPlaceChange(*m_scoreBtn, score);
    setNeedsLayout();
}

void LQVevOzevBoardFamilyCell::layOutTexts(Texts &texts) const
{
    // Built once, since this runs on each layout of each cell.
    static const QFont nameFont = ui::Font::system(kCellNamePt);
    static const QFont hostFont = ui::Font::system(LQFamilyStyle::kHostFontPt);
    texts.name.layOut(m_name, { .font = nameFont }, kCellNameFrame.width());
    texts.host.layOut(m_host, { .font = hostFont }, kCellHostWidth);
}

void LQVevOzevBoardFamilyCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    // A layout can come before the first setup, when there is no Texts object yet.
    if (!m_texts)
        m_texts = std::make_shared<Texts>();
    layOutTexts(*m_texts);
    // layout() is dereferenced, so layOutTexts must have run on this same object just before.
    const ui::TextLayout &name = *m_texts->name.layout();
    m_familyNameLabel->setFrame(
        cellTextFrame(name, kCellNameFrame.x(), kCellNameFrame.y(), kCellNameFrame.height()));
    // 15 + 25 + 5 = 45, so the host's line runs from 45 to 65, the bottom of the row.
    const qreal hostTop = kCellNameFrame.bottom() + kCellGap;
    const ui::TextLayout &host = *m_texts->host.layout();
    m_familyHostLabel->setFrame(cellTextFrame(host, kCellNameFrame.x(), hostTop, kCellHostHeight));
    m_texts->name.show(*m_familyNameLabel);
    m_texts->host.show(*m_familyHostLabel);
    // Reads the host label's frame, so it must follow the setFrame above. A host text 100 wide
    // ends at 205, which puts the badge at x 207 and, centred on the line, at y 47.5.
    m_levelLabel->setFrame({ m_familyHostLabel->frame().right() + kCellBadgeGap,
        hostTop + (kCellHostHeight - kCellBadgeSide) / 2, kCellBadgeSide, kCellBadgeSide });
    // Measured anew on each layout, since the width follows the count; in a row 320 wide, a button
    // of 30 starts at 270 and keeps 20 free on the right.
    const QSizeF change = m_scoreBtn->sizeThatFits({});
    m_scoreBtn->setFrame(
        { w - kCellChangeRight - change.width(), kCellChangeTop, change.width(), change.height() });
    // Lies inside the row at 64.5 to 65 and runs from x 15 to the right edge.
    m_separator->setFrame({ kCellSeparatorX, LQFamilyStyle::kRowHeight - kCellSeparatorHeight,
        w - kCellSeparatorX, kCellSeparatorHeight });
}
