#pragma once

#include <QtGlobal>

namespace ui
{

// A run of text in UTF-16 units, as the platform counts positions.
struct TextRange {
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    bool isEmpty() const { return length == 0; }
    bool contains(int position) const { return position >= location && position < end(); }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

} // namespace ui
