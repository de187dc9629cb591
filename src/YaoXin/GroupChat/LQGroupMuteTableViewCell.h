#pragma once

#include "TableViewCell.h"

namespace ui
{
class Switch;
}

// The mute row of the group settings, shown to the group's managers.
class LQGroupMuteTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qreal kHeight = 70;
    explicit LQGroupMuteTableViewCell(const QString &reuseIdentifier = {});
    ui::Switch &muteSwitch() const { return *m_muteSwitch; }

private:
    std::shared_ptr<ui::Switch> m_muteSwitch;
};
