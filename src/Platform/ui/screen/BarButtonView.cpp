/*
 * Draws a bar button as text with an optional back chevron, sizes itself to that content and runs
 * a stored action on a tap. The space for the chevron is counted in sizeThatFits() and skipped
 * again in draw(), so the two must change together. Title and chevron are fixed at construction,
 * which leaves the font as the one later change that needs a new size.
 */
#include "BarButtonView.h"

#include "Font.h"
#include "TapGestureRecognizer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kFontSize = 17;
constexpr qreal kChevronWidth = 13;
constexpr qreal kChevronHeight = 21;
constexpr qreal kChevronGap = 6;
constexpr qreal kChevronStroke = 3;
constexpr qreal kHeight = 44;
} // namespace

BarButtonView::BarButtonView(const QString &title, bool backChevron)
    : m_title(title)
    , m_chevron(backChevron)
{
    m_font = Font::system(kFontSize);
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) {
        // The action may rebuild the bar and drop this button.
        auto keepAlive = shared_from_this();
        // The copy keeps the callable alive while it runs, even if it replaces m_action. With no
        // action set, a tap does nothing.
        if (auto action = m_action)
            action();
    }));
    sizeToFit();
}

void BarButtonView::setFont(const QFont &font)
{
    m_font = font;
    sizeToFit();
    setNeedsDisplay();
}

QSizeF BarButtonView::sizeThatFits(const QSizeF &) const
{
    const qreal textWidth = m_title.isEmpty()
        ? 0
        : QFontMetricsF(m_font, Font::layoutDevice()).horizontalAdvance(m_title);
    // The gap counts only when text follows: 13 + 6 = 19 before a title, 13 for a chevron alone.
    const qreal chevron = m_chevron ? kChevronWidth + (m_title.isEmpty() ? 0 : kChevronGap) : 0;
    return QSizeF(chevron + textWidth, kHeight);
}

void BarButtonView::draw(QPainter &painter, const QRectF &)
{
    const QRectF area = bounds();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(tintColor(), kChevronStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    qreal x = area.left();
    if (m_chevron) {
        const qreal midY = area.center().y();
        painter.setPen(pen);
        // The points run from x + 2 to x + 11 within the 13 wide space, leaving room at both sides
        // for half of the 3 wide stroke.
        painter.drawPolyline(QPolygonF(
            { QPointF(x + kChevronWidth - 2, midY - kChevronHeight / 2 + 1), QPointF(x + 2, midY),
                QPointF(x + kChevronWidth - 2, midY + kChevronHeight / 2 - 1) }));
        x += kChevronWidth + kChevronGap;
    }
    if (!m_title.isEmpty()) {
        painter.setPen(tintColor());
        painter.setFont(m_font);
        painter.drawText(QRectF(x, area.top(), area.right() - x, area.height()),
            Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
}

} // namespace ui
