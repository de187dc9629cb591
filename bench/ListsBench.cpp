// The per-frame cost of scrolling a 10,000-row table with mixed row heights:
// moving the offset (finding the rows in sight, reusing cells) and, in the
// second case, drawing the frame as well.
#include "ScrollFrame.h"

namespace
{

// Scrolls, draws and reloads one long table. A scene registers the cell class, makes one object
// both data source and delegate, and lays the table out before any timing. Each benchmark builds
// its own scene, so no scroll position carries over between them.
constexpr int kRows = 10000;

class MixedRows : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    int numberOfRowsInSection(ui::TableView &, int) override { return kRows; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        // A reused cell may still have another row's look, so colour and accessory are set for
        // both outcomes: row 5 is grey with the indicator, row 6 white without.
        cell->contentView().setBackgroundColor(path.row % 2 ? QColor(0xF4, 0xF4, 0xF4) : Qt::white);
        cell->setAccessoryType(path.row % 5
                ? ui::TableViewCell::AccessoryType::None
                : ui::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        static constexpr qreal heights[] = { 44, 60, 88, 52, 120, 44, 72 };
        // Seven heights repeat, 480 in sum: row 9 gives 9 % 7 = 2, so 88.
        return heights[path.row % 7];
    }
};

struct Scene : bench::TableScene<ui::TableView> {
    Scene()
    {
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    MixedRows rows;
};

void BM_ScrollFrame(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state)
        scene.step();
    state.counters["cellsMade"] = scene.table->createdCellCount();
}
BENCHMARK(BM_ScrollFrame);

void BM_ScrollAndDrawFrame(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state) {
        scene.step();
        scene.draw();
    }
}
BENCHMARK(BM_ScrollAndDrawFrame);

void BM_ReloadGeometry(benchmark::State &state)
{
    Scene scene;
    // No layout is asked for here, so work a reload leaves to the next layout is not timed.
    for (auto _ : state)
        scene.table->reloadData();
}
BENCHMARK(BM_ReloadGeometry);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv);
}
