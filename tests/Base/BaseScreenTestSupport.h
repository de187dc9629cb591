#pragma once

#include "Analytics.h"
#include "DisplayLink.h"
#include "LQCacheDataShare.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "TestSupport.h"
#include "ViewController.h"
#include "Window.h"

#include <QDir>
#include <QFile>

namespace basetest
{

// Animations end at the first display frame past their duration.
inline constexpr qint64 kLastFrameMs = ui::DisplayLink::kFrameIntervalMs;

// A fresh key window on the hand-driven clock, a fresh analytics file and
// an empty shared store.
class ScreenTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::LayerAnimator::shared().reset();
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
        ui::LayerAnimator::shared().reset();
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
