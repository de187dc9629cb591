#pragma once

#include "LQYaoXinCell.h"

class LQNameLevelView;
class LQUserHeaderView;

// Draws a one-to-one chat: the peer's head in a ring of the level's colour,
// the remark name (else the nickname) in the level's colour with its badge.
class LQNewSingleChatTableViewCell : public LQYaoXinCell
{
public:
    explicit LQNewSingleChatTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQYaoXinModel> &model);

    LQUserHeaderView &headerView() const { return *m_headerView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
};
