#include "ScreensTestSupport.h"

#include "DatePicker.h"
#include "PickerView.h"

using namespace uitest;

namespace
{

class Cities : public ui::PickerViewDataSource, public ui::PickerViewDelegate
{
public:
    QStringList provinces { "广东", "浙江", "四川" };
    QList<QStringList> cities { { "广州", "深圳" }, { "杭州", "宁波", "温州" }, { "成都" } };
    std::vector<std::pair<int, int>> selections;
    ui::PickerView *picker = nullptr;

    int numberOfComponents(ui::PickerView &) override { return 2; }
    int numberOfRows(ui::PickerView &p, int component) override
    {
        return component == 0 ? int(provinces.size())
                              : int(cities[p.selectedRowInComponent(0)].size());
    }
    QString titleForRow(ui::PickerView &p, int row, int component) override
    {
        return component == 0 ? provinces[row] : cities[p.selectedRowInComponent(0)][row];
    }
    void didSelectRow(ui::PickerView &p, int row, int component) override
    {
        selections.emplace_back(component, row);
        if (component == 0) {
            p.reloadComponent(1);
            p.selectRow(0, 1, false);
        }
    }
    qreal widthForComponent(ui::PickerView &p, int component) override
    {
        return p.bounds().width() * (component == 0 ? 0.3 : 0.6);
    }
};

class PickerTest : public AnimationTest
{
};

TEST_F(PickerTest, WheelsTakeTheirWidthsAndAPanSettlesOnARowAndTells)
{
    Cities cities;
    auto picker = add<ui::PickerView>(QRectF(0, 400, 375, ui::PickerView::kDefaultHeight));
    picker->setDelegate(&cities);
    picker->setDataSource(&cities);
    EXPECT_NEAR(picker->componentRect(0).width(), 112.5, 1e-9);
    EXPECT_NEAR(picker->componentRect(1).left(), 375 * 0.05 + 112.5, 1e-9);

    // Two rows up on the province wheel, slowly.
    const QPointF start = picker->convertRectTo(picker->componentRect(0), nullptr).center();
    drag(*window, start, QPointF(0, -2 * ui::PickerView::kRowHeight), 30,
        [this](qint64 ms) { advance(ms); });
    advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
    EXPECT_EQ(cities.selections, (std::vector<std::pair<int, int>> { { 0, 2 } }));

    // A tap on the row below the middle band turns the wheel there.
    picker->selectRow(0, 0, false);
    picker->reloadComponent(1);
    const QRectF below = picker->rowRect(1, 1);
    window->tap(picker->convertRectTo(below, nullptr).center());
    advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
}

TEST_F(PickerTest, DatePickerStaysInsideItsRangeAndClampsTheDay)
{
    auto picker = add<ui::DatePicker>(QRectF(0, 400, 375, ui::PickerView::kDefaultHeight));
    picker->setMinimumDate(QDate(2000, 1, 1));
    picker->setMaximumDate(QDate(2020, 6, 15));
    int changes = 0;
    picker->setValueChangedHandler([&](ui::DatePicker &) { ++changes; });

    picker->setDate(QDate(2030, 1, 1), false);
    EXPECT_EQ(picker->date(), QDate(2020, 6, 15));
    picker->setDate(QDate(2019, 1, 31), false);
    EXPECT_EQ(picker->wheels().numberOfRowsInComponent(0), 21);
    EXPECT_EQ(picker->wheels().selectedRowInComponent(0), 19);

    // Turning the month wheel from January 31st to February gives the 28th.
    const QRectF feb = picker->wheels().rowRect(1, 1);
    window->tap(picker->wheels().convertRectTo(feb, nullptr).center());
    advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
    EXPECT_EQ(picker->date(), QDate(2019, 2, 28));
    EXPECT_EQ(picker->wheels().numberOfRowsInComponent(2), 28);
    EXPECT_EQ(changes, 1);
}

} // namespace
