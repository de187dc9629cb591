#pragma once

#include "Guard.h"
#include "KeyboardClient.h"
#include "ObserverList.h"
#include "TextBuffer.h"
#include "TextFrame.h"
#include "View.h"

#include "RunLoop.h"

#include <QFont>

namespace ui
{

// What text fields and text views share: the text with its selection and
// input-method composition (Qt's pre-edit is the marked text), editing by
// keys, input methods and the clipboard, the caret, first responder with
// the keyboard, and the input and accessory views shown in its place.
// Every user edit asks shouldChangeText first (a refusal leaves the text as
// it was), then applies, then tells selectionDidChange and textDidChange.
// Setting the text in code asks nothing and tells nothing.
class TextInput : public View, public KeyboardClient
{
public:
    explicit TextInput(const QRectF &frame = {});
    ~TextInput() override;

    QString text() const { return m_buffer.text(); }
    void setText(const QString &text);
    // The text with its runs (fonts, colours, inline pictures such as
    // emotions); runs leave unset what the input's font and colour give.
    const AttributedString &attributedText() const { return m_buffer.attributedText(); }
    virtual void setAttributedText(const AttributedString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Selection and caret, in UTF-16 positions; rects in bounds coordinates.
    TextRange selectedRange() const { return m_buffer.selectedRange(); }
    void setSelectedRange(TextRange range);
    int caretPosition() const { return m_buffer.caretPosition(); }
    QRectF caretRect(int position) const;
    QRectF caretRect() const { return caretRect(caretPosition()); }
    bool isCaretShown() const
    {
        return m_caretOn && isFirstResponder() && selectedRange().isEmpty();
    }

    // The input method's composition.
    bool hasMarkedText() const { return m_buffer.hasMarkedText(); }
    TextRange markedRange() const { return m_buffer.markedRange(); }
    QString markedText() const { return m_buffer.markedText(); }
    // Replaces the composition (or the selection) with a new composition.
    void setMarkedText(const QString &marked);
    // Keeps the composition as it stands and ends it.
    void unmarkText();

    // Editing as the user does it (asks and tells as typing does).
    void insertText(const QString &text);
    void deleteBackward();
    void deleteForward();
    void selectAll();
    void copy() const;
    void cut();
    void paste();

    // Keyboard.
    KeyboardType keyboardType() const override { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const override { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    std::shared_ptr<View> inputView() const override { return m_inputView; }
    void setInputView(std::shared_ptr<View> view) { m_inputView = std::move(view); }
    std::shared_ptr<View> inputAccessoryView() const override { return m_accessoryView; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessoryView = std::move(view); }
    // Shows a changed input or accessory view while editing.
    void reloadInputViews();
    Window *keyboardWindow() const override { return window(); }

    bool isEditing() const { return isFirstResponder(); }
    // Resigns the first responder when it is root or inside it; force
    // ignores a refusal to end editing. Answers whether nothing edits there now.
    static bool endEditing(View &root, bool force = false);
    // Every user change of any input's text, after its own events.
    [[nodiscard]] static Subscription observeTextDidChange(
        std::function<void(TextInput &)> observer);

    // Responder.
    bool canBecomeFirstResponder() const override { return m_enabled; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;

protected:
    // Questions and news for subclasses, which pass them to their delegates.
    virtual bool shouldBeginEditing() { return true; }
    virtual bool shouldEndEditing() { return true; }
    virtual bool shouldChangeText(TextRange range, const QString &replacement) { return true; }
    virtual void didBeginEditing() { }
    virtual void didEndEditing() { }
    virtual void textDidChange() { }
    virtual void selectionDidChange() { }
    virtual void returnKeyPressed() { }
    virtual bool movesByLines() const { return false; }

    // Layout: how the text is laid out and where its frame's origin is, in
    // bounds coordinates. What is shown may differ from the text (secure entry).
    virtual TextFrame::Style textStyle() const = 0;
    virtual QPointF textOrigin() const = 0;
    virtual AttributedString displayText() const { return attributedText(); }
    // The caret or the text moved: scroll it into view.
    virtual void caretDidMove() { }
    const TextFrame &textFrame() const;
    void invalidateText();
    // Draws the selection, the text (composition underlined) and the caret.
    void drawText(QPainter &painter) const;

    // Replaces range as the user does; answers whether it happened.
    bool editText(TextRange range, const QString &replacement, bool marked = false);
    // A guard for callouts that may destroy this input.
    platform::Guard::Token aliveToken() const { return m_guard.token(); }

    void didMoveToWindow() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // An input that holds a panel in the keyboard's place and cannot be seen
    // (an emotion panel's holder) has what is typed on a real keyboard go to
    // the nearest input beside it that can; none when this one is seen.
    TextInput *typingStandIn() const;
    bool handTypingOver(QKeyEvent *event);
    bool handTypingOver(QInputMethodEvent *event);

    QString filteredForKeyboard(const QString &typed) const;
    bool handleMovementKey(QKeyEvent *event);
    // Tab and back-tab: the next input of the window in reading order.
    void focusNeighbour(bool forward);
    void moveCaret(int position, bool extend);
    void restartCaretBlink();
    void selectionChangedByUser();

    TextBuffer m_buffer;
    QFont m_font; // set in the constructor: the system face at 17 points
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_enabled = true;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    std::shared_ptr<View> m_inputView;
    std::shared_ptr<View> m_accessoryView;
    mutable TextFrame m_frame;
    mutable bool m_frameValid = false;
    mutable TextFrame::Style m_frameStyle;
    int m_anchor = 0;
    bool m_caretOn = true;
    platform::TimerHandle m_blink;
    platform::Guard m_guard;
};

} // namespace ui
