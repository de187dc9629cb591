#pragma once

#include "ScrollView.h"
#include "UiTestSupport.h"

#include <QStringList>

namespace uitest
{

// Scripted fingers on the hand-driven clock.
class ScrollTest : public UiTest
{
protected:
    // Presses at from, moves to `to` in `steps` moves `stepMs` apart, and
    // (unless holding) lets go there.
    void drag(const QPointF &from, const QPointF &to, int steps = 10, qint64 stepMs = 16,
        bool release = true)
    {
        window->touchDown(kFinger, from);
        for (int i = 1; i <= steps; ++i) {
            advance(stepMs);
            window->touchMove(kFinger, from + (to - from) * (qreal(i) / steps));
        }
        if (release)
            window->touchUp(kFinger, to);
    }
    // A drag that stops and rests before letting go: no momentum.
    void dragAndHold(const QPointF &from, const QPointF &to)
    {
        drag(from, to, 10, 16, false);
        advance(200);
        window->touchMove(kFinger, to + QPointF(0, 0.01));
        advance(16);
        window->touchMove(kFinger, to);
        window->touchUp(kFinger, to);
    }
    static constexpr int kFinger = 1;
};

// Writes down the delegate's calls in order; runs of didScroll count as one.
class RecordingScrollDelegate : public ui::ScrollViewDelegate
{
public:
    QStringList calls;
    QPointF lastVelocity;
    std::function<void(QPointF &)> retarget;

    void scrollViewDidScroll(ui::ScrollView &) override
    {
        if (calls.isEmpty() || calls.back() != "didScroll")
            calls << "didScroll";
    }
    void scrollViewWillBeginDragging(ui::ScrollView &) override { calls << "willBeginDragging"; }
    void scrollViewWillEndDragging(
        ui::ScrollView &, const QPointF &velocity, QPointF &target) override
    {
        calls << "willEndDragging";
        lastVelocity = velocity;
        if (retarget)
            retarget(target);
    }
    void scrollViewDidEndDragging(ui::ScrollView &, bool decelerate) override
    {
        calls << (decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView &) override
    {
        calls << "willBeginDecelerating";
    }
    void scrollViewDidEndDecelerating(ui::ScrollView &) override { calls << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView &) override
    {
        calls << "didEndScrollingAnimation";
    }
    void scrollViewDidScrollToTop(ui::ScrollView &) override { calls << "didScrollToTop"; }
};

} // namespace uitest
