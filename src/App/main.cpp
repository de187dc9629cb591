// lqclient: the client in a 375 x 667 point window, or, with --tour, a
// scripted walk that writes one picture per step and exits.
#include "AppDelegate.h"
#include "Application.h"
#include "HostWindow.h"
#include "Image.h"
#include "LQAppRoutes.h"
#include "LQStartPageViewController.h"
#include "LQStartupReport.h"
#include "LQTour.h"
#include "Settings.h"
#include "Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QThreadPool>

#include <cstdio>
#include <future>
#include <thread>

namespace {

constexpr int kUsageError = 2;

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

void printUsage(std::FILE *out)
{
    std::fprintf(out, "usage: lqclient [options]\n%s", qPrintable(platform::Settings::helpText()));
    std::fprintf(out, "  --version\n      print the version and exit\n"
                      "  --startup-report\n      measure the time to the first frame against a bare Qt window\n");
}

QString versionText()
{
    const auto &settings = platform::Settings::shared();
    return QStringLiteral("lqclient %1 (%2)").arg(settings.value("app-version"), settings.value("app-version-number"));
}

} // namespace

int main(int argc, char **argv)
{
    if (hasFlag(argc, argv, "--help") || hasFlag(argc, argv, "-h")) {
        printUsage(stdout);
        return 0;
    }
    if (hasFlag(argc, argv, "--version")) {
        std::printf("%s\n", qPrintable(versionText()));
        return 0;
    }
    // The tour and headless runs need no display.
    if (wantsTour(argc, argv) || (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first frame's pictures are decoded beside the window's set-up (not
    // before the application exists: image reading asks it for plugin paths);
    // nothing else reads the picture cache until they are in. On one of Qt's
    // pool threads, a picture's conversion runs in one pass there instead of
    // starting more threads to share it.
    std::promise<void> picturesDecoded;
    std::future<void> pictures = picturesDecoded.get_future();
    QThreadPool::globalInstance()->start([&picturesDecoded] {
        for (const QString &name : LQStartPageViewController::firstFramePictures())
            ui::Image::named(name);
        picturesDecoded.set_value();
    });
    const auto waitForPictures = qScopeGuard([&pictures] {
        if (pictures.valid())
            pictures.wait();
    });
    // The font database is read beside the window's creation, not inside its first paint.
    std::thread fontSetUp([] { QFontDatabase::families(); });
    const auto joinFontSetUp = qScopeGuard([&fontSetUp] { fontSetUp.join(); });
    QStringList args = QCoreApplication::arguments();
    if (args.removeAll(QStringLiteral("--startup-report")) > 0)
        return LQStartupReport::run(QCoreApplication::applicationFilePath(), QStringLiteral(LQ_FIRSTFRAME_PATH),
                                    args.mid(1));
    auto &settings = platform::Settings::shared();
    QString error;
    if (!settings.load(args, &error)) {
        std::fprintf(stderr, "lqclient: %s\n", qPrintable(error));
        printUsage(stderr);
        return kUsageError;
    }

    auto window = std::make_shared<ui::Window>();
    AppDelegate delegate(window);
    LQAppRoutes::install(delegate);
    ui::Application &application = ui::Application::shared();
    application.setDelegate(&delegate);

    const QString tourDir = settings.value("tour");
    if (!tourDir.isEmpty()) {
        pictures.wait();
        application.launch(args);
        LQTour tour(delegate, tourDir,
                    {settings.value("tour-phone"), settings.value("tour-password"), settings.value("tour-wrong-password"),
                     settings.value("tour-register")});
        const int failedStep = tour.run();
        application.terminate();
        application.setDelegate(nullptr);
        LQAppRoutes::uninstall();
        return failedStep;
    }

    ui::HostWindow host(window);
    host.setWindowTitle(QStringLiteral("耀耀"));
    // Told first, before the work that waits for the first frame.
    if (qEnvironmentVariableIsSet(LQStartupReport::kExitAfterFirstFrameEnv)) {
        ui::HostWindow::afterFirstFrame([] {
            std::printf("%s\n", LQStartupReport::kFirstFrameLine);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    // The icon's conversions wait until the first frame is up.
    ui::HostWindow::afterFirstFrame([&host] {
        host.setWindowIcon(QIcon(QPixmap::fromImage(ui::Image::named(LQStartPageViewController::kAppIcon).bitmap())));
    });
    host.fitToScreen();
    // The window maps while the pictures decode; the first frame waits for both.
    host.show();
    pictures.wait();
    application.launch(args);
    application.watchHostWindow(&host);
    const int result = app.exec();
    application.terminate();
    application.setDelegate(nullptr);
    LQAppRoutes::uninstall();
    return result;
}
