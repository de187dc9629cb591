/*
 * Stacks a centred head picture over a name and level line, then fills both with sample values
 * through test(). Positions are fixed from the frame given at construction.
 */
#include "LQGroupSettingsTableHeaderView.h"

#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"

namespace
{
constexpr qreal kGroupHeadSide = 80;
constexpr qreal kGroupHeadTop = 15;
constexpr qreal kGroupNameTop = 105;
constexpr qreal kGroupNameHeight = 22;
constexpr qreal kGroupNameFontPt = 16;
constexpr qreal kGroupHeadBorder = 2;
} // namespace

LQGroupSettingsTableHeaderView::LQGroupSettingsTableHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    // Centred across: a 375-point frame puts the picture at x 147.5. It ends at 15 + 80 = 95,
    // which leaves 10 points before the name line at 105.
    m_headerView = std::make_shared<LQUserHeaderView>(QRectF(
        (frame.width() - kGroupHeadSide) / 2, kGroupHeadTop, kGroupHeadSide, kGroupHeadSide));
    addSubview(m_headerView);
    m_nameLevelView = std::make_shared<LQNameLevelView>(
        QRectF(0, kGroupNameTop, frame.width(), kGroupNameHeight));
    addSubview(m_nameLevelView);
    // Comes last because it dereferences both child views.
    test();
}

void LQGroupSettingsTableHeaderView::test()
{
    m_nameLevelView->setDataWithName(kSampleNickname, QStringLiteral("12"), QStringLiteral("12"),
        LQNameLevelView::Number, Qt::black);
    m_nameLevelView->setAlignment(LQNameLevelView::Center);
    m_nameLevelView->setFontsize(kGroupNameFontPt);
    m_headerView->setHeaderImageWithHeaderUrl(kSampleHeadKey, ui::Image(), QStringLiteral("24"));
    m_headerView->setBorder(kGroupHeadBorder);
}
