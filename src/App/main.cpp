// lqclient: the client in a 375 x 667 point window, or, with --tour, a
// scripted walk that writes one picture per step and exits.
#include "AppDelegate.h"
#include "Application.h"
#include "HostWindow.h"
#include "LQAppRoutes.h"
#include "LQTour.h"
#include "Settings.h"
#include "Window.h"

#include <QApplication>

#include <cstdio>

namespace {

bool wantsTour(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrncmp(argv[i], "--tour", 6) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Help, the tour and headless runs need no display.
    if (wantsTour(argc, argv) || (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains("--help") || args.contains("-h")) {
        std::printf("usage: lqclient [options]\n%s", qPrintable(platform::Settings::helpText()));
        return 0;
    }
    auto &settings = platform::Settings::shared();
    QString error;
    if (!settings.load(args, &error)) {
        std::fprintf(stderr, "lqclient: %s\n(see --help)\n", qPrintable(error));
        return 2;
    }

    auto window = std::make_shared<ui::Window>();
    AppDelegate delegate(window);
    LQAppRoutes::install(delegate);
    ui::Application &application = ui::Application::shared();
    application.setDelegate(&delegate);

    const QString tourDir = settings.value("tour");
    if (!tourDir.isEmpty()) {
        application.launch(args);
        LQTour tour(delegate, tourDir,
                    {settings.value("tour-phone"), settings.value("tour-password"), settings.value("tour-wrong-password")});
        const int failedStep = tour.run();
        application.terminate();
        application.setDelegate(nullptr);
        LQAppRoutes::uninstall();
        return failedStep;
    }

    ui::HostWindow host(window);
    host.setWindowTitle(QStringLiteral("lqclient"));
    host.show();
    application.watchHostWindow(&host);
    application.launch(args);
    const int result = app.exec();
    application.terminate();
    application.setDelegate(nullptr);
    LQAppRoutes::uninstall();
    return result;
}
