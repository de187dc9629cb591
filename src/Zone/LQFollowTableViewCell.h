/*
 * Declares a reusable table cell that owns its three subviews and is refilled through setModel.
 */
#pragma once

#include "LQFriendInfosTableModel.h"
#include "TableViewCell.h"

class LQNameLevelView;
class LQUserHeaderView;

// One fan: the head with its level ring and the name with its badge.
class LQFollowTableViewCell : public ui::TableViewCell
{
public:
    // The table has to register and dequeue with this same id.
    static inline const QString kReuseId = QStringLiteral("LQFollowTableViewCell");

    explicit LQFollowTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQFriendInfosTableModel> &model);
    // Both getters lend raw pointers; the cell keeps ownership, so they must not outlive it.
    LQUserHeaderView *headerView() const { return m_headerView.get(); }
    LQNameLevelView *nameView() const { return m_nameView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameView;
    std::shared_ptr<ui::View> m_separator;
};
