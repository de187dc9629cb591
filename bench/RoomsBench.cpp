// One 60 Hz frame of the hot list with 1,000 rooms: the offset moves a steady
// step, cells are reused and the 375 x 667 window is drawn at 2x. Pictures are
// the placeholders, from memory. The baseline scrolls plain kit cells of the
// same heights the same way; budgetShare is the frame's share of 16.7 ms.
//
// A first page of the hot list as its reply arrives: the body read as the
// HTTP layer reads it, its page taken by the list and stored in the list's
// table, until the database queue has written it. 50,000 rooms is a hostile
// reply, 60 a usual page; uiMs is the part the main thread waits for. What
// is left of the hostile reply is reading its 50,000 rooms of JSON, as the
// HTTP layer reads every reply.
#include "LQDBHelper.h"
#include "LQHttpHelper.h"
#include "LQHttpParamsModel.h"
#include "LQStorageTables.h"
#include "LQVevOzevHomeTableView.h"
#include "PeakMemory.h"
#include "ScrollFrame.h"
#include "UserDatabase.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

QByteArray roomListReply(int rooms)
{
    QJsonArray list;
    for (int i = 0; i < rooms; ++i)
        list.append(QJsonObject { { "roomId", QString::number(40000 + i) },
            { "uid", QString::number(20000 + i) }, { "nickname", QStringLiteral("主播%1").arg(i) },
            { "city", QStringLiteral("上海") }, { "hot", QString::number(100 + i * 7) },
            { "lev", QString::number(1 + i % 40) }, { "haveMC", "1" },
            { "introduce", QStringLiteral("欢迎来到我的直播间") },
            { "face", QStringLiteral("face/%1.jpg").arg(i) } });
    return QJsonDocument(QJsonObject { { "code", 1 }, { "msg", "" }, { "rooms", list },
                             { "dataKey", "dk-bench" }, { "pageSize", "60" } })
        .toJson(QJsonDocument::Compact);
}

void BM_RoomListReply(benchmark::State &state)
{
    static bench::UserDatabase database(QStringLiteral("10001"));
    const QByteArray body = roomListReply(int(state.range(0)));
    auto source = LQRoomListSource::make(LQHttpParamsModel::Hot);
    bench::PeakMemory peak;
    qint64 uiNs = 0;
    for (auto _ : state) {
        LQHttpParamsModel::shareHttpParams().type = LQHttpParamsModel::Hot;
        QElapsedTimer ui;
        ui.start();
        const QVariantMap reply = LQHttpHelper::parseDictionaryWithResponseObject(body).toMap();
        source->answeredPage(1, {}, LQVevOzevHttpHelper::anchorPageOfReply(reply, 1));
        uiNs += ui.nsecsElapsed();
        // A read waits for the write queued before it.
        benchmark::DoNotOptimize(
            LQDBHelper::selectDataCountWithName(LQStorageTables::kHotVevOzev, {}));
    }
    state.counters["uiMs"] = double(uiNs) / 1e6 / double(state.iterations());
    state.counters["rows"] = double(source->list().rooms().size());
    state.counters["peak_bytes"] = peak.grownBytes();
}
BENCHMARK(BM_RoomListReply)->Arg(60)->Arg(50'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { { .label = "hot list frame / plain cells frame",
              .measured = "^BM_HotListFrame$",
              .baseline = "^BM_PlainCellsFrame$" },
            { .label = "room list reply of 50,000 rooms / of 60",
                .measured = "^BM_RoomListReply/50000$",
                .baseline = "^BM_RoomListReply/60$",
                .target = bench::atMost(1000) },
            { .label = "room list reply of 50,000 rooms peak memory / one screen-sized picture",
                .measured = "^BM_RoomListReply/50000$",
                .baselineSec = bench::PeakMemory::kScreenPictureBytes,
                .baselineLabel = "(2048 x 2048 x 4 bytes)",
                .target = bench::atMost(10),
                .bytesCounter = "peak_bytes" } });
}
