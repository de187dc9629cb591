// The album picker's first screen of thumbnails from a folder of 200 photos:
// cold (nothing cached) and again from the album's thumbnail cache, against
// scaled QImageReader reads of the same files.
#include "BenchRatio.h"
#include "ScrollFrame.h"

#include "LQSelectImageViewController.h"
#include "NavigationController.h"
#include "PhotoLibrary.h"
#include "Screen.h"
#include "Settings.h"
#include "WorkQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

namespace
{

constexpr int kPhotos = 200;

// Owns the temporary folder, which is deleted with this object, and keeps the paths in the order
// the raw reads take them from.
struct Album {
    QTemporaryDir dir;
    QStringList newestFirst; // file paths, as the picker shows them
};

// Built on the first call and shared from then on, so the filling step and the benchmarks work on
// the same folder.
Album &album()
{
    static Album shared;
    return shared;
}

void fillAlbum()
{
    Album &a = album();
    // Starting a day back keeps the times in the past: the last photo is stamped 199 minutes after
    // the start.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < kPhotos; ++i) {
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 7 % 360, 160, 220));
        QPainter painter(&photo);
        painter.setPen(Qt::white);
        painter.drawEllipse(QRect(200 + i, 150, 600, 600));
        // The painter has to let go of the image before it is saved.
        painter.end();
        const QString path
            = a.dir.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QChar('0')));
        photo.save(path, "JPG", 85);
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        // Files written in quick succession could share a time, so each gets its own, a minute
        // after the one before. Prepending then keeps the newest path first.
        file.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime);
        a.newestFirst.prepend(path);
    }
    platform::Settings::shared().set("album-dir", a.dir.path());
}

// Runs worker results until every visible cell shows its photo.
void settle(LQSelectImageViewController &picker)
{
    // Finished workers may leave results for the event loop, and handling those may queue more
    // work, so both are drained on each round before checking again.
    for (;;) {
        ui::WorkQueue::named(QStringLiteral("photo_library_queue")).waitForDone();
        QCoreApplication::processEvents();
        bool done = true;
        int visible = 0;
        for (const auto &path : picker.collectionView().indexPathsForVisibleItems()) {
            ++visible;
            done = done
                && platform::PhotoLibrary::shared().cachedThumbnail(
                    picker.dataSource().at(path.item()));
        }
        // With no visible cell, done would stay true without anything being shown, hence the
        // count. The album must therefore hold photos before this is called.
        if (done && visible > 0)
            return;
    }
}

int firstScreen(bool cold)
{
    // Dropping the library's state before the picker exists makes it load its thumbnails afresh.
    if (cold)
        platform::PhotoLibrary::shared().reset();
    auto picker = std::make_shared<LQSelectImageViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->view()->setFrame(ui::Screen::main().bounds());
    // The frame and both layouts come before settle, which needs visible cells to look at.
    navigation->view()->layoutIfNeeded();
    picker->view()->layoutIfNeeded();
    settle(*picker);
    return int(picker->collectionView().indexPathsForVisibleItems().size());
}

void BM_AlbumFirstScreenCold(benchmark::State &state)
{
    int cells = 0;
    for (auto _ : state)
        cells = firstScreen(true);
    state.counters["cells"] = cells;
}
BENCHMARK(BM_AlbumFirstScreenCold)->Unit(benchmark::kMillisecond);

void BM_AlbumFirstScreenCached(benchmark::State &state)
{
    // An untimed cold pass fills the thumbnail cache that the timed passes then read.
    firstScreen(true);
    int cells = 0;
    for (auto _ : state)
        cells = firstScreen(false);
    state.counters["cells"] = cells;
}
BENCHMARK(BM_AlbumFirstScreenCached)->Unit(benchmark::kMillisecond);

// The raw thing: one scaled read per photo of the first screen.
void BM_ScaledReads(benchmark::State &state)
{
    // Run only to learn how many cells fit the screen, so that the raw side reads as many photos,
    // from the newest on.
    const int cells = firstScreen(true);
    const QStringList files = album().newestFirst.mid(0, cells);
    const QSize box(
        platform::PhotoLibrary::kThumbnailPixels, platform::PhotoLibrary::kThumbnailPixels);
    for (auto _ : state) {
        for (const QString &path : files) {
            QImageReader reader(path);
            // The size is asked for before decoding, and the aspect ratio is kept: a 1200 x 900
            // photo fills the box's width and three quarters of its height.
            reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
            benchmark::DoNotOptimize(reader.read());
        }
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_ScaledReads)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The patterns are anchored so that each picks exactly one benchmark. Both ratios share the
    // raw reads as baseline: cold may take one and a half times as long, cached a tenth.
    return bench::runOffscreen(argc, argv,
        { { .label = "album first screen, cold / scaled reads",
              .measured = "^BM_AlbumFirstScreenCold$",
              .baseline = "^BM_ScaledReads$",
              .target = bench::atMost(1.5) },
            { .label = "album first screen, cached / scaled reads",
                .measured = "^BM_AlbumFirstScreenCached$",
                .baseline = "^BM_ScaledReads$",
                .target = bench::atMost(0.1) } },
        fillAlbum);
}
