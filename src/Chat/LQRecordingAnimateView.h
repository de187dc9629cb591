/*
 * Declares a view of two bar rows whose heights a timer held by the view steps; the bars are
 * children of the half views, and the vectors keep them at hand for animateMethod().
 */
#pragma once

#include "RunLoop.h"
#include "View.h"

#include <vector>

// Two halves of thin bars, lowest at the outer edges, that grow and wrap
// around while a recording runs, so the pattern rolls.
class LQRecordingAnimateView : public ui::View
{
public:
    // Points added to a bar on each tick.
    static constexpr qreal kStep = 1.5;

    explicit LQRecordingAnimateView(const QRectF &frame);
    // speed is the seconds between ticks, margin the gap between bars, space the gap between the
    // halves; an invalid color gives red.
    LQRecordingAnimateView(const QRectF &frame, qreal singleWidth, qreal margin,
        const QColor &color, qreal speed, qreal space);

    void startAnimate();
    void stopAnimate();
    void animateMethod();
    bool isAnimating() const { return m_timer.active(); }

    const std::vector<std::shared_ptr<ui::View>> &leftRectangleArr() const { return m_left; }
    const std::vector<std::shared_ptr<ui::View>> &rightRectangleArr() const { return m_right; }
    // The lowest bar as built; ticks do not update it.
    qreal leftMinHeight() const { return m_leftMin; }
    qreal rightMinHeight() const { return m_rightMin; }

private:
    void initRectangles(bool right);

    qreal m_singleWidth = 0;
    qreal m_margin = 0;
    QColor m_color;
    qreal m_speed = 0;
    qreal m_space = 0;
    std::shared_ptr<ui::View> m_leftView;
    std::shared_ptr<ui::View> m_rightView;
    std::vector<std::shared_ptr<ui::View>> m_left;
    std::vector<std::shared_ptr<ui::View>> m_right;
    qreal m_leftMin = 0;
    qreal m_rightMin = 0;
    platform::TimerHandle m_timer;
};
