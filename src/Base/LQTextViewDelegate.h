#pragma once

#include "TextRange.h"

#include <QString>

class LQTextView;

// The events an LQTextView passes on, one to one, with the LQTextView as the
// text view. Yes/no questions answer yes when not overridden.
class LQTextViewDelegate
{
public:
    virtual ~LQTextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(LQTextView &) { return true; }
    virtual bool textViewShouldEndEditing(LQTextView &) { return true; }
    virtual void textViewDidBeginEditing(LQTextView &) { }
    virtual void textViewDidEndEditing(LQTextView &) { }
    virtual bool textView(LQTextView &, ui::TextRange range, const QString &replacementText)
    {
        return true;
    }
    // Not told when the length limit cut the change back.
    virtual void textViewDidChange(LQTextView &) { }
    virtual void textViewDidChangeSelection(LQTextView &) { }
};
