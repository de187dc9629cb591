/*
 * Draws a table with a header, a selected row and a row swiped open, then compares single pixels
 * with the expected colours. Sample points are worked out from a 28-point header and 44-point
 * rows, so a change of either height moves all of them.
 */
#include "Snapshot.h"
#include "TableTestSupport.h"

#include <QDir>

using namespace uitest;
using ui::IndexPath;

namespace
{

// Writes the image for a person to look at when LQ_SNAPSHOT_DIR is set.
void keep(const QImage &image, const QString &name)
{
    // With the variable unset or empty nothing is written, and the tests do not depend on the
    // file.
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name + ".png"));
}

TEST_F(TableTest, DrawsSeparatorsSelectionAndSwipeButtons)
{
    struct Rows : TextSource {
        std::vector<ui::TableViewRowAction> editActionsForRowAtIndexPath(
            ui::TableView &, const IndexPath &) override
        {
            ui::TableViewRowAction grey { ui::TableViewRowAction::Style::Normal, "备注", {}, {} };
            ui::TableViewRowAction orange { ui::TableViewRowAction::Style::Normal, "分组",
                QColor("#ff9500"), {} };
            return { grey, orange };
        }
        QString titleForHeaderInSection(ui::TableView &, int) override { return "好友"; }
    } rows;
    rows.sections = { TextSource::numbered(20) };
    // The fixture's own source gets the same rows before the table is made, so the row count stays
    // the same when the local source takes over.
    source.sections = rows.sections;
    makeTable();
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    table->cellForRowAtIndexPath({ 0, 2 })->setAccessoryType(
        ui::TableViewCell::AccessoryType::DisclosureIndicator);
    table->selectRowAtIndexPath({ 0, 1 }, false, ui::TableView::ScrollPosition::None);
    // Runs along the middle of row 3, at 28 + 3 x 44 + 22 = 182, and the pause after it lets the
    // buttons finish sliding.
    drag({ 300, 28 + 3 * 44 + 22 }, { 60, 28 + 3 * 44 + 22 }, 8, 16);
    advance(400);

    const QImage image = ui::snapshot(*window, 2);
    const auto at = [&image](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    keep(image, "table");
    const int headerY = 14;
    EXPECT_EQ(at(200, headerY), QColor(0xF7, 0xF7, 0xF7)) << "plain title header";
    const int row1 = 28 + 44 + 22;
    EXPECT_EQ(at(200, row1), QColor(0xD9, 0xD9, 0xD9)) << "selected row";
    EXPECT_EQ(at(200, 28 + 22), QColor(Qt::white));
    // The separator runs from the inset to the right edge, on the row's last line.
    EXPECT_EQ(at(200, 28 + 44 - 0.25), QColor(0xC8, 0xC7, 0xCC));
    EXPECT_NE(at(5, 28 + 44 - 0.25), QColor(0xC8, 0xC7, 0xCC));
    const int row3 = 28 + 3 * 44 + 22;
    // Sampled 2 points from the right edge and 15 above the row's middle.
    EXPECT_EQ(at(373, row3 - 15), QColor("#ff9500")) << "second button at the edge";
}

} // namespace
