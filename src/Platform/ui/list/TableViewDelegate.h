#pragma once

#include "IndexPath.h"
#include "ScrollViewDelegate.h"
#include "TableViewCell.h"
#include "TableViewRowAction.h"

#include <optional>
#include <vector>

namespace ui
{

class TableView;

// What a table tells its owner and asks of it; every operation is optional.
// Heights default to the table's own row, header and footer heights.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual qreal heightForRowAtIndexPath(TableView &table, const IndexPath &);
    virtual qreal heightForHeaderInSection(TableView &table, int section);
    virtual qreal heightForFooterInSection(TableView &table, int section);
    virtual View::Ptr viewForHeaderInSection(TableView &, int) { return nullptr; }
    virtual View::Ptr viewForFooterInSection(TableView &, int) { return nullptr; }

    virtual void willDisplayCell(TableView &, TableViewCell &, const IndexPath &) { }
    virtual void didEndDisplayingCell(TableView &, TableViewCell &, const IndexPath &) { }

    virtual bool shouldHighlightRowAtIndexPath(TableView &, const IndexPath &) { return true; }
    // Answers the row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView &, const IndexPath &path)
    {
        return path;
    }
    virtual void didSelectRowAtIndexPath(TableView &, const IndexPath &) { }
    virtual void didDeselectRowAtIndexPath(TableView &, const IndexPath &) { }

    // Swipe buttons; none falls back to the delete button when the row can
    // be edited.
    virtual std::vector<TableViewRowAction> editActionsForRowAtIndexPath(
        TableView &, const IndexPath &)
    {
        return {};
    }
    virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(
        TableView &, const IndexPath &)
    {
        return TableViewCell::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView &, const IndexPath &);
    virtual void willBeginEditingRowAtIndexPath(TableView &, const IndexPath &) { }
    virtual void didEndEditingRowAtIndexPath(TableView &, const IndexPath &) { }
};

} // namespace ui
