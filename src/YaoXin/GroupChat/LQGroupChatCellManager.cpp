/*
 * Hands out filled cells for a group chat list. registerCellForTableView has to run first: it
 * stores the list and registers the maker under the same identifier that cellForModel dequeues
 * with.
 */
#include "LQGroupChatCellManager.h"

#include "LQGroupChatTextCell.h"
#include "TableView.h"

void LQGroupChatCellManager::registerCellForTableView(ui::TableView &tableView)
{
    m_tableView = &tableView;
    tableView.registerClass(LQGroupChatTextCell::kReuseIdentifier,
        [](const QString &id) { return std::make_shared<LQGroupChatTextCell>(id); });
}

ui::TableViewCell::Ptr LQGroupChatCellManager::cellForModel(const LQModelPtr &model) const
{
    if (!m_tableView)
        return nullptr;
    ui::TableViewCell::Ptr cell
        = m_tableView->dequeueReusableCell(LQGroupChatTextCell::kReuseIdentifier);
    // A cell is made directly if the list has none to give.
    if (!cell)
        cell = std::make_shared<LQGroupChatTextCell>();
    if (auto *text = dynamic_cast<LQGroupChatTextCell *>(cell.get()))
        text->setupCellWithModel(model);
    return cell;
}
