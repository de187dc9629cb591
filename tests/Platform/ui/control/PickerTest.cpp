/*
 * Drives the picker view and the date picker on top of it with drags, taps and wheel events in a
 * test window, then reads back rows, dates and reports. A gesture only sets a wheel turning, so
 * the tests advance the clock by the settle time plus a last frame before they look at the result.
 * The points to touch come from the picker's own rectangles, converted to window coordinates, so
 * the tests need not know where a wheel or row is placed.
 */
#include "ScreensTestSupport.h"

#include "DatePicker.h"
#include "PickerView.h"

using namespace uitest;

namespace
{

// Two dependent wheels: the rows of component 1 belong to whichever province is selected in
// component 0. The city wheel therefore has to be reloaded after a province change, or it keeps
// the row count of the province before.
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
            // Reload first, then go back to row 0 (the arguments are row, component, animated): a
            // row kept from a longer list could lie past the end of a shorter one, as row 2 of 浙江
            // would in 四川.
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
    // The wheels take 0.3 and 0.6 of 375, that is 112.5 and 225. The 37.5 left over is split
    // between the two sides, so the first wheel starts at 18.75 and the second at 131.25.
    EXPECT_NEAR(picker->componentRect(0).width(), 112.5, 1e-9);
    EXPECT_NEAR(picker->componentRect(1).left(), 375 * 0.05 + 112.5, 1e-9);

    // Two rows up on the province wheel, slowly.
    const QPointF start = picker->convertRectTo(picker->componentRect(0), nullptr).center();
    drag(*window, start, QPointF(0, -2 * ui::PickerView::kRowHeight), 30,
        [this](qint64 ms) { advance(ms); });
    advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
    // 四川 has one city, so the count shows that the delegate reloaded the second wheel. Only the
    // row where the wheel came to rest is reported: neither row 1 on the way nor the selectRow
    // made by code adds an entry.
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
    EXPECT_EQ(cities.selections, (std::vector<std::pair<int, int>> { { 0, 2 } }));

    // A tap on the row below the middle band turns the wheel there.
    picker->selectRow(0, 0, false);
    // Selecting by code does not call didSelectRow, so the city wheel would still hold one row
    // here and have no second row to tap.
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

    // 2030 is past the maximum and lands on it. Neither setDate counts as a change, so the handler
    // has run only for the tap when the count is checked.
    picker->setDate(QDate(2030, 1, 1), false);
    EXPECT_EQ(picker->date(), QDate(2020, 6, 15));
    picker->setDate(QDate(2019, 1, 31), false);
    // 2000 to 2020 inclusive gives 21 year rows, with 2019 at row 19.
    EXPECT_EQ(picker->wheels().numberOfRowsInComponent(0), 21);
    EXPECT_EQ(picker->wheels().selectedRowInComponent(0), 19);

    // Turning the month wheel from January 31st to February gives the 28th.
    const QRectF feb = picker->wheels().rowRect(1, 1);
    window->tap(picker->wheels().convertRectTo(feb, nullptr).center());
    advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
    EXPECT_EQ(picker->date(), QDate(2019, 2, 28));
    EXPECT_EQ(picker->wheels().numberOfRowsInComponent(2), 28);
    // The day drops from 31 to 28 as part of the same turn, so the handler runs once, not twice.
    EXPECT_EQ(changes, 1);
}

TEST_F(PickerTest, TheWheelOverAWheelTurnsItARowANotchAndPassesOnAtItsEnds)
{
    auto picker = add<ui::DatePicker>(QRectF(0, 400, 375, ui::PickerView::kDefaultHeight));
    picker->setMinimumDate(QDate(2000, 1, 1));
    picker->setMaximumDate(QDate(2020, 12, 31));
    ui::PickerView &wheels = picker->wheels();
    const auto over = [&](int component) {
        return wheels.convertRectTo(wheels.componentRect(component), nullptr).center();
    };
    const qreal notch = 60; // a mouse notch at three lines
    enum { Year, Month, Day };
    struct Case {
        const char *what;
        int component;
        std::vector<qreal> deltas;
        bool lastTaken;
        QDate date;
    };
    // A positive delta turns to later rows. Small deltas add up, even across the settle time
    // between them: 10 + 10 = 20 is not yet a row, 10 + 10 + 15 = 35 turns one, and a notch of 60
    // still turns just one.
    const Case cases[] = {
        { "a notch down turns the month on", Month, { notch }, true, QDate(2019, 12, 15) },
        { "two notches up turn the year back twice", Year, { -notch, -notch }, true,
            QDate(2017, 11, 15) },
        { "touchpad travel short of a row is held", Day, { 10, 10 }, true, QDate(2019, 11, 15) },
        { "a row's height of it turns a row", Day, { 10, 10, 15 }, true, QDate(2019, 11, 16) },
        { "back and forth", Day, { -notch, notch }, true, QDate(2019, 11, 15) },
        { "past the last month the wheel is not the picker's", Month, { notch, notch }, false,
            QDate(2019, 12, 15) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // November leaves one month below it, so a first notch reaches December and a second finds
        // the end of the wheel.
        picker->setDate(QDate(2019, 11, 15), false);
        bool taken = false;
        for (const qreal delta : c.deltas) {
            taken = window->sendWheel(over(c.component), { 0, delta });
            advance(ui::PickerView::kSettleDurationMs + kLastFrameMs);
        }
        EXPECT_EQ(taken, c.lastTaken);
        EXPECT_EQ(picker->date(), c.date);
    }
}

} // namespace
