// lqclient: the client in a 375 x 667 point window, or, with --tour, a
// scripted walk that writes one picture per step and exits.
#include "AppDelegate.h"
#include "Application.h"
#include "DisplayLink.h"
#include "HostWindow.h"
#include "Image.h"
#include "LQAppRoutes.h"
#include "LQBuiltSplash.h"
#include "LQDisplayCheck.h"
#include "LQFontconfigSetUp.h"
#include "LQHeapWarmUp.h"
#include "LQLaunchWork.h"
#include "LQSessionBusCheck.h"
#include "LQSettledSignal.h"
#include "LQSplashPicture.h"
#include "LQStartPageSignal.h"
#include "LQStartPageViewController.h"
#include "LQStartupReport.h"
#include "LQTour.h"
#include "LQURLHandOver.h"
#include "MappedPixels.h"
#include "Settings.h"
#include "Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdio>
#include <malloc.h>
#include <optional>
#include <thread>

namespace
{

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 1;
constexpr int kPoolThreadIdleMs = 1000;
// About what the start page takes from the heap after its first frame.
constexpr std::size_t kStartPageHeapBytes = 2 * 1024 * 1024;
const QString kKeptSplashFile = QStringLiteral("/Caches/splash.pixels");
const LQSplashPicture::BuiltPixels kBuiltSplash { QStringLiteral(LQ_BUILT_SPLASH_FILE),
    QSize(LQ_BUILT_SPLASH_WIDTH, LQ_BUILT_SPLASH_HEIGHT) };

bool hasFlag(int argc, char **argv, const char *flag)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], flag) == 0)
            return true;
    }
    return false;
}

bool wantsTour(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--tour", 6) == 0)
            return true;
    }
    return false;
}

void printUsage()
{
    std::printf("usage: lqclient [options]\n%s", qPrintable(platform::Settings::helpText()));
    std::printf(
        "  --version\n      print the version and exit\n"
        "  --startup-report\n      measure the time to the first frame against a bare Qt window\n");
}

// No window system to show a window on, and none chosen by hand.
bool hasNoDisplay()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString versionText()
{
    const auto &settings = platform::Settings::shared();
    return QStringLiteral("lqclient %1 (%2)")
        .arg(settings.value("app-version"), settings.value("app-version-number"));
}

int runTour(
    const std::shared_ptr<ui::Window> &window, const QStringList &args, const QString &tourDir)
{
    const auto &settings = platform::Settings::shared();
    AppDelegate delegate(window);
    LQAppRoutes::install(delegate);
    ui::Application &application = ui::Application::shared();
    application.setDelegate(&delegate);
    application.launch(args);
    LQTour tour(delegate, tourDir,
        { settings.value("tour-phone"), settings.value("tour-password"),
            settings.value("tour-wrong-password"), settings.value("tour-register") },
        *LQTour::partNamed(settings.value("tour-part")));
    int failedStep = tour.run();
    // A measuring process asked for the client as the walk left it: shown
    // in its window like any start, told once it has settled, ended from outside.
    if (failedStep == 0 && qEnvironmentVariableIsSet(LQSettledSignal::kEnv)) {
        ui::HostWindow host(window);
        host.fitToScreen();
        host.show();
        LQSettledSignal::watch(host);
        failedStep = QCoreApplication::exec();
    }
    application.terminate();
    application.setDelegate(nullptr);
    LQAppRoutes::uninstall();
    return failedStep;
}

// The splash is read while Qt connects to the window system: the kept copy,
// the build's pixels, or the picture decoded (the longest wait of a start
// without either). The folder is known
// this early when every flag is the client's own (flags for Qt are taken out
// by QApplication, and the flags are read again after it).
LQSplashPicture::Ahead readSplashAhead(int argc, char **argv)
{
    QStringList flags;
    for (int i = 0; i < argc; ++i)
        flags << QString::fromLocal8Bit(argv[i]);
    auto &settings = platform::Settings::shared();
    if (!settings.load(flags, nullptr))
        return {};
    return LQSplashPicture::readAhead(LQStartPageViewController::kSplashImage,
        settings.dataDir() + kKeptSplashFile, kBuiltSplash);
}

} // namespace

int main(int argc, char **argv)
{
    // The client's worker threads mostly wait: one heap for all of them
    // keeps what one frees usable by the others instead of a heap per thread.
    mallopt(M_ARENA_MAX, 1);
    // Pictures are mapped on their own and given back whole once freed. Left
    // to itself, the allocator raises this threshold (and the heap's trim
    // threshold with it) past each large block freed: later pictures then
    // grow the heap and leave holes it cannot give back when they go.
    mallopt(M_MMAP_THRESHOLD, ui::kOwnMappingBytes);
    if (hasFlag(argc, argv, "--help") || hasFlag(argc, argv, "-h")) {
        printUsage();
        return 0;
    }
    if (hasFlag(argc, argv, "--version")) {
        std::printf("%s\n", qPrintable(versionText()));
        return 0;
    }
    // The tour needs no display; without one the flags are still checked.
    const bool noDisplay = hasNoDisplay();
    // A display that is named but does not answer is asked about before Qt,
    // which would abort on it.
    const QByteArray lostDisplay = !wantsTour(argc, argv) && !noDisplay
        ? LQDisplayCheck::unreachableDisplay()
        : QByteArray();
    const bool windowed = !wantsTour(argc, argv) && !noDisplay && lostDisplay.isEmpty();
    if (!windowed)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool clientWindow = windowed && !hasFlag(argc, argv, "--startup-report");
    // Written while the client has no other thread to read the environment;
    // taken back once the window is shown.
    std::optional<LQSessionBusCheck::NoLaunch> noBusLaunch;
    if (clientWindow)
        noBusLaunch.emplace();
    LQSplashPicture::Ahead splashAhead
        = clientWindow ? readSplashAhead(argc, argv) : LQSplashPicture::Ahead();
    // fontconfig reads its configuration on first use (about 6 ms), and the
    // start page's titles wait for it and for Qt's font database, read after
    // it (below): both are read beside Qt's set-up, the window, the splash
    // and the first frame, which lays no text out.
    std::thread fontconfigSetUp(LQFontconfigSetUp::run);
    const auto joinFontconfigSetUp = qScopeGuard([&fontconfigSetUp] {
        if (fontconfigSetUp.joinable())
            fontconfigSetUp.join();
    });
    QApplication app(argc, argv);
    // Qt spreads large picture conversions over its pool: those threads go
    // once start-up's pictures are done, not thirty seconds later.
    QThreadPool::globalInstance()->setExpiryTimeout(kPoolThreadIdleMs);
    QStringList args = QCoreApplication::arguments();
    if (args.removeAll(QStringLiteral("--startup-report")) > 0)
        return LQStartupReport::run(QCoreApplication::applicationFilePath(),
            QStringLiteral(LQ_FIRSTFRAME_PATH), args.mid(1));
    auto &settings = platform::Settings::shared();
    QString error;
    if (!settings.load(args, &error)) {
        std::fprintf(stderr, "lqclient: %s (see --help)\n", qPrintable(error));
        return kUsageError;
    }

    // A URL for a client already running in this data folder goes to it.
    LQURLHandOver handOver(settings.dataDir());
    if (!settings.value("open-url").isEmpty()
        && handOver.sendToRunning(QUrl(settings.value("open-url"))))
        return 0;
    auto window = std::make_shared<ui::Window>();
    const QString tourDir = settings.value("tour");
    if (!tourDir.isEmpty()) {
        if (!LQTour::partNamed(settings.value("tour-part"))) {
            std::fprintf(stderr, "lqclient: no tour part %s (see --help)\n",
                qPrintable(settings.value("tour-part")));
            return kUsageError;
        }
        handOver.listen();
        return runTour(window, args, tourDir);
    }
    if (noDisplay) {
        std::fprintf(stderr,
            "lqclient: no display (DISPLAY and WAYLAND_DISPLAY are unset) to open the window "
            "on; --tour DIR walks the client without one\n");
        return kNoDisplay;
    }
    if (!lostDisplay.isEmpty()) {
        std::fprintf(stderr,
            "lqclient: cannot open display %s to open the window on; --tour DIR walks the "
            "client without one\n",
            lostDisplay.constData());
        return kNoDisplay;
    }

    // Outlives the window, whose end runs what waits for a first frame.
    LQSplashPicture splash(LQStartPageViewController::kSplashImage,
        settings.dataDir() + kKeptSplashFile, kBuiltSplash);
    ui::HostWindow host(window);
    host.setWindowTitle(QStringLiteral("耀耀"));
    host.fitToScreen();
    // The splash, unless read ahead, is read (or decoded) while the window is
    // made and maps; the first frame waits for it.
    splash.load(window->bounds().size(),
        (host.contentRect().size() * host.devicePixelRatioF()).toSize(), std::move(splashAhead));
    // Beside the main thread, after the splash it waits for first: the font
    // database, then the heap pages the start page's text and drawing take
    // after the first frame. One helper at a time: the start is timed on two
    // cores, and a third busy thread slows the main one. The titles' faces
    // are not opened here, as each thread opens its own. Joins fontconfig's
    // set-up, which it then owns: the guard above finds it joined.
    LQHeapWarmUp::hold();
    std::thread fontSetUp([&fontconfigSetUp, splashAtWindow = splash.atWindowPixels()] {
        fontconfigSetUp.join();
        if (splashAtWindow.valid())
            splashAtWindow.wait();
        QFontDatabase::families();
        LQHeapWarmUp::warm(kStartPageHeapBytes);
    });
    const auto joinFontSetUp = qScopeGuard([&fontSetUp] {
        if (fontSetUp.joinable())
            fontSetUp.join();
    });
    AppDelegate delegate(window);
    LQAppRoutes::install(delegate);
    ui::Application &application = ui::Application::shared();
    application.setDelegate(&delegate);
    // Told first, before the work that waits for the first frame.
    if (qEnvironmentVariableIsSet(LQStartupReport::kExitAfterFirstFrameEnv)) {
        ui::HostWindow::afterFirstFrame([&host] {
            std::printf("%s\n", LQStartupReport::firstFrameLine(host.size()).constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    // The icon's conversions, the splash's copy and the socket that takes
    // URLs of later starts wait until the start page's buttons are drawn (a
    // start until then opens its own window, as one before this start did).
    LQLaunchWork::watch(host);
    LQLaunchWork::afterPageFrame([&host, &splash, &handOver] {
        host.setWindowIcon(QIcon(
            QPixmap::fromImage(ui::Image::named(LQStartPageViewController::kAppIcon).bitmap())));
        splash.keepForNextStart();
        handOver.listen();
        LQHeapWarmUp::release();
    });
    host.show();
    noBusLaunch.reset();
    // Scaled to the window's pixels while the window maps: the first frames
    // copy it one to one, and fade it so, rather than scaling it as they draw.
    LQStartPageViewController::setSplashImage(splash.imageAtWindowPixels());
    application.launch(args);
    // The next frame draws the titles that came in under the splash: it is
    // drawn once the fonts are read (rather than started before and held up
    // in the middle), with the splash's fade sampled where it has got to by
    // then rather than where it stood when it began.
    ui::HostWindow::afterFirstFrame([&fontSetUp, &window] {
        if (fontSetUp.joinable())
            fontSetUp.join();
        // The buttons come in under the splash: their titles are laid out
        // (the fonts' faces opened) while the window system takes the first
        // frame, which the next frame waits for before it draws.
        window->layoutIfNeeded();
        ui::DisplayLink::shared().fire();
    });
    application.watchHostWindow(&host);
    LQSettledSignal::watch(host);
    LQStartPageSignal::watch(host);
    const int result = app.exec();
    application.terminate();
    application.setDelegate(nullptr);
    LQAppRoutes::uninstall();
    return result;
}
