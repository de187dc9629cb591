/*
 * Drawing, hit testing and the total width all step through the actions from x = 0 with the same
 * computed widths, so a tap lands on the button painted there. No layout is stored: widths are
 * measured anew from the titles on each call.
 */
#include "SwipeButtonsView.h"

#include "Font.h"
#include "Touch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kTitlePadding = 15;
constexpr qreal kMinimumButtonWidth = 60;
constexpr qreal kTitlePointSize = 15;

QFont titleFont()
{
    return Font::system(kTitlePointSize);
}
} // namespace

void SwipeButtonsView::setActions(std::vector<TableViewRowAction> actions)
{
    m_actions = std::move(actions);
    setNeedsDisplay();
}

qreal SwipeButtonsView::buttonWidth(int index) const
{
    // Must be the font that draw() paints with, or titles would not fit their buttons.
    const QFontMetricsF metrics(titleFont(), Font::layoutDevice());
    // A title 20 wide gives 20 + 30 = 50, raised to 60; one 40 wide gives 70.
    return std::max(
        kMinimumButtonWidth, metrics.horizontalAdvance(m_actions[index].title) + 2 * kTitlePadding);
}

qreal SwipeButtonsView::totalWidth() const
{
    qreal total = 0;
    for (int i = 0; i < int(m_actions.size()); ++i)
        total += buttonWidth(i);
    return total;
}

int SwipeButtonsView::buttonAt(const QPointF &point) const
{
    if (point.y() < 0 || point.y() >= bounds().height())
        return -1;
    qreal x = 0;
    for (int i = 0; i < int(m_actions.size()); ++i) {
        const qreal width = buttonWidth(i);
        // Half-open ranges give a shared edge to the right-hand button: with widths 60 and 70, x =
        // 60 yields index 1 and x = 130 yields -1.
        if (point.x() >= x && point.x() < x + width)
            return i;
        x += width;
    }
    return -1;
}

void SwipeButtonsView::draw(QPainter &painter, const QRectF &)
{
    painter.setFont(titleFont());
    qreal x = 0;
    for (int i = 0; i < int(m_actions.size()); ++i) {
        const qreal width = buttonWidth(i);
        const QRectF button(x, 0, width, bounds().height());
        painter.fillRect(button, m_actions[i].effectiveBackgroundColor());
        painter.setPen(Qt::white);
        painter.drawText(button, Qt::AlignCenter, m_actions[i].title);
        x += width;
    }
}

void SwipeButtonsView::touchesEnded(const TouchSet &touches, const Event &)
{
    // Only the release point of the first touch counts, wherever the press began.
    const int index = buttonAt(touches.front()->locationInView(this));
    if (index >= 0 && m_onTap)
        m_onTap(index);
}

} // namespace ui
