#pragma once

#include "LayerAnimator.h"
#include "Screen.h"
#include "TestSupport.h"
#include "View.h"
#include "Window.h"

#include <QImage>
#include <QStringList>

namespace uitest
{

// A fresh screen and window on the hand-driven clock, with a clean animator:
// animations a test leaves running (a screen dismissed at its end) would keep
// the animator's display-link client whose timer the clock's reset has
// dropped, and no animation of the next test would ever end.
class UiTest : public lqtest::ClockTest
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

    template <class T = ui::View>
    std::shared_ptr<T> add(const QRectF &frame, ui::View *parent = nullptr)
    {
        auto view = std::make_shared<T>(frame);
        (parent ? parent : window.get())->addSubview(view);
        return view;
    }

    std::shared_ptr<ui::Window> window;
};

// Writes down every touch phase it sees as "<name>:<phase>".
class RecordingView : public ui::View
{
public:
    using View::View;
    QString name;
    QStringList *log = nullptr;
    bool forwards = false;

    void touchesBegan(const ui::TouchSet &t, const ui::Event &e) override
    {
        if (note("began"))
            View::touchesBegan(t, e);
    }
    void touchesMoved(const ui::TouchSet &t, const ui::Event &e) override
    {
        if (note("moved"))
            View::touchesMoved(t, e);
    }
    void touchesEnded(const ui::TouchSet &t, const ui::Event &e) override
    {
        if (note("ended"))
            View::touchesEnded(t, e);
    }
    void touchesCancelled(const ui::TouchSet &t, const ui::Event &e) override
    {
        if (note("cancelled"))
            View::touchesCancelled(t, e);
    }

private:
    bool note(const char *phase)
    {
        if (log)
            *log << name + ":" + phase;
        return forwards;
    }
};

inline QColor pixelAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

} // namespace uitest
