/*
 * Draws a layout handed to it and makes its own only when that one does not suit the current
 * width. setTextLayout() stores the layout unchecked; currentLayout() tests it on use and keeps
 * any replacement, so drawing and hit testing share one result.
 */
#include "LayoutLabel.h"

#include <cmath>

namespace ui
{

namespace
{
// Widths are rounded up to whole points by those who measure.
constexpr qreal kWidthSlack = 0.5;
} // namespace

LayoutLabel::LayoutLabel(const QRectF &frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

void LayoutLabel::setTextLayout(
    const AttributedString &text, const TextStyle &style, std::shared_ptr<const TextLayout> layout)
{
    m_text = text;
    m_style = style;
    m_layout = std::move(layout);
    setNeedsDisplay();
}

void LayoutLabel::clear()
{
    setTextLayout({}, m_style, nullptr);
}

// A layout made 200 wide that uses 150 fits widths from 149.5 to 200.5. One made at infinite width
// has no upper limit.
bool LayoutLabel::fits(const TextLayout &layout, qreal width) const
{
    if (width + kWidthSlack < layout.exactSize().width())
        return false;
    return std::isinf(layout.width()) || width <= layout.width() + kWidthSlack;
}

std::shared_ptr<const TextLayout> LayoutLabel::currentLayout() const
{
    if (m_text.isEmpty())
        return nullptr;
    const qreal width = bounds().width();
    if (!m_layout || !fits(*m_layout, width)) {
        m_layout = std::make_shared<const TextLayout>(m_text, m_style, width);
        ++m_ownLayouts;
    }
    return m_layout;
}

int LayoutLabel::characterIndexAt(const QPointF &point) const
{
    const auto layout = currentLayout();
    return layout ? layout->characterIndexAt(point) : -1;
}

void LayoutLabel::draw(QPainter &painter, const QRectF &rect)
{
    if (const auto layout = currentLayout())
        layout->draw(painter, rect.topLeft());
}

} // namespace ui
