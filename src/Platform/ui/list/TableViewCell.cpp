/*
 * Lays out one table row by hand: every part is placed from the bounds shifted by the current
 * swipe offset, so background, content, accessory and separator slide together while the buttons
 * fill the strip uncovered on the right. Most setters only store a value and ask for layout, and
 * layoutSubviews turns the stored state into frames. Selected and highlighted are two flags
 * feeding one look, settled in updateSelectionLook, which also owns the fade-out. The built-in
 * accessory marks are painted in draw, so they must follow the same offset separately.
 */
#include "TableViewCell.h"

#include "Screen.h"

#include <QPainter>
#include <QPainterPath>

namespace ui
{

namespace
{
constexpr qreal kAccessoryWidth = 33;
constexpr qreal kChevronSize = 7;
constexpr qreal kCheckmarkSize = 12;
constexpr qreal kAccessoryRightMargin = 15;
const QColor kSelectedBackground(0xD9, 0xD9, 0xD9);
const QColor kChevronColor(0xC7, 0xC7, 0xCC);
const QColor kCheckmarkColor(0x00, 0x7A, 0xFF);
} // namespace

// m_styleViews is built from *m_contentView, so m_contentView has to stay declared before it in
// the class. The separator joins after the content view to lie above it, and stays hidden until
// setSeparator shows it.
TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier)
    : View(QRectF(0, 0, 320, 44))
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(std::make_shared<View>(bounds()))
    , m_styleViews(style, *m_contentView)
{
    setBackgroundColor(Qt::white);
    addSubview(m_contentView);
    m_separator = std::make_shared<View>();
    m_separator->setUserInteractionEnabled(false);
    m_separator->setHidden(true);
    addSubview(m_separator);
}

void TableViewCell::prepareForReuse()
{
    // Must come first: during a fade-out m_selected is already false, so setSelected(false)
    // returns early and would leave the fade running on the reused cell. Texts, accessory and the
    // cell's own inset are not reset here.
    m_fade.finishAll();
    setSelected(false);
    setHighlighted(false);
    setSwipeOffset(0);
    setAlpha(1);
}

Label *TableViewCell::textLabel()
{
    setNeedsLayout();
    return &m_styleViews.textLabel();
}

Label *TableViewCell::detailTextLabel()
{
    setNeedsLayout();
    return m_styleViews.detailTextLabel();
}

ImageView *TableViewCell::imageView()
{
    setNeedsLayout();
    return &m_styleViews.imageView();
}

void TableViewCell::setBackgroundView(View::Ptr view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(View::Ptr view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    // The new view is attached only if the row currently shows as selected; passing null then
    // brings back the default grey one.
    updateSelectionLook(false);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionLook(false);
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(View::Ptr view)
{
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateSelectionLook(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    updateSelectionLook(animated);
}

void TableViewCell::updateSelectionLook(bool animated)
{
    // Either flag is enough, so a row that loses its highlight but is selected keeps the
    // background.
    const bool show = m_selectionStyle != SelectionStyle::None && (m_selected || m_highlighted);
    if (show && !m_selectedBackgroundView) {
        m_selectedBackgroundView = std::make_shared<View>(bounds());
        m_selectedBackgroundView->setBackgroundColor(kSelectedBackground);
    }
    View *selectedView = m_selectedBackgroundView.get();
    if (!selectedView)
        return;
    // A fade still under way would go on changing the alpha, so it is stopped before the view is
    // shown again or removed.
    m_fade.cancel(selectedView);
    if (show) {
        selectedView->setAlpha(1);
        if (selectedView->superview() != this)
            insertSubviewBelow(m_selectedBackgroundView, m_contentView.get());
        return;
    }
    if (selectedView->superview() != this)
        return;
    if (!animated) {
        selectedView->removeFromSuperview();
        return;
    }
    const QRectF frame = selectedView->frame();
    std::weak_ptr<View> weak = m_selectedBackgroundView;
    // Start and end frames are equal, so only the alpha moves, from 1 to 0. The callback holds a
    // weak reference and does nothing if the view is gone.
    m_fade.add({ m_selectedBackgroundView, frame, frame, 1, 0, [weak] {
                    if (auto view = weak.lock())
                        view->removeFromSuperview();
                } });
}

void TableViewCell::setSeparator(const QColor &color, const EdgeInsets &insets, bool visible)
{
    m_separator->setBackgroundColor(color);
    m_separator->setHidden(!visible);
    // The table sets it on every update: only a new inset moves the line.
    if (insets == m_separatorInsets)
        return;
    m_separatorInsets = insets;
    setNeedsLayout();
}

void TableViewCell::setSeparatorInset(const EdgeInsets &insets)
{
    if (m_ownSeparatorInset == insets)
        return;
    m_ownSeparatorInset = insets;
    setNeedsLayout();
}

qreal TableViewCell::swipeButtonsWidth() const
{
    return m_swipeButtons ? m_swipeButtons->totalWidth() : 0;
}

void TableViewCell::setSwipeActions(std::vector<TableViewRowAction> actions)
{
    if (!m_swipeButtons) {
        m_swipeButtons = std::make_shared<SwipeButtonsView>();
        m_swipeButtons->setClipsToBounds(true);
    }
    m_swipeButtons->setActions(std::move(actions));
    setNeedsLayout();
}

void TableViewCell::setSwipeButtonTapHandler(std::function<void(int)> handler)
{
    // An empty action list creates the buttons view, giving the handler a place to live; later
    // setSwipeActions calls reuse that view.
    if (!m_swipeButtons)
        setSwipeActions({});
    m_swipeButtons->setTapHandler(std::move(handler));
}

void TableViewCell::setSwipeOffset(qreal offset)
{
    // Rows slide only to the left, so a positive offset becomes 0.
    offset = std::min(0.0, offset);
    if (m_swipeOffset == offset)
        return;
    m_swipeOffset = offset;
    // The buttons are in the view tree only while the row is slid, placed under the separator.
    if (m_swipeButtons && offset < 0 && m_swipeButtons->superview() != this)
        insertSubviewBelow(m_swipeButtons, m_separator.get());
    if (m_swipeButtons && offset == 0)
        m_swipeButtons->removeFromSuperview();
    setNeedsLayout();
    layoutIfNeeded();
    // The painted accessory moves with the offset although the cell's bounds do not change, so a
    // repaint is needed as well as layout.
    setNeedsDisplay();
}

qreal TableViewCell::accessoryWidth() const
{
    // A custom view gets the margin on both sides: 50 wide takes 80. The drawn marks take a fixed
    // 33.
    if (m_accessoryView)
        return m_accessoryView->bounds().width() + 2 * kAccessoryRightMargin;
    return m_accessoryType == AccessoryType::None ? 0 : kAccessoryWidth;
}

void TableViewCell::layoutSubviews()
{
    const QRectF b = bounds();
    const QRectF slid = b.translated(m_swipeOffset, 0);
    if (m_backgroundView)
        m_backgroundView->setFrame(slid);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(slid);
    // For a 320 wide row with a chevron, slid by -80, the content runs from -80 to 207 (287 wide)
    // and the buttons get x 240, width 80. The style views are laid out afterwards because they
    // need the new content bounds.
    m_contentView->setFrame(QRectF(slid.x(), 0, b.width() - accessoryWidth(), b.height()));
    m_styleViews.layout(m_contentView->bounds());
    if (m_accessoryView) {
        const QSizeF size = m_accessoryView->bounds().size();
        m_accessoryView->setFrame(QRectF(slid.right() - kAccessoryRightMargin - size.width(),
            (b.height() - size.height()) / 2, size.width(), size.height()));
    }
    // One device pixel: 0.5 at scale 2. The lower limit of 1 keeps a zero scale from dividing by
    // zero.
    const qreal hairline = 1.0 / std::max(1.0, Screen::main().scale());
    // An own inset of zero still counts as set and wins over the table's.
    const EdgeInsets insets = m_ownSeparatorInset.value_or(m_separatorInsets);
    m_separator->setFrame(QRectF(slid.x() + insets.left, b.height() - hairline,
        std::max(0.0, b.width() - insets.left - insets.right), hairline));
    if (m_swipeButtons)
        m_swipeButtons->setFrame(QRectF(b.width() + m_swipeOffset, 0, -m_swipeOffset, b.height()));
}

void TableViewCell::draw(QPainter &painter, const QRectF &)
{
    if (m_accessoryView || m_accessoryType == AccessoryType::None)
        return;
    // Unslid at 320 by 44, right is 305 and midY 22, so the chevron runs (298,15), (305,22),
    // (298,29).
    const qreal right = bounds().width() + m_swipeOffset - kAccessoryRightMargin;
    const qreal midY = bounds().height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        painter.setPen(QPen(kChevronColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        path.moveTo(right - kChevronSize, midY - kChevronSize);
        path.lineTo(right, midY);
        path.lineTo(right - kChevronSize, midY + kChevronSize);
    } else {
        painter.setPen(QPen(kCheckmarkColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        path.moveTo(right - kCheckmarkSize, midY);
        path.lineTo(right - kCheckmarkSize * 0.6, midY + kCheckmarkSize * 0.4);
        path.lineTo(right, midY - kCheckmarkSize * 0.5);
    }
    painter.drawPath(path);
    painter.restore();
}

} // namespace ui
