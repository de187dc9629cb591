#pragma once

#include "ImageView.h"

// The live mark of every room cell: two frames blinking once a second.
class LQLiveAnimateImageView : public ui::ImageView
{
public:
    explicit LQLiveAnimateImageView(const QRectF &frame = {});
};
