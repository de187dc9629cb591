/*
 * Lays out one table row for each look a cell can have and checks where title, detail, picture and
 * accessory end up. A fixed list of rows feeds the table through one object that is both data
 * source and delegate, and the tests pick rows by their index in that list. Frames are converted
 * to the cell's coordinates, so the expected numbers are margins and gaps within a 375-point row.
 * The last test draws the window and looks for text ink in the pixels.
 */
#include "AnimationTestSupport.h"
#include "Image.h"
#include "Snapshot.h"
#include "Switch.h"
#include "TableView.h"

#include <gtest/gtest.h>

using namespace ui;
using Style = TableViewCell::Style;
using Accessory = TableViewCell::AccessoryType;

namespace
{

// One row per look: style, title, detail, picture, accessory, height.
struct Row {
    Style style;
    QString title;
    QString detail;
    bool picture = false;
    Accessory accessory = Accessory::None;
    bool toggle = false;
    qreal height = 44;
};

// The position of a row is its name in the tests, so a new look belongs at the end. Row 2 is 76
// points high to give its long detail room to wrap.
const std::vector<Row> kRows = {
    { Style::Default, "默认样式", {}, true },
    { Style::Value1, "昵称", "小鱼儿", false, Accessory::DisclosureIndicator },
    { Style::Value1, "个性签名",
        "每天都要开开心心的，直播间见！周一到周五晚上八点准时开播，不见不散", false,
        Accessory::DisclosureIndicator, false, 76 },
    { Style::Subtitle, "系统消息", "你的实名认证已通过", true },
    { Style::Value2, "地区", "浙江 杭州" },
    { Style::Default, "仅限好友", {}, false, Accessory::Checkmark },
    { Style::Value1, "新消息提醒", {}, false, Accessory::None, true },
};

class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfRowsInSection(TableView &, int) override { return int(kRows.size()); }
    TableViewCell::Ptr cellForRowAtIndexPath(TableView &, const IndexPath &path) override
    {
        const Row &row = kRows[size_t(path.row)];
        auto cell = std::make_shared<TableViewCell>(row.style);
        cell->textLabel()->setText(row.title);
        // The Default style has no detail label and returns null here, so the check is needed for
        // rows 0 and 5.
        if (Label *detail = cell->detailTextLabel()) {
            detail->setText(row.detail);
            // Zero means no limit on the number of lines, which lets the long detail of row 2
            // wrap.
            detail->setNumberOfLines(0);
        }
        if (row.picture)
            cell->imageView()->setImage(Image::named("icon_vevozev_default"));
        cell->setAccessoryType(row.accessory);
        if (row.toggle)
            cell->setAccessoryView(std::make_shared<Switch>());
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView &, const IndexPath &path) override
    {
        return kRows[size_t(path.row)].height;
    }
};

class TableCellStylesTest : public uitest::AnimationTest
{
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        table = std::make_shared<TableView>(QRectF(0, 0, 375, 667), TableView::Style::Grouped);
        window->addSubview(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        // Frames are read straight after setup, so the layout has to be done by then.
        window->layoutIfNeeded();
    }
    // Meant for rows on screen. The seven rows need 6 x 44 + 76 = 340 of the table's 667 points,
    // so there is no scrolling to do first.
    TableViewCell &cell(int row) { return *table->cellForRowAtIndexPath({ 0, row }); }
    // A part's frame in the cell's coordinates.
    QRectF inCell(int row, const View &part)
    {
        // Converting from the part's own bounds gives the right frame however deep the part is
        // nested in the cell.
        return part.convertRectTo(part.bounds(), &cell(row));
    }

    Rows rows;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(TableCellStylesTest, DefaultStylePutsThePictureBeforeTheTitleAndHasNoDetail)
{
    EXPECT_EQ(cell(0).detailTextLabel(), nullptr);
    const QRectF picture = inCell(0, *cell(0).imageView());
    EXPECT_EQ(picture, QRectF(15, 0, 44, 44)) << "a 100-point picture is fitted to the row";
    // The title starts one 15-point gap after the picture, at 15 + 44 + 15 = 74. Without a picture
    // the gap goes too and only the margin of 15 is left.
    EXPECT_DOUBLE_EQ(inCell(0, *cell(0).textLabel()).left(), picture.right() + 15);
    EXPECT_DOUBLE_EQ(inCell(5, *cell(5).textLabel()).left(), 15) << "no picture, no gap";
}

TEST_F(TableCellStylesTest, Value1DetailIsRightAlignedBeforeTheAccessoryAndWrapsWhenLong)
{
    const QRectF title = inCell(1, *cell(1).textLabel());
    const QRectF detail = inCell(1, *cell(1).detailTextLabel());
    EXPECT_DOUBLE_EQ(title.left(), 15);
    EXPECT_GT(detail.left(), title.right());
    // The detail has to end by 342, which keeps 33 points free for the chevron and its margins.
    EXPECT_LE(detail.right(), 375 - 33) << "clear of the disclosure chevron";
    EXPECT_NEAR(title.center().y(), 22, 0.5);
    EXPECT_NEAR(detail.center().y(), 22, 0.5);

    const Label &longDetail = *cell(2).detailTextLabel();
    const QRectF wrapped = inCell(2, longDetail);
    // Measured with ample width so that the text stays on one line. More than 1.5 times that
    // height can then only come from a second line.
    const qreal oneLine = longDetail.sizeThatFits(QSizeF(1000, 1000)).height();
    EXPECT_GT(wrapped.height(), 1.5 * oneLine) << "several lines";
    EXPECT_GE(wrapped.top(), 0);
    EXPECT_LE(wrapped.bottom(), 76);
    EXPECT_GT(wrapped.left(), inCell(2, *cell(2).textLabel()).right());
}

TEST_F(TableCellStylesTest, SubtitleStacksAndValue2KeepsItsTitleColumn)
{
    const QRectF title = inCell(3, *cell(3).textLabel());
    const QRectF detail = inCell(3, *cell(3).detailTextLabel());
    EXPECT_DOUBLE_EQ(title.left(), detail.left());
    EXPECT_GT(detail.top(), title.bottom());
    // The middle between the title's top and the detail's bottom is the row's middle, 44 / 2 = 22,
    // so the two labels are centred together and not one by one.
    EXPECT_NEAR((title.top() + detail.bottom()) / 2, 22, 0.5) << "centred as a block";

    const QRectF column = inCell(4, *cell(4).textLabel());
    // The title column has a fixed width whatever the text, so details line up from row to row, 6
    // points after it.
    EXPECT_EQ(column.width(), 67);
    EXPECT_DOUBLE_EQ(inCell(4, *cell(4).detailTextLabel()).left(), column.right() + 6);
}

TEST_F(TableCellStylesTest, ASwitchAccessorySitsAtTheRightEdgeAndTheTitleFollowsLaterChanges)
{
    const QRectF toggle = inCell(6, *cell(6).accessoryView());
    EXPECT_DOUBLE_EQ(toggle.right(), 375 - 15);
    EXPECT_NEAR(toggle.center().y(), 22, 0.5);

    // A reused cell given a picture later lays its title out again.
    cell(5).imageView()->setImage(Image::named("icon_vevozev_default"));
    window->layoutIfNeeded();
    // This is the same 74 that row 0 has with its picture from the start, so a late picture must
    // leave no trace of the earlier layout at 15.
    EXPECT_DOUBLE_EQ(inCell(5, *cell(5).textLabel()).left(), 15 + 44 + 15);
}

TEST_F(TableCellStylesTest, DrawsEachStyle)
{
    const QImage image = snapshot(*window, 2);
    keep(image, "table-cell-styles");
    // Takes points and reads pixels: the snapshot has two pixels to a point, so (10, 20) reads
    // pixel (20, 40).
    const auto at = [&image](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    // Some ink of the title and of the grey detail on the second row.
    const QRectF title = cell(1).textLabel()->convertRectTo(cell(1).textLabel()->bounds(), nullptr);
    const QRectF detail
        = cell(1).detailTextLabel()->convertRectTo(cell(1).detailTextLabel()->bounds(), nullptr);
    // Steps by half a point, which is one pixel at this scale, and stops at the first pixel that
    // passes. Rects must be in window coordinates, hence the nullptr target in the conversions
    // above.
    const auto inked = [&](const QRectF &r, auto test) {
        for (qreal x = r.left(); x < r.right(); x += 0.5)
            for (qreal y = r.top(); y < r.bottom(); y += 0.5)
                if (test(at(x, y)))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(title, [](const QColor &c) { return c.lightness() < 60; }));
    // Lightness between 100 and 200 leaves out the white ground and solid dark text, and close red
    // and blue values keep the match to a neutral grey.
    EXPECT_TRUE(inked(detail, [](const QColor &c) {
        return c.lightness() < 200 && c.lightness() > 100 && std::abs(c.red() - c.blue()) < 20;
    }));
}
