#pragma once

#include "IndexPath.h"
#include "TableViewCell.h"

#include <QString>

namespace ui
{

class TableView;

// Answers what a table shows. Counts and cells are required; the rest
// answer as a data source that lacks them would.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView &) { return 1; }
    virtual int numberOfRowsInSection(TableView &, int section) = 0;
    virtual TableViewCell::Ptr cellForRowAtIndexPath(TableView &, const IndexPath &) = 0;
    virtual QString titleForHeaderInSection(TableView &, int) { return {}; }
    virtual QString titleForFooterInSection(TableView &, int) { return {}; }
    // Swipe-to-delete is offered only where a row can be edited: a data
    // source that commits no edits offers none.
    virtual bool canEditRowAtIndexPath(TableView &, const IndexPath &) { return false; }
    virtual void commitEditingStyle(TableView &, TableViewCell::EditingStyle, const IndexPath &) { }
    // What a row shows, the same for the same record wherever it moves (its
    // record's id); empty: rows have no such identity. A reload then hands
    // each row the cell that showed its record, which keeps its picture.
    virtual QString identityForRowAtIndexPath(TableView &, const IndexPath &) { return {}; }
};

} // namespace ui
