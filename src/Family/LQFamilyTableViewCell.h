#pragma once

#include "LQFamilyAnchorModel.h"

#include "TableViewCell.h"

namespace ui
{
class Button;
}
class LQNameLevelView;
class LQUserHeaderView;

// One anchor of the live room's family panel: the ringed head over the
// centred name with its level, and a badge: "Live_Host" for the family's
// head, "Live_Icon_1" for an anchor who is live, none on the recommendation.
class LQFamilyTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";
    enum class Badge { Family, None };

    explicit LQFamilyTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setupWithAnchor(const LQFamilyAnchorModel &anchor, Badge badge);

    LQUserHeaderView &headerView() const { return *m_headerView; }
    LQNameLevelView &nameView() const { return *m_nameView; }
    ui::Button &liveBtn() const { return *m_liveBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameView;
    std::shared_ptr<ui::Button> m_liveBtn;
};
