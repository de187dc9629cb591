/*
 * Shows one anchor in a narrow column cell. The constructor creates the three subviews once,
 * setupWithAnchor refills them for whichever anchor the cell is reused for, and layoutSubviews
 * places them from the cell's current width. The subviews take no touches themselves, so a tap on
 * them counts for the row.
 */
#include "LQFamilyTableViewCell.h"

#include "LQFamilyStyle.h"

#include "Button.h"
#include "Image.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"

namespace
{
constexpr qreal kAnchorHeadShare = 0.7;
constexpr qreal kAnchorNameHeight = 14;
constexpr qreal kAnchorNamePt = 10;
constexpr qreal kAnchorBadgeWidth = 30;
constexpr qreal kAnchorBadgeHeight = 14;

// Only "1" and "true" in any letter case count; other texts, the empty one included, are false.
bool isTruth(const QString &text)
{
    return text == QLatin1String("1")
        || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

LQFamilyTableViewCell::LQFamilyTableViewCell(Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    contentView().setBackgroundColor(Qt::transparent);
    m_headerView = std::make_shared<LQUserHeaderView>();
    m_headerView->setUserInteractionEnabled(false);
    m_nameView = std::make_shared<LQNameLevelView>();
    m_nameView->setUserInteractionEnabled(false);
    m_nameView->setAlignment(LQNameLevelView::Center);
    m_nameView->setFontsize(kAnchorNamePt);
    m_liveBtn = std::make_shared<ui::Button>();
    m_liveBtn->setUserInteractionEnabled(false);
    contentView().addSubview(m_headerView);
    contentView().addSubview(m_nameView);
    contentView().addSubview(m_liveBtn);
}

void LQFamilyTableViewCell::setupWithAnchor(const LQFamilyAnchorModel &anchor, Badge badge)
{
    m_nameView->setDataWithName(anchor.nickname, anchor.level, anchor.lev, QColor(Qt::white));
    m_headerView->setHeaderImageWithHeaderUrl(
        anchor.face, ui::Image::named(LQFamilyStyle::kHeadPlaceholder), anchor.level);
    // Being the family's head wins over being live: with both set the host image shows, and a head
    // who is not live still has the badge.
    const bool head = isTruth(anchor.boss);
    m_liveBtn->setHidden(badge == Badge::None || !(head || isTruth(anchor.live)));
    m_liveBtn->setImage(
        ui::Image::named(head ? QStringLiteral("Live_Host") : QStringLiteral("Live_Icon_1")));
    setNeedsLayout();
}

void LQFamilyTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const qreal w = bounds().width();
    // At a width of 100 the head is 70 wide at x 15, the name runs from 72 to 86, and the badge
    // sits at x 35 from 56 to 70, its bottom on the head's lower edge.
    const qreal side = w * kAnchorHeadShare;
    m_headerView->setFrame({ (w - side) / 2, 0, side, side });
    m_nameView->setFrame({ 0, side + 2, w, kAnchorNameHeight });
    m_liveBtn->setFrame({ (w - kAnchorBadgeWidth) / 2, side - kAnchorBadgeHeight, kAnchorBadgeWidth,
        kAnchorBadgeHeight });
}
