/*
 * Builds two mirrored rows of bars and rolls them by growing each bar on a timer. The longer
 * constructor fills both halves; the one taking only a frame makes no bars. startAnimate() runs
 * animateMethod() until stopAnimate() cancels the timer and takes the view off its superview.
 */
#include "LQRecordingAnimateView.h"

#include <cmath>

LQRecordingAnimateView::LQRecordingAnimateView(const QRectF &frame)
    : View(frame)
{
}

LQRecordingAnimateView::LQRecordingAnimateView(const QRectF &frame, qreal singleWidth, qreal margin,
    const QColor &color, qreal speed, qreal space)
    : View(frame)
    , m_singleWidth(singleWidth)
    , m_margin(margin)
    , m_color(color)
    , m_speed(speed)
    , m_space(space)
{
    initRectangles(false);
    initRectangles(true);
}

// With a half 40 wide and a step of 4, n is 10 and bars 0 to 10 are placed, from 1% of the height
// up to the full height, where the ratio is capped. The right half counts back from its right
// edge, so bar 0 is the outermost on both sides.
void LQRecordingAnimateView::initRectangles(bool right)
{
    const qreal h = height();
    const qreal halfWidth = (width() - m_space) / 2;
    auto half
        = std::make_shared<ui::View>(QRectF(right ? halfWidth + m_space : 0, 0, halfWidth, h));
    addSubview(half);
    // Starts above any bar height, so the first bar replaces it; with no bars it stays h + 1.
    qreal lowest = h + 1;
    const qreal step = m_singleWidth + m_margin;
    const int n = int(halfWidth / step + 0.5);
    const QColor color = m_color.isValid() ? m_color : QColor(Qt::red);
    std::vector<std::shared_ptr<ui::View>> bars;
    for (int i = 0; step > 0 && n > 0 && qreal(i) * step <= halfWidth; ++i) {
        const qreal ratio = std::min(1.0, (i + 0.1) / n);
        const qreal barHeight = h * ratio;
        const qreal x
            = right ? halfWidth - m_singleWidth - m_margin - qreal(i) * step : qreal(i) * step;
        auto bar
            = std::make_shared<ui::View>(QRectF(x, (h - barHeight) / 2, m_singleWidth, barHeight));
        bar->setBackgroundColor(color);
        half->addSubview(bar);
        bars.push_back(bar);
        lowest = std::min(lowest, barHeight);
    }
    (right ? m_rightView : m_leftView) = half;
    (right ? m_right : m_left) = std::move(bars);
    (right ? m_rightMin : m_leftMin) = lowest;
}

void LQRecordingAnimateView::startAnimate()
{
    // m_speed is in seconds: 0.1 becomes a tick every 100 ms.
    m_timer = platform::RunLoop::main().every(
        qint64(std::lround(m_speed * 1000)), [this] { animateMethod(); });
}

void LQRecordingAnimateView::stopAnimate()
{
    m_timer.cancel();
    removeFromSuperview();
}

void LQRecordingAnimateView::animateMethod()
{
    const qreal h = height();
    for (const auto *bars : { &m_left, &m_right }) {
        for (const auto &bar : *bars) {
            // In a 30-point view a bar of 29.5 grows to 31 and wraps to 1; the new y keeps it
            // centred.
            qreal barHeight = bar->height() + kStep;
            if (barHeight > h)
                barHeight -= h;
            bar->setFrame(QRectF(bar->x(), (h - barHeight) / 2, bar->width(), barHeight));
        }
    }
}
