#include "Settings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Help and headless runs need no display: take the off-screen one when none is there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.contains("--help") || args.contains("-h")) {
        std::printf("usage: lqclient [options]\n%s", qPrintable(platform::Settings::helpText()));
        return 0;
    }
    QString error;
    if (!platform::Settings::shared().load(args, &error)) {
        std::fprintf(stderr, "lqclient: %s\n(see --help)\n", qPrintable(error));
        return 2;
    }
    std::printf("lqclient: data folder %s\n", qPrintable(platform::Settings::shared().dataDir()));
    return 0;
}
