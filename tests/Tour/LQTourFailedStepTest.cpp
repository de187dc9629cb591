// A failed step is named in a file of its own beside the pictures, which is
// what the demo reads: a step may itself be called "...-failed".
#include "AppDelegate.h"
#include "LQTour.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(LQTourFailedStepTest, TheFailedStepIsNamedInItsFileNotByAPicturesEnding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
    AppDelegate app(window);
    LQTour tour(app, dir.path(), {});
    const QString named = QDir(dir.path()).filePath(QLatin1String(LQTour::kFailedStepFile));

    EXPECT_TRUE(tour.runStep(12, { "recharge-failed", {}, [] { return true; } }));
    EXPECT_TRUE(QFile::exists(dir.filePath("12-recharge-failed.png")));
    EXPECT_FALSE(QFile::exists(named)) << "a step that passed is no failure";

    EXPECT_FALSE(tour.runStep(13, { "room-after-restart", {}, [] { return false; }, 50 }));
    EXPECT_TRUE(QFile::exists(dir.filePath("13-room-after-restart-failed.png")));
    EXPECT_EQ(readAll(named), "13-room-after-restart\n");
}

} // namespace
