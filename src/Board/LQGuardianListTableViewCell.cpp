/*
 * Builds a transparent row of place, head, name with level, and score. The constructor creates the
 * four views and layoutSubviews positions them; their content is left to the caller, who reaches
 * them through the accessors.
 */
#include "LQGuardianListTableViewCell.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "LQNameLevelView.h"
#include "LQUserHeaderView.h"
#include "Label.h"

namespace
{
const QColor kOldGuardianSelected(0, 0, 0, 51);
constexpr qreal kOldGuardianGlowRadius = 5;
} // namespace

LQGuardianListTableViewCell::LQGuardianListTableViewCell(
    Style style, const QString &reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    auto selected = std::make_shared<ui::View>();
    selected->setBackgroundColor(kOldGuardianSelected);
    // The row itself is transparent, so a selected row is marked by this black view at 51 / 255,
    // or 20 percent, opacity.
    setSelectedBackgroundView(selected);
    m_topLabel = LQBoardStyle::label(LQBoardStyle::georgia(15), Qt::white);
    m_topLabel->setTextAlignment(Qt::AlignCenter);
    // The cast makes the call use setShadow as ui::View declares it, whatever ui::Label declares
    // under that name.
    static_cast<ui::View &>(*m_topLabel).setShadow(Qt::white, 1, kOldGuardianGlowRadius, { 1, 0 });
    m_userHeaderView = std::make_shared<LQUserHeaderView>();
    m_nameLevelView = std::make_shared<LQNameLevelView>();
    m_richLabel = LQBoardStyle::label(LQBoardStyle::georgia(14), Qt::white);
    for (const ui::View::Ptr &view : std::initializer_list<ui::View::Ptr> {
             m_topLabel, m_userHeaderView, m_nameLevelView, m_richLabel })
        contentView().addSubview(view);
}

void LQGuardianListTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QSizeF size = bounds().size();
    // The place and the head have fixed columns, 12 to 42 and 48 to 84, while the widths of the
    // name and the score follow the row's width. The head is centred vertically: in a row 50 high
    // it starts at y = (50 - 36) / 2 = 7.
    m_topLabel->setFrame({ 12, 0, 30, size.height() });
    m_userHeaderView->setFrame({ 48, (size.height() - 36) / 2, 36, 36 });
    m_nameLevelView->setFrame({ 92, 0, size.width() * 0.5, size.height() });
    m_richLabel->setFrame({ size.width() * 0.65, 0, size.width() * 0.3, size.height() });
}
