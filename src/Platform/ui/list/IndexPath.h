#pragma once

#include <compare>

namespace ui
{

// A row (or item) within a section of a list.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return { section, item }; }
    friend auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

} // namespace ui
