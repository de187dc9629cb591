#pragma once

#include "ImageView.h"

// One cell an emitter flies: an image that always fills it, and the pool it
// returns to. The cell is its own image view: a fading cell with a subview
// would be drawn through an off-screen group every frame.
class LQEmitterViewCell : public ui::ImageView
{
public:
    explicit LQEmitterViewCell(const QRectF &frame = {});

    ui::ImageView &imageView() { return *this; }
    const ui::ImageView &imageView() const { return *this; }

    QString reuseIdentifier;
};
