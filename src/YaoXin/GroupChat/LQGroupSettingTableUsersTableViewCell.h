#pragma once

#include "TableViewCell.h"

class LQGroupUsersCollectionView;

// The members row of the group settings: its caption over the members grid.
class LQGroupSettingTableUsersTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qreal kHeight = 200;
    static constexpr qreal kCaptionHeight = 40;
    explicit LQGroupSettingTableUsersTableViewCell(const QString &reuseIdentifier = {});
    LQGroupUsersCollectionView &usersView() const { return *m_usersView; }

private:
    std::shared_ptr<LQGroupUsersCollectionView> m_usersView;
};
