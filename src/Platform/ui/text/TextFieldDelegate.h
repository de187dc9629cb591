#pragma once

#include "TextRange.h"

#include <QString>

namespace ui
{

class TextField;

// Questions and news of a text field; yes/no questions answer yes by default.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField &) { return true; }
    virtual void textFieldDidBeginEditing(TextField &) { }
    virtual bool textFieldShouldEndEditing(TextField &) { return true; }
    virtual void textFieldDidEndEditing(TextField &) { }
    // Before the text in range becomes replacement (typing, deleting,
    // pasting, and each change of an input method's composition).
    virtual bool textFieldShouldChangeCharacters(
        TextField &, TextRange range, const QString &replacement)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField &) { return true; }
    virtual bool textFieldShouldReturn(TextField &) { return true; }
};

} // namespace ui
