#pragma once

#include "LQModelIndex.h"
#include "TableViewCell.h"

namespace ui
{
class TableView;
}

// Makes the cells of a group chat list: every message is a text cell.
class LQGroupChatCellManager
{
public:
    void registerCellForTableView(ui::TableView &tableView);
    // A text cell of the registered list filled with the model; null before
    // a list is registered.
    ui::TableViewCell::Ptr cellForModel(const LQModelPtr &model) const;

private:
    // Not owned: the list owns its manager.
    ui::TableView *m_tableView = nullptr;
};
