/*
 * Keeps a cell's selected background in step with two separate flags, selected and highlighted.
 * Both setters go through updateSelectionLook, which attaches or detaches the background and
 * requests layout; layoutSubviews then stretches it and the content view to the cell's bounds.
 */
#include "CollectionViewCell.h"

namespace ui
{

CollectionViewCell::CollectionViewCell(const QRectF &frame)
    : CollectionReusableView(frame)
{
    m_contentView = std::make_shared<View>(bounds());
    addSubview(m_contentView);
}

void CollectionViewCell::setSelectedBackgroundView(View::Ptr view)
{
    // Detach the old view before its pointer is replaced, or it would stay on screen with nothing
    // here to remove it.
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    updateSelectionLook();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    updateSelectionLook();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateSelectionLook();
}

void CollectionViewCell::updateSelectionLook()
{
    if (!m_selectedBackgroundView)
        return;
    const bool show = m_selected || m_highlighted;
    // Index 0 keeps the background behind the content view. The superview test avoids a second
    // insert when a highlighted cell also becomes selected.
    if (show && m_selectedBackgroundView->superview() != this)
        insertSubview(m_selectedBackgroundView, 0);
    else if (!show)
        m_selectedBackgroundView->removeFromSuperview();
    setNeedsLayout();
}

void CollectionViewCell::prepareForReuse()
{
    CollectionReusableView::prepareForReuse();
    // Goes through the virtual setters so that subclass overrides also reset their look.
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    m_contentView->setFrame(bounds());
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(bounds());
}

} // namespace ui
