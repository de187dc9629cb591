#pragma once

#include "ImageView.h"

// The room's live picture, the anchor's preview and a viewer's stream alike:
// a frame of any shape fills the room keeping its proportions, centred, its
// overflow cropped (drawn from the part that shows, not scaled whole).
class LQLivePictureView : public ui::ImageView
{
public:
    explicit LQLivePictureView(const QRectF &frame = {})
        : ui::ImageView(frame)
    {
        setContentMode(ui::ContentMode::ScaleAspectFill);
        setClipsToBounds(true);
        setUserInteractionEnabled(false);
    }
};
