#pragma once

#include <QString>

namespace ui
{

// Bounds a page's markup before the rich-text parser reads it: that parser's
// time grows with the cube of the nesting depth (a page of 80,000 nested
// elements held the UI for minutes). Tags nested deeper than maxDepth and
// tags past the first maxElements are left out; their text stays. One pass,
// linear in the length.
class WebHtmlBounds
{
public:
    static constexpr int kMaxDepth = 48;
    static constexpr int kMaxElements = 20'000;

    static QString bounded(
        const QString &html, int maxDepth = kMaxDepth, int maxElements = kMaxElements);
};

} // namespace ui
