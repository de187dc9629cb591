/*
 * Paints a centred row of dots for a page count and a current index, and moves the index by touch.
 * The index stays within the pages, or at 0 without any. Only a touch that changes the page sends
 * ValueChanged; the setters stay silent.
 */
#include "PageControl.h"

#include "Touch.h"

#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kDot = 7;
constexpr qreal kPitch = 16;
constexpr qreal kHeight = 37;
} // namespace

PageControl::PageControl(const QRectF &frame)
    : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // A smaller count pulls the page back: index 4 with 3 pages becomes 2. The inner max keeps the
    // upper bound from falling to -1.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setHidden(m_hidesForSinglePage && m_pages <= 1);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    setHidden(hides && m_pages <= 1);
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_dotColor = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentDotColor = color;
    setNeedsDisplay();
}

QSizeF PageControl::sizeForNumberOfPages(int pages)
{
    // The pitch runs between left edges, so three dots take 2 * 16 + 7 = 39 points.
    return QSizeF(pages > 0 ? (pages - 1) * kPitch + kDot : 0, kHeight);
}

void PageControl::endTracking(const Touch &touch, bool inside)
{
    if (!inside || m_pages <= 1)
        return;
    const qreal x = touch.locationInView(this).x();
    // The touched half of the control picks the direction; at either end the clamp leaves the page
    // as it was and nothing is sent.
    const int page = std::clamp(m_current + (x < bounds().center().x() ? -1 : 1), 0, m_pages - 1);
    if (page == m_current)
        return;
    m_current = page;
    setNeedsDisplay();
    sendActionsForControlEvents(ValueChanged);
}

void PageControl::draw(QPainter &painter, const QRectF &rect)
{
    const QSizeF size = sizeForNumberOfPages(m_pages);
    const qreal left = rect.center().x() - size.width() / 2;
    const qreal top = rect.center().y() - kDot / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentDotColor : m_dotColor);
        painter.drawEllipse(QRectF(left + i * kPitch, top, kDot, kDot));
    }
    painter.restore();
}

} // namespace ui
