#pragma once

#include "TableViewCell.h"

class LQNameLevelView;
class LQOnlineSearchModel;
class LQUserHeaderView;

// One found user: the head picture in its level ring, the name with its badge.
class LQOnlineSearchTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";
    explicit LQOnlineSearchTableViewCell(const QString &reuseIdentifier);

    void setModel(const LQOnlineSearchModel &model);
    LQUserHeaderView &headerView() const { return *m_headerView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::View> m_line;
};
