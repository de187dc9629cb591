#pragma once

#include "LQBaseTableViewCell.h"
#include "LQFriendInfosTableModel.h"

class LQNameLevelView;
class LQUserHeaderView;

// One friend: head with its level ring, the remark (else the nickname) with
// the level badge, and the swipe buttons "换分组" (0) and "备注" (1).
class YaoYouTableViewCell : public LQBaseTableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("cell");
    // Levels up to this one write the name in black.
    static constexpr int kPlainNameLevel = 2;

    explicit YaoYouTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQFriendInfosTableModel> &model);
    const std::shared_ptr<LQFriendInfosTableModel> &model() const { return m_model; }

    // The remark unless it is empty, else the nickname.
    static QString shownName(const LQFriendInfosTableModel &model);
    // "icon_head_girl" for sex 0, "icon_head_boy" for any other number.
    static QString placeholderName(const QString &sex);

    LQUserHeaderView *userHeaderView() const { return m_userHeaderView.get(); }
    LQNameLevelView *nameLevelView() const { return m_nameLevelView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQFriendInfosTableModel> m_model;
    std::shared_ptr<LQUserHeaderView> m_userHeaderView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
};
