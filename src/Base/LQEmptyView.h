#pragma once

#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// The placeholder shown in place of an empty list: a picture over a line of
// text that the list sets through contentLabel.
class LQEmptyView : public ui::View
{
public:
    explicit LQEmptyView(const QRectF &frame = {});

    ui::Label *contentLabel = nullptr;
    ui::ImageView *imageView = nullptr;

    void layoutSubviews() override;
};
