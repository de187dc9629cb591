#include "Settings.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace lqtest {

namespace {
QTemporaryDir *g_dataDir = nullptr;
}

QString dataDir()
{
    return g_dataDir->path();
}

} // namespace lqtest

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    lqtest::g_dataDir = &dir;
    platform::Settings::shared().set("data-dir", dir.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
