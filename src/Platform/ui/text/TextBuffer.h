#pragma once

#include "AttributedString.h"
#include "TextRange.h"

namespace ui
{

// The text of an input (with its attribute runs) with its selection and the
// input method's marked (composing) range; positions in UTF-16 units, never
// inside a character. Knows nothing of views: inputs decide whether an edit
// may happen, this applies it. Typed text takes the attributes of the text
// before it (never its picture).
class TextBuffer
{
public:
    const QString &text() const { return m_text.string(); }
    const AttributedString &attributedText() const { return m_text; }
    // Puts the caret at the end and drops any composition.
    void setText(const AttributedString &text);

    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);
    int caretPosition() const { return m_selection.end(); }

    bool hasMarkedText() const { return m_marked.length > 0; }
    TextRange markedRange() const { return m_marked; }
    QString markedText() const { return text().mid(m_marked.location, m_marked.length); }
    // What typing replaces now: the composition, else the selection.
    TextRange editRange() const { return hasMarkedText() ? m_marked : m_selection; }

    // Replaces range and leaves the caret after the replacement, unmarked.
    void replace(TextRange range, const QString &replacement);
    // Replaces range with a composition that stays marked, caret at its end.
    void replaceMarked(TextRange range, const QString &marked);
    void unmark() { m_marked = {}; }

    // What Delete removes: the selection, else the character before the caret.
    TextRange rangeToDeleteBackward() const;
    TextRange rangeToDeleteForward() const;
    // Character boundaries around a position (emoji and surrogate pairs whole).
    int previousBoundary(int position) const;
    int nextBoundary(int position) const;
    TextRange wholeText() const { return { 0, m_text.length() }; }

private:
    TextAttributes typingAttributes(int position) const;
    TextRange clamp(TextRange range) const;
    int snap(int position) const;

    AttributedString m_text;
    TextRange m_selection;
    TextRange m_marked;
};

} // namespace ui
