// The per-frame cost of scrolling a 10,000-row table with mixed row heights:
// moving the offset (finding the rows in sight, reusing cells) and, in the
// second case, drawing the frame as well.
#include "BenchRatio.h"
#include "RunLoop.h"
#include "TableView.h"
#include "ViewRenderer.h"
#include "Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>


namespace {

constexpr int kRows = 10000;
constexpr qreal kStepPt = 7; // about 420 pt/s at 60 frames a second

class MixedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRowsInSection(ui::TableView &, int) override { return kRows; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &table,
                                                 const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->contentView().setBackgroundColor(path.row % 2 ? QColor(0xF4, 0xF4, 0xF4) : Qt::white);
        cell->setAccessoryType(path.row % 5 ? ui::TableViewCell::AccessoryType::None
                                            : ui::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        static constexpr qreal heights[] = {44, 60, 88, 52, 120, 44, 72};
        return heights[path.row % 7];
    }
};

struct Scene {
    Scene()
    {
        window = std::make_shared<ui::Window>();
        table = std::make_shared<ui::TableView>(window->bounds());
        window->addSubview(table);
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    void step()
    {
        qreal y = table->contentOffset().y() + kStepPt;
        if (y > table->maximumContentOffset().y())
            y = 0;
        table->setContentOffset({0, y});
    }
    MixedRows rows;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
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
    QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.step();
        QPainter painter(&frame);
        painter.scale(2, 2);
        scene.window->render(painter);
    }
}
BENCHMARK(BM_ScrollAndDrawFrame);

void BM_ReloadGeometry(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state)
        scene.table->reloadData();
}
BENCHMARK(BM_ReloadGeometry);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::RunLoop::main().useManualClock();
    return bench::runBenchmarks(argc, argv);
}
