// One 60 Hz frame of the hot list with 1,000 rooms: the offset moves a steady
// step, cells are reused and the 375 x 667 window is drawn at 2x. Pictures are
// the placeholders, from memory. The baseline scrolls plain kit cells of the
// same heights the same way; budgetShare is the frame's share of 16.7 ms.
#include "BenchRatio.h"
#include "LQHttpParamsModel.h"
#include "LQVevOzevHomeTableView.h"
#include "RunLoop.h"
#include "TableView.h"
#include "Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kRooms = 1000;
constexpr qreal kStepPt = 7; // about 420 pt/s at 60 frames a second
constexpr double kFrameBudgetSec = 1.0 / 60;

LQVevOzevAnchorList rooms()
{
    LQVevOzevAnchorList list;
    for (int i = 0; i < kRooms; ++i) {
        auto room = std::make_shared<LQVevOzevAnchorModel>();
        room->roomId = QString::number(40000 + i);
        room->uid = QString::number(20000 + i);
        room->nickname = QStringLiteral("主播%1").arg(i);
        room->city = QStringLiteral("上海");
        room->hot = QString::number(100 + i * 7);
        room->age = QString::number(18 + i % 20);
        room->sex = QString::number(i % 2);
        room->lev = QString::number(1 + i % 40);
        room->introduce = QStringLiteral("欢迎来到我的直播间");
        room->haveMC = QStringLiteral("1");
        list << room;
    }
    return list;
}

class PlainRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit PlainRows(qreal height) : m_height(height) {}
    int numberOfRowsInSection(ui::TableView &, int) override { return kRooms; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(QStringLiteral("主播%1").arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override { return m_height; }

private:
    qreal m_height;
};

void step(ui::TableView &table)
{
    qreal y = table.contentOffset().y() + kStepPt;
    if (y > table.maximumContentOffset().y())
        y = 0;
    table.setContentOffset({0, y});
}

template <class Scene>
void frames(benchmark::State &state, Scene &scene, ui::TableView &table)
{
    QImage frame(750, 1334, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        step(table);
        QPainter painter(&frame);
        painter.scale(2, 2);
        scene.window->render(painter);
    }
    state.counters["budgetShare"] =
        benchmark::Counter(double(state.iterations()) * kFrameBudgetSec, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cellsMade"] = table.createdCellCount();
}

struct HotScene {
    HotScene()
    {
        window = std::make_shared<ui::Window>();
        table = std::make_shared<LQVevOzevHomeTableView>(window->bounds(), LQRoomListSource::make(LQHttpParamsModel::Hot));
        table->source().list().merge(1, rooms(), kRooms, {});
        window->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LQVevOzevHomeTableView> table;
};

struct PlainScene {
    PlainScene(qreal height) : rows(height)
    {
        window = std::make_shared<ui::Window>();
        table = std::make_shared<ui::TableView>(window->bounds());
        window->addSubview(table);
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    PlainRows rows;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
};

void BM_HotListFrame(benchmark::State &state)
{
    HotScene scene;
    frames(state, scene, *scene.table);
}
BENCHMARK(BM_HotListFrame);

void BM_PlainCellsFrame(benchmark::State &state)
{
    HotScene hot; // the same row heights as the hot list
    PlainScene scene(hot.table->heightOfRow(0));
    frames(state, scene, *scene.table);
}
BENCHMARK(BM_PlainCellsFrame);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::RunLoop::main().useManualClock();
    return bench::runBenchmarks(argc, argv,
                                {{.label = "hot list frame / plain cells frame",
                                  .measured = "^BM_HotListFrame$",
                                  .baseline = "^BM_PlainCellsFrame$"}});
}
