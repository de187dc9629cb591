// One 60 Hz frame of the hot list with 1,000 rooms: the offset moves a steady
// step, cells are reused and the 375 x 667 window is drawn at 2x. Pictures are
// the placeholders, from memory. The baseline scrolls plain kit cells of the
// same heights the same way; budgetShare is the frame's share of 16.7 ms.
#include "LQHttpParamsModel.h"
#include "LQVevOzevHomeTableView.h"
#include "ScrollFrame.h"

namespace
{

constexpr int kRooms = 1000;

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

class PlainRows : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    explicit PlainRows(qreal height)
        : m_height(height)
    {
    }
    int numberOfRowsInSection(ui::TableView &, int) override { return kRooms; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(QStringLiteral("主播%1").arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return m_height;
    }

private:
    qreal m_height;
};

template <class Scene> void frames(benchmark::State &state, Scene &scene)
{
    for (auto _ : state) {
        scene.step();
        scene.draw();
    }
    bench::reportBudgetShare(state);
    state.counters["cellsMade"] = scene.table->createdCellCount();
}

struct HotScene : bench::TableScene<LQVevOzevHomeTableView> {
    HotScene()
        : TableScene(LQRoomListSource::make(LQHttpParamsModel::Hot))
    {
        table->source().list().merge(1, rooms(), kRooms, {});
        table->reloadData();
        table->layoutIfNeeded();
    }
};

struct PlainScene : bench::TableScene<ui::TableView> {
    explicit PlainScene(qreal height)
        : rows(height)
    {
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    PlainRows rows;
};

void BM_HotListFrame(benchmark::State &state)
{
    HotScene scene;
    frames(state, scene);
}
BENCHMARK(BM_HotListFrame);

void BM_PlainCellsFrame(benchmark::State &state)
{
    HotScene hot; // the same row heights as the hot list
    PlainScene scene(hot.table->heightOfRow(0));
    frames(state, scene);
}
BENCHMARK(BM_PlainCellsFrame);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { { .label = "hot list frame / plain cells frame",
            .measured = "^BM_HotListFrame$",
            .baseline = "^BM_PlainCellsFrame$" } });
}
