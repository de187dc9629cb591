/*
 * Computes the image rectangle from a content mode and lets the image view stretch to it. Both
 * setters request a layout, since the rectangle is only worked out then.
 */
#include "LQFillImageButton.h"

#include "ImageView.h"

LQFillImageButton::LQFillImageButton(ui::ContentMode mode)
    : m_mode(mode)
{
    // The image view gets the fitted rectangle and fills it.
    imageView()->setContentMode(ui::ContentMode::ScaleToFill);
}

void LQFillImageButton::setImageContentMode(ui::ContentMode mode)
{
    m_mode = mode;
    setNeedsLayout();
}

QRectF LQFillImageButton::imageRectForContentRect(const QRectF &contentRect) const
{
    const ui::Image image = currentImage();
    // With a title, or without an image, the standard button placement applies and the content
    // mode is ignored.
    if (image.isNull() || !currentTitle().isEmpty())
        return ui::Button::imageRectForContentRect(contentRect);
    QRectF rect = ui::contentRect(m_mode, image.size(), contentRect);
    // Moves the fitted rectangle without changing its size.
    if (m_topLeft)
        rect.moveTopLeft(contentRect.topLeft());
    return rect;
}

void LQFillImageButton::setAlignsImageTopLeft(bool aligns)
{
    m_topLeft = aligns;
    setNeedsLayout();
}
