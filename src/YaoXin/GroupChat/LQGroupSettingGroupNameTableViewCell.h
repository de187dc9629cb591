#pragma once

#include "TableViewCell.h"

namespace ui
{
class Label;
}

// The group-name row of the group settings (a sample name until groups come
// from the service).
class LQGroupSettingGroupNameTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qreal kHeight = 70;
    explicit LQGroupSettingGroupNameTableViewCell(const QString &reuseIdentifier = {});
    ui::Label &nameLabel() const { return *m_nameLabel; }

private:
    std::shared_ptr<ui::Label> m_nameLabel;
};
