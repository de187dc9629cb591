#pragma once

#include "Analytics.h"
#include "LQCacheDataShare.h"
#include "Screen.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QFile>

namespace basetest {

// A fresh key window on the hand-driven clock, a fresh analytics file and
// an empty shared store.
class ScreenTest : public lqtest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::Screen::main().reset();
        platform::Analytics::resetShared();
        QFile::remove(platform::Analytics::shared().filePath());
        LQCacheDataShare::resetShareStore();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        window.reset();
        ClockTest::TearDown();
    }
    void tapView(const ui::View &view, const QRectF &rect)
    {
        window->tap(view.convertRectTo(rect, nullptr).center());
    }
    void tapView(const ui::View &view) { tapView(view, view.bounds()); }

    std::shared_ptr<ui::Window> window;
};

// Saves a picture for a look when LQ_SNAPSHOT_DIR is set.
inline void keepSnapshot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name));
}

} // namespace basetest
