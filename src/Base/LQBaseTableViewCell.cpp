/*
 * Turns swipe button models into the row actions of a table cell and forwards taps and the start
 * of a swipe to callbacks set on the cell.
 */
#include "LQBaseTableViewCell.h"

LQBaseTableViewCell::LQBaseTableViewCell(Style style, const QString &reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
}

void LQBaseTableViewCell::addRightSwipeButtonsWithSwipeButtonModelArray(
    const std::vector<LQSwipeButtonModel::Ptr> &models)
{
    std::vector<ui::TableViewRowAction> actions;
    for (const auto &model : models) {
        if (!model)
            continue;
        // Counts only the models kept: for A, null, B the callback gets 0 for A and 1 for B.
        const int index = int(actions.size());
        ui::TableViewRowAction action;
        action.style = ui::TableViewRowAction::Style::Normal;
        action.title = model->buttonTitle;
        action.backgroundColor = model->buttonBackgroundColor;
        // The table hides the buttons after every tap, with or without a callback.
        action.handler = [this, index](const ui::TableViewRowAction &, const ui::IndexPath &) {
            // Looked up at the tap, so the callback may be set or replaced after the buttons are
            // added.
            if (buttonClickBlock)
                buttonClickBlock(*this, index);
        };
        actions.push_back(std::move(action));
    }
    setOwnSwipeActions(std::move(actions));
}

void LQBaseTableViewCell::swipeWillBegin()
{
    if (swipeWillBeginBlock)
        swipeWillBeginBlock(*this);
}
