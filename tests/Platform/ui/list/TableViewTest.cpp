/*
 * Drives a TableView through the fixture's table, source and window and checks which cells exist,
 * where rows lie and what the source is asked. A test fills source.sections, calls makeTable(),
 * then scrolls, taps or updates, and lets time pass with advance(), in milliseconds, before it
 * looks at settled results. Data changes first and the table is told afterwards, because the table
 * holds an announced update against the counts it finds in the data. Expected numbers rest on a
 * table 375 points wide and 667 high, with rows 44 high unless a test gives other heights.
 */
#include "LayerAnimator.h"
#include "TableTestSupport.h"
#include "ViewAnimation.h"

#include <map>

using namespace uitest;
using ui::IndexPath;
using ui::TableView;

namespace
{

TEST_F(TableTest, TenThousandRowsMakeOnlyTheCellsInSight)
{
    source.sections = { TextSource::numbered(10000) };
    source.height = [](const IndexPath &p) { return p.row % 3 == 0 ? 80.0 : 44.0; };
    makeTable();
    const int inSight = int(table->visibleCells().size());
    // The tallest and the shortest row bound the count: with rows of 80 points 667 / 80 = 8 fit,
    // with rows of 44 points 667 / 44 = 15, and 2 more allow for rows cut by the top and bottom
    // edges.
    EXPECT_GE(inSight, 667 / 80);
    EXPECT_LE(inSight, 667 / 44 + 2);

    // A step of 97 points is longer than the tallest row, so rows leave and enter at every step.
    // The last offset is 399 * 97 = 38703, several hundred rows down, which a table that made a
    // new cell per row could not reach within inSight + 3 cells.
    for (int step = 0; step < 400; ++step)
        table->setContentOffset({ 0, step * 97.0 });
    EXPECT_LE(table->createdCellCount(), inSight + 3) << "cells are reused";
    expectRowsMatchTheData("after scrolling");

    // Of rows 0 to 7499, 2500 are multiples of 3 and 80 high, and 5000 are 44 high, so row 7500
    // starts at 420000. The scroll above stopped far short of it, so the position has to come from
    // the heights and not from cells already laid out.
    const qreal rowTop = table->rectForRowAtIndexPath({ 0, 7500 }).top();
    EXPECT_EQ(rowTop, 2500 * 80.0 + 5000 * 44.0);
    // One point into the row: row 7499 ends exactly at rowTop and is out of sight, which leaves
    // 7500 as the first visible row.
    table->setContentOffset({ 0, rowTop + 1 });
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath { 0, 7500 }));
    EXPECT_EQ(textAt(7500), "row 7500");
}

// A scroll inside an animation block slides the list; the rows it brings into
// sight (cells reused from rows gone out of sight) appear at their places
// instead of flying there from where they were.
TEST_F(TableTest, RowsComingIntoSightDuringAnAnimatedScrollAppearInPlace)
{
    source.sections = { TextSource::numbered(40) };
    makeTable();
    const int made = table->createdCellCount();
    // Five whole rows, 220 points: rows 0 to 15 are in sight before and 5 to 20 after, so five
    // cells leave as five rows arrive and hardly a new cell is needed.
    ui::ViewAnimation::animate(0.3, [&] { table->setContentOffset({ 0, 5 * 44.0 }); });
    // A third of the way into the 0.3 second animation, so the table is still sliding when it is
    // examined.
    advance(100);
    ui::LayerAnimator::shared().update();
    EXPECT_TRUE(ui::LayerAnimator::shared().hasAnimations(*table)) << "the list slides";
    EXPECT_LE(table->createdCellCount(), made + 1) << "the rows in sight reuse cells";
    expectRowsMatchTheData("mid-scroll");
    for (const auto &cell : table->visibleCells()) {
        EXPECT_FALSE(ui::LayerAnimator::shared().hasAnimations(*cell))
            << static_cast<TextCell &>(*cell).text.toStdString();
        // The presentation layer holds what is drawn at this moment. Its mapped bounds equal the
        // frame only if the cell itself is not on its way from an older place, while the table
        // around it still moves.
        EXPECT_EQ(cell->presentationLayer().toSuperview().mapRect(cell->bounds()), cell->frame());
    }
}

TEST_F(TableTest, GeometryOfSectionsHeadersFootersAndRows)
{
    // Header heights differ by section, 10 for the first and 30 for the others, so an offset taken
    // from the wrong section shows up in the positions below.
    struct Sized : TextSource {
        qreal heightForHeaderInSection(TableView &, int section) override
        {
            return section ? 30 : 10;
        }
        qreal heightForFooterInSection(TableView &, int) override { return 5; }
    } sized;
    // The middle section is empty on purpose: it still takes up its header and footer, 30 + 5 = 35
    // points, and must yield no row for any point in it.
    sized.sections = { TextSource::numbered(2), {}, TextSource::numbered(3) };
    source.sections = sized.sections;
    makeTable();
    table->setDelegate(&sized);
    table->setDataSource(&sized);
    // The table was made with the fixture's source, so it must load again before its geometry
    // follows the heights of the new delegate.
    table->reloadData();
    struct Case {
        QPointF point;
        std::optional<IndexPath> row;
    };
    // Section 0: header 0-10, rows 10-54, 54-98, footer 98-103; section 1: 103-138;
    // section 2: header 138-168, rows from 168.
    const Case cases[] = {
        { { 10, 5 }, std::nullopt },
        { { 10, 10 }, IndexPath { 0, 0 } },
        { { 10, 97 }, IndexPath { 0, 1 } },
        { { 10, 100 }, std::nullopt },
        { { 10, 120 }, std::nullopt },
        { { 10, 168 }, IndexPath { 2, 0 } },
        { { 10, 299 }, IndexPath { 2, 2 } },
        { { 10, 300 }, std::nullopt },
        { { -1, 20 }, std::nullopt },
    };
    // A row owns its top edge but not its bottom edge: y 10 is already row 0, while y 300, where
    // the last row ends (168 + 3 * 44), belongs to the footer. A point left of the table, at x -1,
    // hits no row although its y would.
    for (const Case &c : cases)
        EXPECT_EQ(table->indexPathForRowAtPoint(c.point), c.row) << "y " << c.point.y();
    EXPECT_EQ(table->rectForSection(1), QRectF(0, 103, 375, 35));
    EXPECT_EQ(table->contentSize().height(), 168 + 3 * 44 + 5);
}

TEST_F(TableTest, InsertAndDeleteKeepEveryRowAtItsPlace)
{
    source.sections = { TextSource::numbered(30) };
    makeTable();
    source.sections[0].insert(0, "new top");
    // Index 3 counts the row just put on top, so both paths given to insertRows are places in the
    // finished list, not in the old one.
    source.sections[0].insert(3, "new third");
    table->insertRows({ { 0, 0 }, { 0, 3 } }, TableView::RowAnimation::Fade);
    // Part of the way through the fade, so the alpha must lie strictly between 0 and 1; the
    // further 200 ms below let the animation finish before the rows are compared.
    advance(150);
    auto inserted = table->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(inserted);
    EXPECT_GT(inserted->alpha(), 0);
    EXPECT_LT(inserted->alpha(), 1) << "fading in";
    advance(200);
    expectRowsMatchTheData("after insert");

    // The higher index goes first, so that removing row 5 does not shift row 1. Both numbers are
    // therefore places in the list before the deletion, which is how deleteRows reads its paths.
    source.sections[0].removeAt(5);
    source.sections[0].removeAt(1);
    table->beginUpdates();
    table->deleteRows({ { 0, 1 }, { 0, 5 } }, TableView::RowAnimation::Right);
    table->endUpdates();
    advance(400);
    expectRowsMatchTheData("after delete");
    // 15 whole rows and a cut one, 16 in total. The count is exact, so a deleted row's cell that
    // lingered after its animation would fail here.
    EXPECT_EQ(int(table->visibleCells().size()), 667 / 44 + 1);
}

TEST_F(TableTest, UpdatesLayOutOnlyTheCellsWhoseSizeOrSeparatorChanged)
{
    // Counts layout passes per appearance. The counter returns to 0 in prepareForReuse, so a
    // reused cell starts like a new one and its count does not include work done for an earlier
    // row.
    struct CountingCell : TextCell {
        using TextCell::TextCell;
        int layouts = 0; // since the cell came into sight
        void prepareForReuse() override
        {
            TextCell::prepareForReuse();
            layouts = 0;
        }
        void layoutSubviews() override
        {
            TextCell::layoutSubviews();
            ++layouts;
        }
    };
    struct CountingSource : TextSource {
        ui::TableViewCell::Ptr cellForRowAtIndexPath(
            ui::TableView &table, const IndexPath &path) override
        {
            auto cell
                = std::static_pointer_cast<TextCell>(table.dequeueReusableCell("counting", path));
            cell->text = sections[size_t(path.section)][path.row];
            return cell;
        }
    } counting;
    counting.sections = { TextSource::numbered(30) };
    source.sections = counting.sections;
    makeTable();
    // The source dequeues by the name "counting", so the class must be registered before the
    // reload asks for cells.
    table->registerClass<CountingCell>("counting");
    table->setDataSource(&counting);
    table->setDelegate(&counting);
    table->reloadData();
    table->layoutIfNeeded();
    // Counts are keyed by the row's text and not by its index, because an insertion shifts the
    // indexes while the text still names the same record.
    const auto layoutsInSight = [&] {
        std::map<QString, int> counts;
        for (const auto &path : table->indexPathsForVisibleRows())
            counts[textAt(path.row)]
                = static_cast<CountingCell &>(*table->cellForRowAtIndexPath(path)).layouts;
        return counts;
    };

    auto before = layoutsInSight();
    counting.sections[0].insert(3, "new");
    table->insertRows({ { 0, 3 } }, TableView::RowAnimation::None);
    table->layoutIfNeeded();
    auto after = layoutsInSight();
    // The inserted row is laid out once, whether its cell is new or reused. Were the row missing,
    // the map's operator[] would give 0 and the check would fail.
    EXPECT_EQ(after["new"], 1);
    int moved = 0;
    for (const auto &[text, count] : before) {
        // A row pushed below the bottom edge by the insertion has no cell in sight any more and
        // nothing to compare.
        if (!after.contains(text))
            continue;
        EXPECT_EQ(after[text], count) << "kept row " << text.toStdString();
        ++moved;
    }
    // Keeps the loop above from passing with nothing compared: of 16 rows in sight, about one
    // drops out at the bottom.
    EXPECT_GT(moved, 10);

    // A new separator inset moves every line in sight, the cell's own inset its line only.
    before = layoutsInSight();
    table->setSeparatorInset({ 0, 0, 0, 0 });
    table->layoutIfNeeded();
    after = layoutsInSight();
    for (const auto &[text, count] : after)
        EXPECT_EQ(count, before[text] + 1) << text.toStdString();
    auto &second = static_cast<CountingCell &>(*table->cellForRowAtIndexPath({ 0, 1 }));
    // The same value is set twice: the first changes the inset and costs one layout, the second
    // changes nothing and must cost none, hence + 1 and not + 2 below.
    for (const qreal left : { 30.0, 30.0 }) {
        second.setSeparatorInset({ 0, left, 0, 0 });
        table->layoutIfNeeded();
    }
    EXPECT_EQ(second.layouts, after[textAt(1)] + 1);
}

TEST_F(TableTest, UpdateThatContradictsTheDataReloadsInstead)
{
    source.sections = { TextSource::numbered(5) };
    makeTable();
    // The data grows from 5 to 7 rows while one insertion is announced. 5 + 1 = 6 does not agree
    // with 7, so the table takes the data's count through a reload and logs a message.
    source.sections[0] << "extra"
                       << "extra 2";
    table->insertRows({ { 0, 5 } }, TableView::RowAnimation::Fade);
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    expectRowsMatchTheData("after refusal");
    EXPECT_FALSE(logLines.isEmpty());
}

TEST_F(TableTest, PrependedHistoryLeavesTheRowsInSightInPlace)
{
    source.sections = { TextSource::numbered(40, "old") };
    makeTable();
    table->setKeepsVisibleRowsInPlace(true);
    table->setContentOffset({ 0, 100 });
    // Row 3 starts at 3 * 44 = 132, so at offset 100 it stands 32 points below the table's top
    // edge. The same distance is checked after the insertion.
    const qreal screenY = table->cellForRowAtIndexPath({ 0, 3 })->frame().top() - 100;

    const QStringList history = TextSource::numbered(12, "history");
    source.sections[0] = history + source.sections[0];
    std::vector<IndexPath> paths;
    for (int i = 0; i < 12; ++i)
        paths.push_back({ 0, i });
    table->insertRows(paths, TableView::RowAnimation::None);

    // The offset grows by the height of what was put above, 12 * 44 = 528, to 628. The old row 3
    // is now row 15, at 660, and 660 - 628 is again 32. No time passes in between, so the
    // correction must be in place when insertRows returns.
    EXPECT_EQ(table->contentOffset().y(), 100 + 12 * 44);
    auto cell = table->cellForRowAtIndexPath({ 0, 15 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(std::static_pointer_cast<TextCell>(cell)->text, "old 3");
    EXPECT_EQ(cell->frame().top() - table->contentOffset().y(), screenY);
}

TEST_F(TableTest, ReloadRowsAndSectionsAskForFreshCells)
{
    source.sections = { TextSource::numbered(3), TextSource::numbered(2, "b") };
    makeTable();
    source.sections[0][1] = "changed";
    table->reloadRows({ { 0, 1 } }, TableView::RowAnimation::Fade);
    advance(400);
    EXPECT_EQ(textAt(1), "changed");
    // A section reload may change the number of rows, here from 2 to 4, without separate
    // insertions being announced.
    source.sections[1] = TextSource::numbered(4, "c");
    table->reloadSections({ 1 }, TableView::RowAnimation::Automatic);
    advance(400);
    EXPECT_EQ(table->numberOfRowsInSection(1), 4);
    expectRowsMatchTheData("after section reload");
}

// A chat list reloads after each new line, dropping its oldest: every row
// in sight moves up one. With identities, each record stays in the cell that
// showed it (a cell drawn from a picture keeps it); without, rows are handed
// cells as they come, and the rows still match the data either way.
TEST_F(TableTest, ReloadHandsEachRecordTheCellThatShowedIt)
{
    struct Identified : TextSource {
        bool identities = true;
        QString identityForRowAtIndexPath(ui::TableView &, const IndexPath &path) override
        {
            return identities ? sections[size_t(path.section)][path.row] : QString();
        }
    };
    for (const bool identities : { true, false }) {
        SCOPED_TRACE(identities ? "with identities" : "without");
        Identified identified;
        identified.identities = identities;
        identified.sections = { TextSource::numbered(12) };
        source.sections = identified.sections;
        makeTable();
        table->setDataSource(&identified);
        table->reloadData();
        table->layoutIfNeeded();
        // Raw pointers are enough, since they are compared and not followed. Twelve rows take 528
        // of 667 points, so the whole list is in sight and has cells to record.
        std::map<QString, const ui::TableViewCell *> shown;
        for (const auto &cell : table->visibleCells())
            shown[static_cast<TextCell &>(*cell).text] = cell.get();
        ASSERT_EQ(shown.size(), 12u);

        auto &rows = identified.sections[0];
        // The list becomes row 1, 2, 3, 5, 4, 6 and so on to 12. Dropping the first shifts the
        // records by one and the swap breaks their order, so neither the row index nor a constant
        // shift finds the right cell.
        rows.removeFirst();
        rows << "row 12";
        rows.swapItemsAt(3, 4);
        table->reloadData();
        table->layoutIfNeeded();
        // The fixture's copy is brought in step with the local source before the rows are checked
        // against the data.
        source.sections = identified.sections;
        expectRowsMatchTheData("after the reload");
        int kept = 0;
        // Stops before the last row: "row 12" was not there earlier, and shown.at() would throw
        // for it.
        for (int row = 0; row < 11; ++row)
            kept += table->cellForRowAtIndexPath({ 0, row }).get() == shown.at(rows[row]);
        if (identities)
            EXPECT_EQ(kept, 11);
        else
            EXPECT_LT(kept, 11) << "the plain reuse order hands rows other cells";
        // Takes this pass's table out of the window before the next pass makes another.
        table->removeFromSuperview();
    }
}

TEST_F(TableTest, UpdatesAskHeightsOnlyOfTheRowsTheyName)
{
    // A row's height follows its text, so a row that moved keeps its height.
    const auto heightOf = [](const QString &text) {
        // The last word's number modulo 4 picks 30, 40, 50 or 60, so "row 7" gives 30 + 3 * 10 =
        // 60, and a text starting with "new" gives 70. Neighbouring rows differ, so a height kept
        // for the wrong row moves the rows below it.
        return text.startsWith("new") ? 70.0 : 30.0 + text.section(' ', -1).toInt() % 4 * 10;
    };
    // The update changes the data and then tells the table. The paths in asked are sorted and use
    // the row numbers after the update, since that is where the table looks up heights.
    struct Case {
        const char *name;
        std::vector<QStringList> before;
        std::function<void(std::vector<QStringList> &, TableView &)> update;
        std::vector<IndexPath> asked;
    };
    const Case cases[] = {
        { "insert at the end", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                data[0] << "new end";
                t.insertRows({ { 0, 40 } }, TableView::RowAnimation::None);
            },
            { { 0, 40 } } },
        { "insert and delete in one batch", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                // Deletions name places before the batch, insertions places after it. "new a" goes
                // in at 2 and is pushed to 3 by "new b" at 0, hence the paths 0 and 3, while 30 is
                // still the old index.
                data[0].removeAt(30);
                data[0].insert(2, "new a");
                data[0].insert(0, "new b");
                t.beginUpdates();
                t.deleteRows({ { 0, 30 } }, TableView::RowAnimation::Fade);
                t.insertRows({ { 0, 0 }, { 0, 3 } }, TableView::RowAnimation::Fade);
                t.endUpdates();
            },
            { { 0, 0 }, { 0, 3 } } },
        { "updates one after the other", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                // Three separate updates, each correct for the data at its time. "new end" is row
                // 40 when inserted, 39 after the deletion and 40 again after the last insertion.
                data[0] << "new end";
                t.insertRows({ { 0, 40 } }, TableView::RowAnimation::None);
                data[0].removeAt(5);
                t.deleteRows({ { 0, 5 } }, TableView::RowAnimation::Fade);
                data[0].insert(1, "new c");
                t.insertRows({ { 0, 1 } }, TableView::RowAnimation::None);
            },
            { { 0, 1 }, { 0, 40 } } },
        { "reload a row", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                data[0][7] = "new text";
                t.reloadRows({ { 0, 7 } }, TableView::RowAnimation::None);
            },
            { { 0, 7 } } },
        { "reload a row below an insertion", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                // The reload names the row by its old index 7, but the insertion at 2 moves it to
                // 8, so its height must be asked at 8; asking at 7 would measure the neighbour
                // above.
                data[0][7] = "new text";
                data[0].insert(2, "new d");
                t.beginUpdates();
                t.reloadRows({ { 0, 7 } }, TableView::RowAnimation::None);
                t.insertRows({ { 0, 2 } }, TableView::RowAnimation::None);
                t.endUpdates();
            },
            { { 0, 2 }, { 0, 8 } } },
        { "delete the last rows", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                data[0].removeLast();
                data[0].removeLast();
                t.deleteRows({ { 0, 38 }, { 0, 39 } }, TableView::RowAnimation::None);
            },
            {} },
        { "reload the first row", { TextSource::numbered(40) },
            [](auto &data, TableView &t) {
                data[0][0] = "new first";
                t.reloadRows({ { 0, 0 } }, TableView::RowAnimation::None);
            },
            { { 0, 0 } } },
        { "insert into a section below a changed one",
            { TextSource::numbered(5), TextSource::numbered(30, "b") },
            [](auto &data, TableView &t) {
                data[0].insert(1, "new e");
                data[1].insert(20, "new f");
                t.insertRows({ { 0, 1 }, { 1, 20 } }, TableView::RowAnimation::None);
            },
            { { 0, 1 }, { 1, 20 } } },
        { "delete a section between two",
            { TextSource::numbered(5), TextSource::numbered(5, "b"), TextSource::numbered(3, "c") },
            [](auto &data, TableView &t) {
                // The third section becomes the second and brings its known heights along, so
                // nothing is asked.
                data.erase(data.begin() + 1);
                t.deleteSections({ 1 }, TableView::RowAnimation::None);
            },
            {} },
        { "insert a section", { TextSource::numbered(5), TextSource::numbered(5, "b") },
            [](auto &data, TableView &t) {
                data.insert(data.begin() + 1, QStringList { "new x", "new y" });
                t.insertSections({ 1 }, TableView::RowAnimation::None);
            },
            { { 1, 0 }, { 1, 1 } } },
    };
    for (const Case &c : cases) {
        source.sections = c.before;
        std::vector<IndexPath> asked;
        // Notes each question about a height before answering it from the current data, so the
        // list shows which rows were measured and how often.
        source.height = [&](const IndexPath &p) {
            asked.push_back(p);
            return heightOf(source.sections[size_t(p.section)][p.row]);
        };
        makeTable();
        // Drops the questions of the first load, leaving those the update causes.
        asked.clear();
        c.update(source.sections, *table);
        advance(400);
        // The order of the questions does not matter, but sorting keeps duplicates, so a row asked
        // twice still fails.
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(asked, c.asked) << c.name;

        // Every row where a fresh reload would put it.
        qreal top = 0;
        for (int s = 0; s < int(source.sections.size()); ++s) {
            top += table->rectForHeaderInSection(s).height();
            for (int r = 0; r < int(source.sections[size_t(s)].size()); ++r) {
                const qreal height = heightOf(source.sections[size_t(s)][r]);
                EXPECT_EQ(table->rectForRowAtIndexPath({ s, r }), QRectF(0, top, 375, height))
                    << c.name << " row " << s << "/" << r;
                top += height;
            }
            top += table->rectForFooterInSection(s).height();
        }
        EXPECT_EQ(table->contentSize().height(), top) << c.name;
        expectRowsMatchTheData(c.name);
        int rows = 0;
        for (const QStringList &section : source.sections)
            rows += int(section.size());
        // The list is not cleared first, so the total is the update's questions plus one for each
        // row now present. This also shows that reading the rectangles above asked nothing.
        table->reloadData();
        EXPECT_EQ(int(asked.size()), int(c.asked.size()) + rows)
            << c.name << ": a reload asks every row";
        table->removeFromSuperview();
    }
}

TEST_F(TableTest, TapSelectsTheRowUnderTheFingerOnce)
{
    source.sections = { TextSource::numbered(50) };
    makeTable();
    // 44 * 3 + 10 = 142 lies inside row 3, which spans 132 to 176.
    window->tap({ 100, 44 * 3 + 10 });
    ASSERT_EQ(source.selected.size(), 1u);
    EXPECT_EQ(source.selected[0], (IndexPath { 0, 3 }));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 3 })->isSelected());

    window->tap({ 100, 44 * 5 + 10 });
    // A second tap moves the selection instead of adding to it, so row 3 gives it up.
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 3 })->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath { 0, 5 }));

    // With animation the selected background has to stay in the cell while it fades and is removed
    // at the end, so it is looked at during the fade and again afterwards.
    table->deselectRowAtIndexPath({ 0, 5 }, true);
    auto cell = table->cellForRowAtIndexPath({ 0, 5 });
    ASSERT_TRUE(cell->selectedBackgroundView());
    advance(100);
    EXPECT_LT(cell->selectedBackgroundView()->alpha(), 1) << "fading out";
    advance(300);
    EXPECT_EQ(cell->selectedBackgroundView()->superview(), nullptr);
}

TEST_F(TableTest, DragsAndTapsThatCatchMomentumSelectNothing)
{
    source.sections = { TextSource::numbered(200) };
    makeTable();
    // A finger moving up 300 points scrolls the list and leaves it running on. The first tap only
    // halts it; the second, on a list at rest, selects. Just the number of selections is checked,
    // since the row under the finger depends on where the list stopped.
    drag({ 100, 500 }, { 100, 200 });
    EXPECT_TRUE(source.selected.empty());
    window->tap({ 100, 300 });
    EXPECT_TRUE(source.selected.empty()) << "the tap stopped the momentum";
    window->tap({ 100, 300 });
    EXPECT_EQ(source.selected.size(), 1u);
}

TEST_F(TableTest, PlainHeadersStickToTheTopOfTheirSection)
{
    source.sections = { TextSource::numbered(20), TextSource::numbered(20, "b") };
    struct Titled : TextSource {
        QString titleForHeaderInSection(TableView &, int s) override
        {
            return QString("S%1").arg(s);
        }
    } titled;
    titled.sections = source.sections;
    source.sections = titled.sections;
    makeTable();
    table->setDataSource(&titled);
    table->setDelegate(&titled);
    table->reloadData();
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 28);
    table->setContentOffset({ 0, 300 });
    EXPECT_EQ(table->headerViewForSection(0)->frame().top(), 300);
    const qreal secondTop = table->rectForHeaderInSection(1).top();
    // With 10 points of the section left, its header of 28 does not fit. It must end where the
    // next section begins, which puts its top 18 points above the visible edge.
    table->setContentOffset({ 0, secondTop - 10 });
    EXPECT_EQ(table->headerViewForSection(0)->frame().bottom(), secondTop) << "pushed up";
}

TEST_F(TableTest, ScrollToRowPlacesItAtTopMiddleOrBottom)
{
    source.sections = { TextSource::numbered(100) };
    makeTable();
    // Row 50 spans 2200 to 2244, which gives offset 2200 for the top, 2222 - 333.5 = 1888.5 for
    // the middle and 2244 - 667 = 1577 for the bottom.
    const QRectF row = table->rectForRowAtIndexPath({ 0, 50 });
    table->scrollToRowAtIndexPath({ 0, 50 }, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y(), row.top());
    table->scrollToRowAtIndexPath({ 0, 50 }, TableView::ScrollPosition::Middle, true);
    advance(400);
    EXPECT_EQ(table->contentOffset().y(), row.center().y() - 667 / 2.0);
    table->scrollToRowAtIndexPath({ 0, 50 }, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y(), row.bottom() - 667);
    // Row 99 has just its own 44 points of content from its top down, too little to fill the
    // table, so the offset stops at the maximum and the row shows further down.
    table->scrollToRowAtIndexPath({ 0, 99 }, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y()) << "clamped";
    EXPECT_EQ(textAt(99), "row 99");
}

TEST_F(TableTest, HeaderFooterAndBackgroundViews)
{
    source.sections = { TextSource::numbered(3) };
    makeTable();
    // Of the given size the height counts: the width of 10 gives way to the table's 375, as the
    // footer's frame below shows.
    table->setTableHeaderView(std::make_shared<ui::View>(QRectF(0, 0, 10, 200)));
    table->setTableFooterView(std::make_shared<ui::View>(QRectF(0, 0, 10, 50)));
    auto empty = std::make_shared<ui::View>();
    table->setBackgroundView(empty);
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).top(), 200);
    EXPECT_EQ(table->tableFooterView()->frame(), QRectF(0, 200 + 3 * 44, 375, 50));
    EXPECT_EQ(table->contentSize().height(), 200 + 3 * 44 + 50);
    table->setContentOffset({ 0, 40 });
    // The background's frame moves with the offset, which keeps it still on the screen. It must
    // also be the first subview, because later ones are drawn over it.
    EXPECT_EQ(empty->frame(), QRectF(0, 40, 375, 667)) << "the background stays in place";
    EXPECT_EQ(table->subviews().front().get(), empty.get());
}

} // namespace
