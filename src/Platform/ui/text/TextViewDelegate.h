#pragma once

#include "TextRange.h"

#include <QString>

namespace ui
{

class TextView;

// Questions and news of a text view; yes/no questions answer yes by default.
class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView &) { return true; }
    virtual bool textViewShouldEndEditing(TextView &) { return true; }
    virtual void textViewDidBeginEditing(TextView &) { }
    virtual void textViewDidEndEditing(TextView &) { }
    // Before the text in range becomes replacement; return is a "\n" here,
    // so a delegate that sends on return takes it by answering no.
    virtual bool textViewShouldChangeText(TextView &, TextRange range, const QString &replacement)
    {
        return true;
    }
    virtual void textViewDidChange(TextView &) { }
    virtual void textViewDidChangeSelection(TextView &) { }
};

} // namespace ui
