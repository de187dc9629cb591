#pragma once

#include <QByteArray>

namespace ui
{

// Bounds the nesting of a page before the HTML5 parser reads it. The parser's
// cost grows with the square of the depth of elements left open (it copies its
// stack for each one) and of formatting elements it has to open again under
// each new parent, so one linear pass over the tags keeps a model of what the
// parser will have open and takes out the start tags that would go past either
// bound; their text stays. Tags in comments, scripts, style sheets and other
// raw text are no tags, as for the parser.
class WebHtmlNesting
{
public:
    // Elements open at once; the view shows far fewer (WebHtmlBounds::kMaxDepth).
    static constexpr int kMaxOpen = 256;
    // Formatting elements (b, i, font, ...) started and not yet ended by their
    // own end tag: the parser may open each of them again under every element
    // that follows.
    static constexpr int kMaxFormatting = 12;

    static QByteArray bounded(const QByteArray &html);
};

} // namespace ui
