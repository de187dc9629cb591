#include "Settings.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

namespace lqtest
{

namespace
{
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
    // A widget application, so that view tests can host a QWidget window.
    QApplication app(argc, argv);
    QTemporaryDir dir;
    lqtest::g_dataDir = &dir;
    platform::Settings::shared().set("data-dir", dir.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
