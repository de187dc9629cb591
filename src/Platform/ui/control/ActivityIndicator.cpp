/*
 * Draws a wheel of fading spokes and turns it with a repeating run-loop timer. The timer is also
 * the animating state: startAnimating() creates it and stopAnimating() cancels it. Each tick only
 * advances m_step and asks for a redraw, and draw() derives every spoke's opacity from that step.
 */
#include "ActivityIndicator.h"

#include <QPainter>

namespace ui
{

namespace
{
constexpr int kSpokes = 12;
constexpr qint64 kTurnMs = 1000;
constexpr qreal kSmallSide = 20;
constexpr qreal kLargeSide = 37;
const QColor kGray(0x99, 0x99, 0x99);
} // namespace

ActivityIndicator::ActivityIndicator(Style style)
    : View(QRectF(0, 0, kSmallSide, kSmallSide))
{
    setUserInteractionEnabled(false);
    setStyle(style);
    setHidden(true);
}

void ActivityIndicator::setStyle(Style style)
{
    m_style = style;
    // Replaces a colour given earlier through setColor(), so a custom colour has to be set after
    // the style.
    m_color = style == Style::Gray ? kGray : QColor(Qt::white);
    const qreal side = style == Style::WhiteLarge ? kLargeSide : kSmallSide;
    setBounds(QRectF(0, 0, side, side));
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicator::startAnimating()
{
    if (isAnimating())
        return;
    setHidden(false);
    // Integer division gives 83 ms a step, so a turn takes 996 ms. The step is kept on stopping,
    // and a restart goes on from there.
    m_timer = platform::RunLoop::main().every(kTurnMs / kSpokes, [this] {
        m_step = (m_step + 1) % kSpokes;
        setNeedsDisplay();
    });
}

void ActivityIndicator::stopAnimating()
{
    m_timer.cancel();
    if (m_hidesWhenStopped)
        setHidden(true);
}

QSizeF ActivityIndicator::sizeThatFits(const QSizeF &) const
{
    const qreal side = m_style == Style::WhiteLarge ? kLargeSide : kSmallSide;
    return QSizeF(side, side);
}

void ActivityIndicator::draw(QPainter &painter, const QRectF &rect)
{
    const qreal side = std::min(rect.width(), rect.height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.5;
    // A side of 20 gives spokes from 5 to 9 with width 2; the round cap adds the last 1 up to the
    // edge.
    const qreal width = side / 10;
    painter.save();
    painter.translate(rect.center());
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is darkest; those behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = m_color;
        // Opacity falls from 1 at age 0 to 0.25 at age 11, replacing any alpha in the colour
        // itself.
        c.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        painter.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + width / 2));
        painter.rotate(360.0 / kSpokes);
    }
    painter.restore();
}

} // namespace ui
