// One 60 Hz frame of two boards, each scrolled a steady step per frame with
// its rows reused and the 375 x 667 window drawn at 2x; faces and level icons
// come from memory. The onlooker board page holds 1,000 rows (50 pages of 20
// handed to the page as the server lists them, backwards, and sorted in) with
// mixed-font places, rings, bands and level frames; the total charm board 500
// rows under its podium, which drifts with the offset. Each is set against
// plain kit cells of the same heights scrolled the same way; budgetShare is
// the frame's share of 16.7 ms. A first page of 50,000 places is set
// against one of 50, its peak memory against one screen-sized picture: past
// the rows kept (1,000) and the texts laid out (the rows on screen), what is
// left is parsing the reply's 50,000 rows of JSON; only the rows kept become
// variants.
#include "Conversions.h"
#include "Image.h"
#include "LQBoardRowTexts.h"
#include "LQBoardTypes.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQOnlookerBoardViewController.h"
#include "LQVevOzevDBOperate.h"
#include "LQVevOzevRichBoardView.h"
#include "Log.h"
#include "NavigationController.h"
#include "PeakMemory.h"
#include "ScrollFrame.h"
#include "Settings.h"
#include "UserDatabase.h"
#include "VideoRoomFrame.h"
#include "WebImageManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{

constexpr int kOnlookerRows = 1000;
constexpr int kOnlookerPageRows = 20;
constexpr int kBoardLevels = 40;
constexpr int kCharmRows = 500;
constexpr int kTotalCharm = 11;
constexpr int kOwnPlace = 120;
constexpr int kTextsPerRow = 4; // place, nickname, lev, score
const QString kBenchUid = QStringLiteral("10001");

// A board row of the given place, its level cycling through the table's.
QVariantMap boardRow(int place)
{
    return { { "rankId", place }, { "uid", QString::number(20000 + place) },
        { "nickname", QStringLiteral("围观者%1").arg(place) },
        { "face", QStringLiteral("face/%1.jpg").arg(place % 50) },
        { "times", QStringLiteral("%1分钟").arg(300 - place % 300) },
        { "score", QString::number(100000 - place * 37) },
        { "level", QString::number(1 + place % kBoardLevels) },
        { "lev", QString::number(1 + place % kBoardLevels) } };
}

QVariantMap onlookerPage(int page)
{
    QVariantList rows;
    for (int i = kOnlookerPageRows - 1; i >= 0; --i)
        rows << boardRow((page - 1) * kOnlookerPageRows + i + 1);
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
    for (int level = 1; level <= kBoardLevels; ++level) {
        const QString icon = QStringLiteral("level/%1.png").arg(level);
        cache.storeInMemory(disc(QColor::fromHsv(level * 9 % 360, 200, 230), 44),
            ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString(icon)));
        levels << LQBaseModel::initWithJsonDict<LQLevelDataModel>(
            QVariantMap { { "level", QString::number(level) },
                { "color", QColor::fromHsv(level * 9 % 360, 200, 200).name().mid(1) },
                { "icon", icon } });
    }
    LQCacheDataShare::shareStore()->setLevelModelArray(levels);
}

// A window whose board list is moved a steady step per frame (back to the
// top past the end) and drawn at 2x.
struct BoardScene {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    QImage frame { 750, 1334, QImage::Format_ARGB32_Premultiplied };
    ui::TableView *list = nullptr;

    // Lets what the page started run its course: its own request, which
    // finds no server, is answered, and a loading sign's fade ends.
    static void settle()
    {
        for (int i = 0; i < 100; ++i) {
            platform::RunLoop::main().advance(16);
            QCoreApplication::sendPostedEvents();
        }
    }
    void step()
    {
        qreal y = list->contentOffset().y() + bench::kScrollStepPt;
        if (y > list->maximumContentOffset().y())
            y = 0;
        list->setContentOffset({ 0, y });
    }
    void draw()
    {
        QPainter painter(&frame);
        painter.scale(2, 2);
        window->render(painter);
    }
};

struct OnlookerScene : BoardScene {
    std::shared_ptr<LQOnlookerBoardViewController> page
        = std::make_shared<LQOnlookerBoardViewController>(
            LQOnlookerBoardViewController::Onlooker, false);
    std::shared_ptr<ui::NavigationController> nav;

    OnlookerScene()
    {
        nav = std::make_shared<ui::NavigationController>(page);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        settle();
        for (int n = 1; n <= kOnlookerRows / kOnlookerPageRows; ++n)
            page->normalReply(onlookerPage(n));
        LQDialogView::dismissDialog();
        // The replies hide the loading sign with a fade: a board being
        // scrolled shows none.
        settle();
        window->layoutIfNeeded();
        list = page->tableView();
    }
};

// The total charm board, shown from its cached first page of 503 places:
// three on the podium, 500 rows, one of them the signed-in user's.
struct CharmScene : BoardScene {
    std::shared_ptr<LQVevOzevRichBoardView> board;

    CharmScene()
    {
        QVariantList places;
        for (int place = 1; place <= kCharmRows + 3; ++place) {
            QVariantMap row = boardRow(place);
            if (place == kOwnPlace)
                row["uid"] = kBenchUid;
            places << row;
        }
        LQVevOzevDBOperate::writeBoardJSONString(
            Conversions::converToString(QVariantMap { { "ranklist", places }, { "page", 1 },
                { "datakey", "dk-bench" }, { "myrank", QString::number(kOwnPlace) } }),
            LQBoardTypes::boardNameWithBoardType(kTotalCharm));
        board = std::make_shared<LQVevOzevRichBoardView>(window->bounds(), kTotalCharm);
        window->addSubview(board);
        window->layoutIfNeeded();
        settle();
        list = &board->tableView();
    }
};

// Plain kit cells of a board's row heights.
class PlainRows : public ui::TableViewDataSource, public ui::TableViewDelegate
{
public:
    explicit PlainRows(ui::TableView &board)
    {
        const int rows = board.numberOfRowsInSection(0);
        for (int row = 0; row < rows; ++row)
            m_heights << board.rectForRowAtIndexPath({ 0, row }).height();
    }
    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_heights.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &table, const ui::IndexPath &path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        cell->textLabel()->setText(QStringLiteral("第%1名").arg(path.row + 1));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        return m_heights.at(path.row);
    }

private:
    QList<qreal> m_heights;
};

struct PlainScene : bench::TableScene<ui::TableView> {
    explicit PlainScene(ui::TableView &board)
        : rows(board)
    {
        table->registerClass<ui::TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->layoutIfNeeded();
    }
    PlainRows rows;
};

template <class Scene> void boardFrames(benchmark::State &state, Scene &scene)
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
    boardFrames(state, scene);
}
BENCHMARK(BM_OnlookerBoardFrame);

// Plain cells of the heights of the rows of a Board scene.
template <class Board> void plainCellsFrames(benchmark::State &state)
{
    Board board;
    PlainScene scene(*board.list);
    boardFrames(state, scene);
}

void BM_OnlookerPlainCellsFrame(benchmark::State &state)
{
    plainCellsFrames<OnlookerScene>(state);
}
BENCHMARK(BM_OnlookerPlainCellsFrame);

void BM_CharmBoardFrame(benchmark::State &state)
{
    const qint64 beforeLoad = LQBoardRowTexts::layoutCount();
    CharmScene scene;
    const double rows = double(scene.board->dataSource()->size());
    const qint64 beforeScroll = LQBoardRowTexts::layoutCount();
    const int rowsBeforeScroll = scene.board->laidOutRows();
    boardFrames(state, scene);
    state.counters["rows"] = rows;
    // Texts are laid out as a row first comes on screen (the rows on the
    // first screen as the board loads) and kept while the row stays in the
    // list: the texts laid out while scrolling are the rows first shown
    // meanwhile, each once, and none again.
    const qint64 scrollTexts = LQBoardRowTexts::layoutCount() - beforeScroll;
    const int rowsFirstShown = scene.board->laidOutRows() - rowsBeforeScroll;
    state.counters["loadTexts"] = double(beforeScroll - beforeLoad);
    state.counters["scrollTexts"] = double(scrollTexts);
    state.counters["rowsFirstShown"] = rowsFirstShown;
    state.counters["textsLaidOutAgain"] = double(scrollTexts - kTextsPerRow * rowsFirstShown);
}
BENCHMARK(BM_CharmBoardFrame);

void BM_CharmPlainCellsFrame(benchmark::State &state)
{
    plainCellsFrames<CharmScene>(state);
}
BENCHMARK(BM_CharmPlainCellsFrame);

// A first page of so many places placed as a reply places them (here from
// the cache, as an earlier run kept a reply's text): its rows kept, the list
// reloaded, the first frame drawn. 50,000 places is a hostile reply, 50 a
// usual page.
void BM_BoardFirstPage(benchmark::State &state)
{
    const int places = int(state.range(0));
    QVariantList rows;
    for (int place = 1; place <= places; ++place)
        rows << boardRow(place);
    LQVevOzevDBOperate::writeBoardJSONString(
        Conversions::converToString(QVariantMap {
            { "ranklist", rows }, { "page", 1 }, { "datakey", "dk-bench" }, { "myrank", "0" } }),
        LQBoardTypes::boardNameWithBoardType(kTotalCharm));
    rows.clear();
    BoardScene scene;
    const qint64 textsBefore = LQBoardRowTexts::layoutCount();
    int kept = 0;
    bench::PeakMemory peak;
    for (auto _ : state) {
        auto board = std::make_shared<LQVevOzevRichBoardView>(scene.window->bounds(), kTotalCharm);
        scene.window->addSubview(board);
        scene.window->layoutIfNeeded();
        scene.draw();
        kept = int(board->dataSource()->size());
        board->removeFromSuperview();
    }
    state.counters["peak_bytes"] = peak.grownBytes();
    state.counters["rows"] = kept;
    state.counters["rowTexts"]
        = double(LQBoardRowTexts::layoutCount() - textsBefore) / double(state.iterations());
}
BENCHMARK(BM_BoardFirstPage)->Arg(50)->Arg(50'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { { .label = "onlooker board frame / plain cells frame",
              .measured = "^BM_OnlookerBoardFrame$",
              .baseline = "^BM_OnlookerPlainCellsFrame$",
              .target = bench::atMost(1.5) },
            bench::perFrameBudget(
                "onlooker board frame / 60 Hz frame", "^BM_OnlookerBoardFrame$", 0.5),
            { .label = "total charm board frame / plain cells frame",
                .measured = "^BM_CharmBoardFrame$",
                .baseline = "^BM_CharmPlainCellsFrame$",
                .target = bench::atMost(1.5) },
            { .label = "board first page of 50,000 places / of 50",
                .measured = "^BM_BoardFirstPage/50000$",
                .baseline = "^BM_BoardFirstPage/50$",
                .target = bench::atMost(60) },
            { .label = "board first page of 50,000 places peak memory / one screen-sized picture",
                .measured = "^BM_BoardFirstPage/50000$",
                .baselineSec = bench::PeakMemory::kScreenPictureBytes,
                .baselineLabel = "(2048 x 2048 x 4 bytes)",
                .target = bench::atMost(10),
                .bytesCounter = "peak_bytes" } },
        [] {
            // The pages' requests find no server: their failures, in the
            // client's log and in Qt's network warnings, would fill the output
            // and say nothing of what is measured.
            platform::Log::setSink([](const QString &) {});
            static const QtMessageHandler shown = qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                    if (type == QtCriticalMsg || type == QtFatalMsg)
                        shown(type, context, text);
                });
            // The cached boards live in the signed-in user's own database.
            static bench::UserDatabase database(kBenchUid);
            platform::Settings::shared().set("api-base", QStringLiteral("http://127.0.0.1:9"));
            picturesInMemory();
        });
}
