#pragma once

#include "TextRange.h"

#include <QString>

namespace ui {

// The text of an input with its selection and the input method's marked
// (composing) range; positions in UTF-16 units, never inside a character.
// Knows nothing of views: inputs decide whether an edit may happen, this
// applies it.
class TextBuffer {
public:
    const QString &text() const { return m_text; }
    // Puts the caret at the end and drops any composition.
    void setText(const QString &text);

    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);
    int caretPosition() const { return m_selection.end(); }

    bool hasMarkedText() const { return m_marked.length > 0; }
    TextRange markedRange() const { return m_marked; }
    QString markedText() const { return m_text.mid(m_marked.location, m_marked.length); }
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
    TextRange wholeText() const { return {0, int(m_text.size())}; }

private:
    TextRange clamp(TextRange range) const;
    int snap(int position) const;

    QString m_text;
    TextRange m_selection;
    TextRange m_marked;
};

} // namespace ui
