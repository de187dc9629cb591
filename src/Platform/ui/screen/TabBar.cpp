/*
 * Paints a row of equal slots, each with an image, a title and a badge, and turns a tap into a
 * slot index. The items are drawn rather than built as subviews, so the setters store their value
 * and ask for a redraw. Drawing and tap lookup share slotRect(), which keeps what is seen and what
 * is tapped in step. A tap leaves the selection alone; it changes when the owner calls
 * setSelectedIndex().
 */
#include "TabBar.h"

#include "Font.h"
#include "RowBands.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"

#include <QPainter>

namespace ui
{

namespace
{
const QColor kDefaultTabBarColor(0xF8, 0xF8, 0xF8);
const QColor kHairlineColor(0, 0, 0, 76);
const QColor kUnselectedColor(0x92, 0x92, 0x92);
const QColor kBadgeColor(0xFF, 0x3B, 0x30);
constexpr qreal kTabBarTranslucentAlpha = 0.94;
constexpr qreal kHairlineHeight = 0.5;
constexpr qreal kImageSize = 25;
constexpr qreal kTabTitleFontSize = 10;
constexpr qreal kBadgeHeight = 18;
constexpr qreal kBadgeFontSize = 13;
} // namespace

TabBar::TabBar()
    : View(
        QRectF(0, Screen::main().size().height() - kHeight, Screen::main().size().width(), kHeight))
{
    // Lies just above the bar, from y = -0.5 to 0, outside the bar's own bounds.
    m_hairline
        = std::make_shared<View>(QRectF(0, -kHairlineHeight, bounds().width(), kHairlineHeight));
    m_hairline->setBackgroundColor(kHairlineColor);
    m_hairline->setAutoresizingMask(FlexibleWidth);
    addSubview(m_hairline);
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &recognizer) {
        const QPointF at = recognizer.locationInView(this);
        for (int i = 0; i < int(m_items.size()); ++i) {
            // Edges count as inside, so a tap exactly between two slots goes to the left one.
            // Returning at once keeps it from being reported twice, and the items are not read
            // again after the handler has run.
            if (slotRect(i).contains(at) && m_onTap) {
                m_onTap(i);
                return;
            }
        }
    });
    // Buttons of a custom bar on top still see their own touches.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
}

void TabBar::setItems(std::vector<TabBarItem> items)
{
    m_items = std::move(items);
    setNeedsDisplay();
}

void TabBar::setSelectedIndex(int index)
{
    // Not checked against the items: -1, or an index past the end, just draws no slot as selected.
    m_selected = index;
    setNeedsDisplay();
}

void TabBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsDisplay();
}

void TabBar::setBarTintColor(const QColor &color)
{
    m_barTintColor = color;
    setNeedsDisplay();
}

QRectF TabBar::slotRect(int index) const
{
    if (m_items.empty())
        return {};
    // Four items on a bar 320 wide get 80 each, so index 2 spans 160 to 240. The index itself is
    // not checked.
    const qreal slot = bounds().width() / qreal(m_items.size());
    return QRectF(slot * index, 0, slot, bounds().height());
}

void TabBar::layoutSubviews()
{
    // The hairline is handed out by hairline(), so it may have been removed or moved to another
    // view; its frame is then left alone.
    if (m_hairline->superview() == this)
        m_hairline->setFrame(QRectF(0, -kHairlineHeight, bounds().width(), kHairlineHeight));
}

void TabBar::draw(QPainter &painter, const QRectF &)
{
    QColor band = m_barTintColor.isValid() ? m_barTintColor : kDefaultTabBarColor;
    // Scales the colour's own alpha instead of replacing it: a tint at 0.5 ends up at 0.47.
    if (m_translucent)
        band.setAlphaF(band.alphaF() * kTabBarTranslucentAlpha);
    RowBands::fillRect(painter, bounds(), band);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = Font::system(kTabTitleFontSize);
    const QFont badgeFont = Font::system(kBadgeFontSize);
    for (int i = 0; i < int(m_items.size()); ++i) {
        const TabBarItem &item = m_items[i];
        const QRectF slot = slotRect(i);
        const bool selected = i == m_selected;
        // A selected item without a selected image falls back to its normal one.
        const QImage &image
            = selected && !item.selectedImage.isNull() ? item.selectedImage : item.image;
        const QRectF imageRect(slot.center().x() - kImageSize / 2, 4, kImageSize, kImageSize);
        if (!image.isNull())
            painter.drawImage(imageRect, image);
        if (!item.title.isEmpty()) {
            painter.setFont(titleFont);
            painter.setPen(selected ? tintColor() : kUnselectedColor);
            painter.drawText(QRectF(slot.left(), slot.bottom() - 16, slot.width(), 14),
                Qt::AlignCenter, item.title);
        }
        if (!item.badgeValue.isEmpty()) {
            // One character gives 10 + 8 = 18, equal to the height and so a circle; "99+" gives a
            // pill 34 wide. The width is estimated from the character count, not measured.
            const qreal badgeWidth = std::max(kBadgeHeight, 10 + 8.0 * item.badgeValue.size());
            const QRectF badge(imageRect.right() - 6, 2, badgeWidth, kBadgeHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBadgeColor);
            painter.drawRoundedRect(badge, kBadgeHeight / 2, kBadgeHeight / 2);
            painter.setPen(Qt::white);
            painter.setFont(badgeFont);
            painter.drawText(badge, Qt::AlignCenter, item.badgeValue);
        }
    }
}

} // namespace ui
