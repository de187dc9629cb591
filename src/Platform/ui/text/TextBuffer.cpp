/*
 * Applies edits to attributed text and keeps the selection and the marked range in step with it.
 * Ranges given for an edit or a selection pass through clamp() first, while the ranges for
 * deletion come from grapheme boundaries. A composition is an ordinary replacement that is marked
 * afterwards.
 */
#include "TextBuffer.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui
{

void TextBuffer::setText(const AttributedString &text)
{
    m_text = text;
    m_marked = {};
    m_selection = { m_text.length(), 0 };
}

void TextBuffer::setSelectedRange(TextRange range)
{
    m_selection = clamp(range);
}

void TextBuffer::replace(TextRange range, const QString &replacement)
{
    // Clamped first, because the attributes and the new caret are both worked out from the start
    // really used.
    range = clamp(range);
    m_text.replace(range.location, range.length,
        AttributedString(replacement, typingAttributes(range.location)));
    m_marked = {};
    m_selection = { range.location + int(replacement.size()), 0 };
}

void TextBuffer::replaceMarked(TextRange range, const QString &marked)
{
    // replace() drops the marked range, so the new one can only be set after it.
    replace(range, marked);
    m_marked
        = marked.isEmpty() ? TextRange {} : TextRange { clamp(range).location, int(marked.size()) };
}

TextAttributes TextBuffer::typingAttributes(int position) const
{
    if (m_text.isEmpty())
        return {};
    // At position 0 there is nothing before the caret, so the first character lends its
    // attributes.
    TextAttributes attributes = m_text.attributesAt(std::max(position - 1, 0));
    attributes.attachment.reset();
    return attributes;
}

TextRange TextBuffer::rangeToDeleteBackward() const
{
    if (!m_selection.isEmpty())
        return m_selection;
    const int caret = m_selection.location;
    const int start = previousBoundary(caret);
    // With the caret at 0 the boundary is 0 too, and the range comes out empty.
    return { start, caret - start };
}

TextRange TextBuffer::rangeToDeleteForward() const
{
    if (!m_selection.isEmpty())
        return m_selection;
    const int caret = m_selection.location;
    return { caret, nextBoundary(caret) - caret };
}

int TextBuffer::previousBoundary(int position) const
{
    if (position <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text());
    finder.setPosition(std::min(position, m_text.length()));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : int(previous);
}

int TextBuffer::nextBoundary(int position) const
{
    if (position >= m_text.length())
        return m_text.length();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text());
    finder.setPosition(std::max(position, 0));
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? m_text.length() : int(next);
}

TextRange TextBuffer::clamp(TextRange range) const
{
    const int size = m_text.length();
    // In a text of 5 units {3, 10} becomes {3, 2} and {-2, 4} becomes {0, 2}; a negative length
    // counts as 0. Both ends snap down, so a start inside a surrogate pair takes the whole pair in
    // and an end inside one leaves it out.
    const int start = snap(std::clamp(range.location, 0, size));
    const int end = snap(std::clamp(range.location + std::max(range.length, 0), start, size));
    return { start, end - start };
}

// Moves a position off the second half of a surrogate pair.
int TextBuffer::snap(int position) const
{
    const QString &chars = text();
    if (position > 0 && position < chars.size() && chars.at(position).isLowSurrogate()
        && chars.at(position - 1).isHighSurrogate())
        return position - 1;
    return position;
}

} // namespace ui
