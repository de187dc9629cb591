/*
 * Computes the font scale for short screens and joins a prefix and a place into one text with two
 * fonts.
 */
#include "LQBoardPlaceText.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "Screen.h"

#include <algorithm>

namespace
{
constexpr qreal kPlaceTextDesignHeight = 667;
constexpr qreal kPlaceTextScaleBonus = 0.05;
} // namespace

// A height of 568 gives 568 / 667 + 0.05, about 0.90; from about 634 upwards the cap of 1 holds.
qreal LQBoardPlaceText::scale()
{
    return std::min<qreal>(
        1, ui::Screen::main().bounds().height() / kPlaceTextDesignHeight + kPlaceTextScaleBonus);
}

ui::AttributedString LQBoardPlaceText::top(
    const QString &prefix, const QString &place, qreal prefixSize, qreal digitSize)
{
    ui::AttributedString text;
    text.append(prefix, { .font = ui::Font::system(prefixSize), .foregroundColor = kTopColor });
    text.append(place, { .font = LQBoardStyle::georgia(digitSize), .foregroundColor = kTopColor });
    return text;
}
