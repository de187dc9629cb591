#pragma once

#include "TableViewCell.h"

namespace ui
{
class Label;
}
class LQNameLevelView;
class LQUserHeaderView;

// A guardian's row of an earlier design: a place with a white glow, the head
// with its level ring, the name with its level and the score. The popup
// registers LQGuardianListCell under this row's name and shows that instead.
class LQGuardianListTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "LQGuardianListTableViewCell";

    explicit LQGuardianListTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    ui::Label &topLabel() const { return *m_topLabel; }
    LQUserHeaderView &userHeaderView() const { return *m_userHeaderView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }
    ui::Label &richLabel() const { return *m_richLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_topLabel;
    std::shared_ptr<LQUserHeaderView> m_userHeaderView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_richLabel;
};
