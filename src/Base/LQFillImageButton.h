#pragma once

#include "Button.h"
#include "ContentMode.h"

// A button whose image is placed in its content rectangle by a content mode
// (server pictures come at any size), instead of at the image's own size.
class LQFillImageButton : public ui::Button
{
public:
    explicit LQFillImageButton(ui::ContentMode mode = ui::ContentMode::ScaleAspectFill);

    ui::ContentMode imageContentMode() const { return m_mode; }
    void setImageContentMode(ui::ContentMode mode);
    // The fitted image sits at the top left of the content instead of its middle.
    void setAlignsImageTopLeft(bool aligns);

    QRectF imageRectForContentRect(const QRectF &contentRect) const override;

private:
    ui::ContentMode m_mode;
    bool m_topLeft = false;
};
