/*
 * Combines and compares sets of text attributes field by field. Both functions name the fields by
 * hand, so a new attribute must be added to each.
 */
#include "TextAttributes.h"

namespace ui
{

void TextAttributes::merge(const TextAttributes &o)
{
    // Serves the optionals and the attachment pointer alike, as both test true when set. An
    // optional holding false still counts as set, so an underline of false replaces true.
    const auto take = [](auto &mine, const auto &theirs) {
        if (theirs)
            mine = theirs;
    };
    take(font, o.font);
    take(foregroundColor, o.foregroundColor);
    take(backgroundColor, o.backgroundColor);
    take(underline, o.underline);
    take(strikethrough, o.strikethrough);
    take(strokeColor, o.strokeColor);
    take(strokeWidth, o.strokeWidth);
    take(shadow, o.shadow);
    take(kern, o.kern);
    take(lineSpacing, o.lineSpacing);
    take(maximumLineHeight, o.maximumLineHeight);
    take(alignment, o.alignment);
    take(link, o.link);
    take(attachment, o.attachment);
}

// Attachments compare by pointer: equal pictures in two separate objects count as different.
bool TextAttributes::operator==(const TextAttributes &o) const
{
    return font == o.font && foregroundColor == o.foregroundColor
        && backgroundColor == o.backgroundColor && underline == o.underline
        && strikethrough == o.strikethrough && strokeColor == o.strokeColor
        && strokeWidth == o.strokeWidth && shadow == o.shadow && kern == o.kern
        && lineSpacing == o.lineSpacing && maximumLineHeight == o.maximumLineHeight
        && alignment == o.alignment && link == o.link && attachment == o.attachment;
}

} // namespace ui
