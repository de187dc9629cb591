#pragma once

#include "LQCustomSettingCell.h"

// A drawer menu row: the item's icon and title on a clear background, placed
// as the drawer draws them rather than as a settings row.
class LQLeftMenuCell : public LQCustomSettingCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LQLeftMenuCell");
    static constexpr qreal kRowHeight = 50;

    LQLeftMenuCell();
    ui::Label *titleLabel() { return textLabel(); }

    void layoutSubviews() override;
};
