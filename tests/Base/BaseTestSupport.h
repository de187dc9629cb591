#pragma once

#include "LayerAnimator.h"
#include "Screen.h"
#include "TestSupport.h"
#include "Window.h"

#include <memory>

namespace basetest
{

// A fresh window on the hand-driven clock with a clean animator; at()
// moves to a moment after the start and draws a frame there.
class ViewTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ui::Screen::main().reset();
        ui::LayerAnimator::shared().reset();
        window = std::make_shared<ui::Window>();
    }
    void TearDown() override
    {
        window.reset();
        ui::LayerAnimator::shared().reset();
        ClockTest::TearDown();
    }
    void at(qint64 ms)
    {
        const qint64 now = platform::RunLoop::main().nowMs();
        if (ms > now)
            advance(ms - now);
        ui::LayerAnimator::shared().update();
    }
    static qreal shownScale(const ui::View &view)
    {
        return view.presentationLayer().transform.m11();
    }
    std::shared_ptr<ui::Window> window;
};

} // namespace basetest
