/*
 * Measures a built QTextDocument so that tests can compare it with limits. documentShape() goes
 * once over the blocks for its first three counts, then starts two recursive walks at the root
 * frame, one for table nesting and one for grid size.
 */
#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace lqtest
{

// What a built rich-text document holds, by the kinds its parser pays for.
struct DocumentShape {
    int blocks = 0;
    int fragments = 0;
    int listItems = 0;
    int tableDepth = 0; // tables inside tables
    int gridCells = 0; // of every table, rows times columns
};

inline int tableDepth(const QTextFrame &frame)
{
    int deepest = 0;
    // A frame that is no table adds no level but is still searched, so a table within it counts.
    for (const QTextFrame *child : frame.childFrames())
        deepest = std::max(
            deepest, tableDepth(*child) + (qobject_cast<const QTextTable *>(child) ? 1 : 0));
    return deepest;
}

inline int gridCells(const QTextFrame &frame)
{
    int cells = 0;
    for (const QTextFrame *child : frame.childFrames()) {
        cells += gridCells(*child);
        // A 2 by 3 table holding a 1 by 4 table gives 6 + 4 = 10.
        if (const auto *table = qobject_cast<const QTextTable *>(child))
            cells += table->rows() * table->columns();
    }
    return cells;
}

inline DocumentShape documentShape(const QTextDocument &document)
{
    DocumentShape shape;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ++shape.blocks;
        if (block.textList())
            ++shape.listItems;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            ++shape.fragments;
    }
    shape.tableDepth = tableDepth(*document.rootFrame());
    shape.gridCells = gridCells(*document.rootFrame());
    return shape;
}

} // namespace lqtest
