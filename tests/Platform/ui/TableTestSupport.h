/*
 * Gives table tests a real table in a window, fed from plain lists of strings. One source object
 * is both data source and delegate: the table asks it for counts, heights and cells, and it
 * records the selections and edit commits that the table reports back. A test fills the source,
 * calls makeTable before touching the table, and then compares the cells in sight with the same
 * lists. The expected text is read from the source at the time of the check, so a change to the
 * lists that the table has not taken in shows up as a mismatch.
 */
#pragma once

#include "ScrollTestSupport.h"
#include "TableView.h"

#include <QStringList>

#include <vector>

namespace uitest
{

// A cell that remembers the text it was given, so a test can see which
// record a row shows.
class TextCell : public ui::TableViewCell
{
public:
    using TableViewCell::TableViewCell;
    QString text;
    // Clearing the text means a recycled cell that nobody fills again shows up as empty, not with
    // the record of its former row.
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        text.clear();
    }
};

// Sections of texts; rows may have their own heights.
class TextSource : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    // Starts as one section without rows, so a test can assign sections[0] directly.
    std::vector<QStringList> sections { {} };
    // While empty, rows take the table's own rowHeight.
    std::function<qreal(const ui::IndexPath &)> height;
    std::vector<ui::IndexPath> selected;
    std::vector<ui::IndexPath> committed;
    bool editable = false;

    static QStringList numbered(int count, const QString &prefix = "row")
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << QString("%1 %2").arg(prefix).arg(i);
        return rows;
    }

    int numberOfSectionsInTableView(ui::TableView &) override { return int(sections.size()); }
    int numberOfRowsInSection(ui::TableView &, int section) override
    {
        return int(sections[size_t(section)].size());
    }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        // The unchecked cast relies on makeTable having registered TextCell under the same
        // identifier.
        auto cell = std::static_pointer_cast<TextCell>(table.dequeueReusableCell("text", path));
        cell->text = sections[size_t(path.section)][path.row];
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override
    {
        return height ? height(path) : table.rowHeight();
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        selected.push_back(path);
    }
    bool canEditRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override { return editable; }
    // Only the path is noted; the lists stay as they are, so a test that wants the row gone must
    // change sections itself.
    void commitEditingStyle(
        ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path) override
    {
        committed.push_back(path);
    }
};

class TableTest : public ScrollTest
{
protected:
    void makeTable(ui::TableView::Style style = ui::TableView::Style::Plain)
    {
        // The class is registered before the source is set, because the source dequeues cells by
        // that identifier as soon as the table asks for rows. The layout at the end makes the
        // first cells exist when this returns.
        table = std::make_shared<ui::TableView>(QRectF(0, 0, 375, 667), style);
        window->addSubview(table);
        table->registerClass<TextCell>("text");
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->layoutIfNeeded();
    }
    // Every row in sight shows the record of its index path, at its place.
    void expectRowsMatchTheData(const char *when)
    {
        // With no rows in sight the loop checks nothing, so an empty table passes.
        for (const auto &path : table->indexPathsForVisibleRows()) {
            auto cell = std::static_pointer_cast<TextCell>(table->cellForRowAtIndexPath(path));
            EXPECT_EQ(cell->text, source.sections[size_t(path.section)][path.row])
                << when << " at row " << path.row;
            EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(path)) << when;
            EXPECT_DOUBLE_EQ(cell->alpha(), 1) << when;
        }
    }
    // Gives a null string when the row has no cell, which compares equal to an empty text.
    QString textAt(int row, int section = 0)
    {
        auto cell = table->cellForRowAtIndexPath({ section, row });
        return cell ? std::static_pointer_cast<TextCell>(cell)->text : QString();
    }

    // Declared before the table that is handed its address, so it is destroyed after the fixture's
    // own reference to the table.
    TextSource source;
    std::shared_ptr<ui::TableView> table;
};

} // namespace uitest
