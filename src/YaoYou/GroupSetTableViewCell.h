#pragma once

#include "TableViewCell.h"

#include <array>
#include <functional>

namespace ui
{
class Button;
}

// The group chooser under a friend row: one button per group ("亲密",
// "好友", "熟人", "初识"), reporting the index 0 to 3.
class GroupSetTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("setCell");

    explicit GroupSetTableViewCell(const QString &reuseIdentifier);

    std::function<void(int index)> groupSetBlock;

    ui::Button *button(int index) const { return m_buttons.at(size_t(index)).get(); }

    void layoutSubviews() override;

private:
    std::array<std::shared_ptr<ui::Button>, 4> m_buttons;
};
