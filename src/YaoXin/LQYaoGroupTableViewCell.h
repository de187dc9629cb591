#pragma once

#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// A row of the group list: the group's round picture, name, owner and a time.
// Groups come from no service yet, so the rows show their blank captions.
class LQYaoGroupTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qreal kIconSide = 60;
    static constexpr qreal kIconRadius = 30;

    explicit LQYaoGroupTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = {});

    ui::Label &groupName() const { return *m_groupName; }
    ui::Label &groupOwner() const { return *m_groupOwner; }
    ui::Label &time() const { return *m_time; }
    ui::ImageView &groupIcon() const { return *m_groupIcon; }

private:
    std::shared_ptr<ui::Label> m_groupName;
    std::shared_ptr<ui::Label> m_groupOwner;
    std::shared_ptr<ui::Label> m_time;
    std::shared_ptr<ui::ImageView> m_groupIcon;
};
