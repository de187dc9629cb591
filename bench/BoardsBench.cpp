// One 60 Hz frame of the onlooker board page with 1,000 rows (50 pages of 20
// handed to the page as the server lists them, backwards, and sorted in):
// the list moves a steady step, rows are reused and the 375 x 667 window is
// drawn at 2x with their mixed-font places, rings, bands and level frames;
// faces and level icons come from memory. The baseline scrolls plain kit
// cells of the same heights the same way; budgetShare is the frame's share
// of 16.7 ms.
#include "Image.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQOnlookerBoardViewController.h"
#include "NavigationController.h"
#include "ScrollFrame.h"
#include "Settings.h"
#include "VideoRoomFrame.h"
#include "WebImageManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{

constexpr int kOnlookerRows = 1000;
constexpr int kOnlookerPageRows = 20;
constexpr int kOnlookerLevels = 40;

QVariantMap pageReply(int page)
{
    QVariantList rows;
    for (int i = kOnlookerPageRows - 1; i >= 0; --i) {
        const int place = (page - 1) * kOnlookerPageRows + i + 1;
        rows << QVariantMap { { "rankId", place }, { "uid", QString::number(20000 + place) },
            { "nickname", QStringLiteral("围观者%1").arg(place) },
            { "face", QStringLiteral("face/%1.jpg").arg(place % 50) },
            { "times", QStringLiteral("%1分钟").arg(300 - place % 300) },
            { "score", QString::number(100000 - place * 37) },
            { "level", QString::number(1 + place % kOnlookerLevels) },
            { "lev", QString::number(1 + place % kOnlookerLevels) } };
    }
    return { { "ranklist", rows }, { "page", page }, { "datakey", "dk-bench" },
        { "myrank", "45" } };
}

ui::Image disc(const QColor &colour, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return ui::Image(image);
}

// Faces and level icons in the image cache's memory, the level table filled.
void picturesInMemory()
{
    auto &cache = ui::WebImageManager::shared().imageCache();
    for (int i = 0; i < 50; ++i)
        cache.storeInMemory(disc(QColor::fromHsv(i * 7, 120, 220), 120),
            ui::WebImageManager::cacheKey(
                LQImageAddress::urlWithSubURLString(QStringLiteral("face/%1.jpg").arg(i))));
    LQModelArray levels;
    for (int level = 1; level <= kOnlookerLevels; ++level) {
        const QString icon = QStringLiteral("level/%1.png").arg(level);
        cache.storeInMemory(disc(QColor::fromHsv(level * 9, 200, 230), 44),
            ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString(icon)));
        levels << LQBaseModel::initWithJsonDict<LQLevelDataModel>(QVariantMap {
            { "level", QString::number(level) },
            { "color", QColor::fromHsv(level * 9, 200, 200).name().mid(1) }, { "icon", icon } });
    }
    LQCacheDataShare::shareStore()->setLevelModelArray(levels);
}

struct OnlookerScene {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<LQOnlookerBoardViewController> page
        = std::make_shared<LQOnlookerBoardViewController>(
            LQOnlookerBoardViewController::Onlooker, false);
    std::shared_ptr<ui::NavigationController> nav;
    QImage frame { 750, 1334, QImage::Format_ARGB32_Premultiplied };

    OnlookerScene()
    {
        nav = std::make_shared<ui::NavigationController>(page);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        // The page's own request finds no server; its answer is let through first.
        for (int i = 0; i < 100; ++i) {
            platform::RunLoop::main().advance(16);
            QCoreApplication::sendPostedEvents();
        }
        for (int n = 1; n <= kOnlookerRows / kOnlookerPageRows; ++n)
            page->normalReply(pageReply(n));
        LQDialogView::dismissDialog();
        window->layoutIfNeeded();
    }
    ui::TableView &table() const { return *page->tableView(); }
    void step()
    {
        qreal y = table().contentOffset().y() + bench::kScrollStepPt;
        if (y > table().maximumContentOffset().y())
            y = 0;
        table().setContentOffset({ 0, y });
    }
    void draw()
    {
        QPainter painter(&frame);
        painter.scale(2, 2);
        window->render(painter);
    }
};

// Plain kit cells of the onlooker rows' heights.
class PlainOnlookerRows : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    explicit PlainOnlookerRows(const LQOnlookerBoardViewController &page)
    {
        for (int row = 0; row < kOnlookerRows; ++row)
            m_heights << page.tableView()->rectForRowAtIndexPath({ 0, row }).height();
    }
    int numberOfRowsInSection(ui::TableView &, int) override { return kOnlookerRows; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(QStringLiteral("围观者%1").arg(path.row + 1));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        return m_heights.at(path.row);
    }

private:
    QList<qreal> m_heights;
};

struct PlainOnlookerScene : bench::TableScene<ui::TableView> {
    explicit PlainOnlookerScene(const LQOnlookerBoardViewController &page)
        : rows(page)
    {
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    PlainOnlookerRows rows;
};

template <class Scene> void onlookerFrames(benchmark::State &state, Scene &scene)
{
    for (auto _ : state) {
        scene.step();
        scene.draw();
    }
    bench::reportBudgetShare(state);
}

void BM_OnlookerBoardFrame(benchmark::State &state)
{
    OnlookerScene scene;
    state.counters["rows"] = double(scene.page->dataSource().size());
    onlookerFrames(state, scene);
}
BENCHMARK(BM_OnlookerBoardFrame);

void BM_OnlookerPlainCellsFrame(benchmark::State &state)
{
    OnlookerScene onlooker; // the same row heights
    PlainOnlookerScene scene(*onlooker.page);
    onlookerFrames(state, scene);
}
BENCHMARK(BM_OnlookerPlainCellsFrame);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { { .label = "onlooker board frame / plain cells frame",
              .measured = "^BM_OnlookerBoardFrame$",
              .baseline = "^BM_OnlookerPlainCellsFrame$",
              .target = bench::atMost(1.5) },
            bench::perFrameBudget(
                "onlooker board frame / 60 Hz frame", "^BM_OnlookerBoardFrame$", 0.5) },
        [] {
            platform::Settings::shared().set("api-base", QStringLiteral("http://127.0.0.1:9"));
            picturesInMemory();
        });
}
