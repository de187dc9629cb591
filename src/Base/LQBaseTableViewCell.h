#pragma once

#include "LQSwipeButtonModel.h"
#include "TableViewCell.h"

#include <functional>
#include <vector>

// The parent of list rows that reveal buttons on the right when swiped to
// the left. The buttons stand still and are uncovered as the row slides,
// without a bounce; a tap reports the button's index and hides them again.
// The list sets both callbacks each time it configures a row.
class LQBaseTableViewCell : public ui::TableViewCell
{
public:
    using ButtonClickBlock = std::function<void(LQBaseTableViewCell &cell, int index)>;
    using SwipeWillBeginBlock = std::function<void(LQBaseTableViewCell &cell)>;

    explicit LQBaseTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {});

    // Replaces the right-side buttons: one per model, in order; an empty
    // list leaves the row without buttons.
    void addRightSwipeButtonsWithSwipeButtonModelArray(
        const std::vector<LQSwipeButtonModel::Ptr> &models);

    ButtonClickBlock buttonClickBlock;
    SwipeWillBeginBlock swipeWillBeginBlock;

protected:
    void swipeWillBegin() override;
};
