/*
 * Fallback answers for delegates that do not override them: heights are read from the asking table
 * at each call, and the delete button's title is a fixed Chinese text.
 */
#include "TableViewDelegate.h"

#include "TableView.h"

namespace ui
{

qreal TableViewDelegate::heightForRowAtIndexPath(TableView &table, const IndexPath &)
{
    return table.rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView &table, int)
{
    return table.sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView &table, int)
{
    return table.sectionFooterHeight();
}

QString TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(
    TableView &, const IndexPath &)
{
    return QStringLiteral("删除");
}

} // namespace ui
