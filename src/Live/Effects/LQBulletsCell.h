#pragma once

#include "AttributedString.h"
#include "ImageView.h"
#include "Label.h"

// One bullet: a background stretched between 30-point caps under one
// centred line of text.
class LQBulletsCell : public ui::View
{
public:
    static constexpr qreal kHeightPt = 34;
    static constexpr qreal kPaddingPt = 50; // 25 each side of the text

    explicit LQBulletsCell(const QRectF &frame = {});

    void setupCellWithAttrString(const ui::AttributedString &text);
    ui::ImageView &bgImageView() const { return *m_bgImageView; }
    ui::Label &label() const { return *m_label; }

private:
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::Label> m_label;
};
