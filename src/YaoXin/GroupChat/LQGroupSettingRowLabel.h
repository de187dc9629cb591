#pragma once

#include "Font.h"
#include "Label.h"

#include <memory>

// The caption every group settings row starts with, on the row's left.
inline std::shared_ptr<ui::Label> groupSettingRowLabel(const QString &text, qreal rowHeight)
{
    constexpr qreal kInset = 15;
    constexpr qreal kWidth = 120;
    constexpr qreal kFontPt = 16;
    auto label = std::make_shared<ui::Label>(QRectF(kInset, 0, kWidth, rowHeight));
    label->setText(text);
    label->setFont(ui::Font::system(kFontPt));
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    return label;
}
