#pragma once

#include <QString>

class LQChatTextView;
class LQTextView;

// What the chat's text row tells its host (the input bar). Operations have
// empty defaults; a send the host does not take leaves the text in place.
class LQChatTextViewDelegate
{
public:
    virtual ~LQChatTextViewDelegate() = default;
    virtual void chatTextViewDidBeginEditing(LQChatTextView &, bool isHiddenTextView) { }
    virtual void chatTextViewDidEndEditing(LQChatTextView &, bool isHiddenTextView) { }
    virtual void hiddenTextViewDidEndEditing(LQTextView &) { }
    // Answers whether the host took the text (the row then empties the field).
    virtual bool didClickSendWithMessage(LQChatTextView &, const QString &) { return false; }
    // "@" typed into an empty field.
    virtual void chatTextViewAtUser(LQChatTextView &) { }
    // A backspace in a text that is one mention: yes empties the field.
    virtual bool isAtUser(LQChatTextView &, const QString &) { return false; }
};
