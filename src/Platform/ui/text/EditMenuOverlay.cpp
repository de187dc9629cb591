/*
 * Lays out, draws and hit-tests the menu bubble. Presenting measures the titles and fixes the
 * bubble, its side of the anchor and the arrow tip; drawing and touch handling then both go
 * through itemFrame, so what is seen is what is tapped.
 */
#include "EditMenuOverlay.h"

#include "Font.h"

#include "Touch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui
{

namespace
{

const QColor kBubble(0x22, 0x22, 0x22, 0xEE);
const QColor kSeparator(0x55, 0x55, 0x55);
const QColor kTitle(0xFF, 0xFF, 0xFF);
constexpr qreal kMenuHeight = 36;
constexpr qreal kItemPadding = 14;
constexpr qreal kArrowSize = 8;
constexpr qreal kCornerRadius = 8;
constexpr qreal kScreenMargin = 4;
constexpr qreal kTitlePointSize = 14;

QFont titleFont()
{
    return Font::system(kTitlePointSize);
}

} // namespace

void EditMenuOverlay::present(const QRectF &anchor, std::vector<EditMenu::Item> items)
{
    m_items = std::move(items);
    m_widths.clear();
    const QFontMetricsF metrics(titleFont(), Font::layoutDevice());
    qreal width = 0;
    for (const auto &item : m_items) {
        // Rounded up, then padded on both sides: a title 27.3 wide takes 28 + 28 = 56.
        m_widths.push_back(std::ceil(metrics.horizontalAdvance(item.title)) + 2 * kItemPadding);
        width += m_widths.back();
    }
    const QSizeF area = bounds().size();
    // Above needs 36 + 8 + 4 = 48 points over the anchor: a top of 48 still fits, with the bubble
    // at y 4, while 40 sends it below.
    m_below = anchor.top() - kMenuHeight - kArrowSize < kScreenMargin;
    const qreal y
        = m_below ? anchor.bottom() + kArrowSize : anchor.top() - kArrowSize - kMenuHeight;
    // Centred on the anchor but kept inside the margins: 100 wide in a 320 window, x stays within
    // 4 to 216. The inner max keeps the clamp's bounds in order when the menu is wider than the
    // window, which then starts at the left margin.
    const qreal x = std::clamp(anchor.center().x() - width / 2, kScreenMargin,
        std::max(kScreenMargin, area.width() - kScreenMargin - width));
    m_menu = QRectF(x, y, width, kMenuHeight);
    // The tip follows the anchor but stays 16 points from either side, so the arrow's base clears
    // the rounded corners.
    m_arrowTip = QPointF(std::clamp(anchor.center().x(), x + kCornerRadius + kArrowSize,
                             x + width - kCornerRadius - kArrowSize),
        m_below ? anchor.bottom() : anchor.top());
    setNeedsDisplay();
}

QRectF EditMenuOverlay::itemFrame(int index) const
{
    if (index < 0 || index >= int(m_widths.size()))
        return {};
    qreal x = m_menu.left();
    for (int i = 0; i < index; ++i)
        x += m_widths[i];
    return QRectF(x, m_menu.top(), m_widths[index], m_menu.height());
}

void EditMenuOverlay::draw(QPainter &painter, const QRectF &)
{
    if (m_items.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(m_menu, kCornerRadius, kCornerRadius);
    QPainterPath arrow;
    const qreal base = m_below ? m_menu.top() : m_menu.bottom();
    arrow.moveTo(m_arrowTip);
    arrow.lineTo(m_arrowTip.x() - kArrowSize, base);
    arrow.lineTo(m_arrowTip.x() + kArrowSize, base);
    arrow.closeSubpath();
    // Bubble and arrow are filled as one shape, so the translucent colour shows no seam where they
    // meet.
    painter.fillPath(bubble.united(arrow), kBubble);
    painter.setFont(titleFont());
    for (int i = 0; i < int(m_items.size()); ++i) {
        const QRectF frame = itemFrame(i);
        painter.setPen(kTitle);
        painter.drawText(frame, Qt::AlignCenter, m_items[i].title);
        if (i > 0) {
            painter.setPen(kSeparator);
            painter.drawLine(frame.topLeft() + QPointF(0, 8), frame.bottomLeft() - QPointF(0, 8));
        }
    }
    painter.restore();
}

void EditMenuOverlay::touchesEnded(const TouchSet &touches, const Event &)
{
    if (touches.empty())
        return;
    const QPointF point = touches.front()->locationInView(this);
    // The action is copied out and the menu hidden before it runs, so an action may show the menu
    // again without losing itself with the old items or having the new menu closed.
    std::function<void()> action;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (itemFrame(i).contains(point))
            action = m_items[i].action;
    }
    EditMenu::shared().hide();
    if (action)
        action();
}

} // namespace ui
