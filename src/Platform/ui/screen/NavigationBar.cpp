/*
 * Shows one NavigationItem at a time, as subviews and a painted title over a coloured band.
 * showItem() and the item's change listener both lead to rebuild(), which remakes the subviews and
 * asks for layout. layoutSubviews() then places them and records in m_leftExtent and m_rightExtent
 * how far each side reaches, and titleRect() uses these to keep the title clear when draw() paints
 * it. The item is held by raw pointer plus a weak lifetime token, so later access goes through
 * topItem(), which gives null once the item has gone.
 */
#include "NavigationBar.h"

#include "BarButtonView.h"
#include "Font.h"
#include "RowBands.h"
#include "Screen.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace ui
{

namespace
{
const QColor kDefaultBarColor(0xF8, 0xF8, 0xF8);
const QColor kShadowLineColor(0, 0, 0, 76);
constexpr qreal kTranslucentAlpha = 0.94;
constexpr qreal kShadowLineHeight = 0.5;
constexpr qreal kTitleFontSize = 17;
constexpr qreal kTitleSideGap = 8;
} // namespace

NavigationBar::NavigationBar()
    : View(QRectF(0, 0, Screen::main().size().width(), kHeight))
{
    m_titleAttributes.font = Font::system(kTitleFontSize, Font::Weight::Medium);
    setAutoresizingMask(FlexibleWidth);
}

NavigationBar::~NavigationBar()
{
    // The listener captures this bar, so an item that outlives the bar must lose the callback.
    if (NavigationItem *item = topItem())
        item->setChangeListener({});
}

void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTintColor = color;
    setNeedsDisplay();
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    setNeedsDisplay();
}

void NavigationBar::setBackgroundAlpha(qreal alpha)
{
    m_backgroundAlpha = std::clamp(alpha, 0.0, 1.0);
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(const TitleAttributes &attributes)
{
    m_titleAttributes = attributes;
    setNeedsDisplay();
}

void NavigationBar::showItem(NavigationItem *item, const QString &backTitle)
{
    // The outgoing item would otherwise go on rebuilding this bar with its changes; when the same
    // item is shown again, its listener is simply replaced below.
    if (NavigationItem *shown = topItem(); shown && shown != item)
        shown->setChangeListener({});
    m_item = item;
    m_itemLifetime = item ? item->lifetime() : std::weak_ptr<const void>();
    m_backTitle = backTitle;
    if (m_item)
        m_item->setChangeListener([this] { rebuild(); });
    rebuild();
}

View *NavigationBar::backButton() const
{
    // rebuild() can detach the button yet keep the pointer, so being a subview is what counts as
    // shown.
    return m_backButton && m_backButton->superview() == this ? m_backButton.get() : nullptr;
}

void NavigationBar::rebuild()
{
    for (auto &view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    if (m_backButton)
        m_backButton->removeFromSuperview();
    NavigationItem *item = topItem();
    if (!item) {
        setNeedsLayout();
        setNeedsDisplay();
        return;
    }
    // Null and empty differ here: a null title means no back button, an empty one gives a button
    // without text. Left items of the screen's own also take its place.
    const bool showsBack
        = !m_backTitle.isNull() && !item->hidesBackButton() && item->leftBarButtonItems().empty();
    if (showsBack) {
        m_backButton = std::make_shared<BarButtonView>(m_backTitle, true);
        m_backButton->setAction([this] {
            if (m_backAction)
                m_backAction();
        });
        addSubview(m_backButton);
    }
    // m_itemViews is filled in the order left, right, title view; layoutSubviews() walks the item
    // lists in the same order and depends on it.
    auto attach = [this](const NavigationItem::Items &items) {
        for (const auto &item : items) {
            if (View::Ptr view = viewFor(item)) {
                addSubview(view);
                m_itemViews.push_back(view);
            }
        }
    };
    attach(item->leftBarButtonItems());
    attach(item->rightBarButtonItems());
    if (View::Ptr title = item->titleViewPtr()) {
        addSubview(title);
        m_itemViews.push_back(title);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

View::Ptr NavigationBar::viewFor(const BarButtonItem::Ptr &item)
{
    // No view is made for these, and layoutSubviews() must skip the same two cases to keep its
    // index in step.
    if (!item || item->isFixedSpace())
        return nullptr;
    if (item->customView())
        return item->customViewPtr();
    auto button = std::make_shared<BarButtonView>(item->title());
    // The button doesn't keep its item alive; the lock holds it for the length of the action, and
    // a tap after it has gone does nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->setAction([weakItem] {
        if (auto it = weakItem.lock(); it && it->action())
            it->action()();
    });
    return button;
}

void NavigationBar::layoutSubviews()
{
    m_leftExtent = kEdgeMargin;
    m_rightExtent = kEdgeMargin;
    NavigationItem *shown = topItem();
    if (!shown)
        return;
    const qreal barMidY = kStatusBarHeight + kBarHeight / 2;
    if (backButton()) {
        const QSizeF size = m_backButton->sizeThatFits({});
        m_backButton->setFrame(QRectF(QPointF(kEdgeMargin / 2, barMidY - size.height() / 2), size));
        m_leftExtent = kEdgeMargin / 2 + size.width();
    }
    size_t viewIndex = 0;
    // Runs inward from one edge, so the first right item is the outermost. With a width of 320 and
    // two items 30 wide, the left ones go to x 16 and 54 and the extent becomes 84; the right ones
    // go to 274 and 236. A fixed space adds its width without using up a view. The closing max()
    // keeps the back button's extent where that is larger.
    auto place = [&](const NavigationItem::Items &items, bool fromLeft) {
        qreal edge = kEdgeMargin;
        bool first = true;
        for (const auto &item : items) {
            if (!item)
                continue;
            if (item->isFixedSpace()) {
                edge += item->width();
                continue;
            }
            View *view = m_itemViews[viewIndex++].get();
            const QSizeF size = view->bounds().size();
            if (!first)
                edge += kItemGap;
            first = false;
            const qreal x = fromLeft ? edge : bounds().width() - edge - size.width();
            view->setFrame(QRectF(QPointF(x, barMidY - size.height() / 2), size));
            edge += size.width();
        }
        (fromLeft ? m_leftExtent : m_rightExtent)
            = std::max(fromLeft ? m_leftExtent : m_rightExtent, edge);
    };
    place(shown->leftBarButtonItems(), true);
    place(shown->rightBarButtonItems(), false);
    if (View *title = shown->titleView()) {
        const QSizeF size = title->bounds().size();
        title->setFrame(QRectF(
            QPointF(bounds().width() / 2 - size.width() / 2, barMidY - size.height() / 2), size));
    }
}

QRectF NavigationBar::titleRect() const
{
    const NavigationItem *item = topItem();
    if (!item || item->titleView() || item->title().isEmpty())
        return {};
    // Both sides give up the larger extent, which keeps the title centred: 84 left and 16 right
    // leave 320 - 2 * 92 = 136. If nothing is left, the width is zero or negative, which draw()
    // sees as empty.
    const qreal side = std::max(m_leftExtent, m_rightExtent) + kTitleSideGap;
    const QFontMetricsF metrics(m_titleAttributes.font, Font::layoutDevice());
    const qreal textWidth
        = std::min(metrics.horizontalAdvance(item->title()), bounds().width() - 2 * side);
    return QRectF(bounds().width() / 2 - textWidth / 2, kStatusBarHeight, textWidth, kBarHeight);
}

QColor NavigationBar::bandColor() const
{
    QColor band = m_barTintColor.isValid() ? m_barTintColor : kDefaultBarColor;
    // Tint, translucency and background alpha multiply: a tint of alpha 0.5 on a translucent bar
    // at background alpha 0.5 ends at 0.5 * 0.94 * 0.5 = 0.235.
    if (m_translucent)
        band.setAlphaF(band.alphaF() * kTranslucentAlpha);
    band.setAlphaF(band.alphaF() * m_backgroundAlpha);
    return band;
}

// An opaque band hides whatever lies behind the bar.
QRectF NavigationBar::opaqueContentRect(const QRectF &rect) const
{
    // A translucent bar reaches 0.94 at most and so reports nothing as covered.
    return bandColor().alpha() == 255 ? bounds() & rect : QRectF();
}

void NavigationBar::draw(QPainter &painter, const QRectF &)
{
    const QRectF area = bounds();
    RowBands::fillRect(painter, area, bandColor());
    // The line keeps its full strength at any background alpha above zero and goes at zero.
    if (!m_shadowHidden && m_backgroundAlpha > 0) {
        painter.fillRect(
            QRectF(area.left(), area.bottom() - kShadowLineHeight, area.width(), kShadowLineHeight),
            kShadowLineColor);
    }
    const QRectF titleArea = titleRect();
    if (titleArea.isEmpty())
        return;
    const QFontMetricsF metrics(m_titleAttributes.font, Font::layoutDevice());
    // The extra point keeps a title that just fits from being cut by rounding. topItem() can't be
    // null here, since titleRect() was not empty.
    const QString text
        = metrics.elidedText(topItem()->title(), Qt::ElideRight, titleArea.width() + 1);
    painter.setFont(m_titleAttributes.font);
    if (m_titleAttributes.shadowColor.isValid()) {
        painter.setPen(m_titleAttributes.shadowColor);
        painter.drawText(
            titleArea.translated(m_titleAttributes.shadowOffset), Qt::AlignCenter, text);
    }
    painter.setPen(m_titleAttributes.color);
    painter.drawText(titleArea, Qt::AlignCenter, text);
}

} // namespace ui
