/*
 * Acts as its own data source and delegate: row counts and models come from m_dataSourceHelper,
 * and m_cellManager, registered on the table at construction, turns each model into a cell.
 */
#include "LQGroupChatTableView.h"

LQGroupChatTableView::LQGroupChatTableView(const QRectF &frame, Style style)
    : LQChatTableView(frame, style)
{
    setDataSource(this);
    setDelegate(this);
    setBackgroundColor(Qt::transparent);
    m_cellManager.registerCellForTableView(*this);
}

int LQGroupChatTableView::numberOfRowsInSection(ui::TableView &, int)
{
    return m_dataSourceHelper.numberOfData();
}

ui::TableViewCell::Ptr LQGroupChatTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    ui::TableViewCell::Ptr cell
        = m_cellManager.cellForModel(m_dataSourceHelper.modelAtIndex(path.row));
    // A null from the manager becomes a blank cell, so the table is never handed a null pointer.
    return cell ? cell : std::make_shared<ui::TableViewCell>();
}
