/*
 * Declares a reusable row that shares ownership of its model and its child views and hands out the
 * views as plain pointers.
 */
#pragma once

#include "LQBlackListModel.h"
#include "TableViewCell.h"

// Forward declarations are enough here, since the class holds these views through pointers; code
// that calls into them includes their headers.
class LQNameLevelView;
class LQUserHeaderView;

// One blocked user: head with level ring and the name in the level's colour.
class LQBlackListTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQBlackListTableViewCell");

    explicit LQBlackListTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQBlackListModel> &model);
    const std::shared_ptr<LQBlackListModel> &model() const { return m_model; }

    // The cell keeps ownership, so callers must not delete the pointer.
    LQUserHeaderView *headerView() const { return m_headerView.get(); }
    LQNameLevelView *nameView() const { return m_nameView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQBlackListModel> m_model;
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameView;
    std::shared_ptr<ui::View> m_separator;
};
