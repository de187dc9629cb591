/*
 * The editing core shared by text inputs: it turns keys, input method events, touches and
 * pasteboard commands into changes of m_buffer, then lays out and draws the result. User edits
 * meet in editText, which asks shouldChangeText, changes the buffer and then tells the hooks and
 * the process-wide observers; setText and setAttributedText go around that path and ask and tell
 * no one. The selection lives in the buffer, while m_anchor remembers which end stays put as it is
 * extended. Layout is lazy: changes call invalidateText and textFrame() rebuilds when next asked.
 * Hooks run outside code that may destroy the input, so several methods take an aliveToken first
 * and test it afterwards.
 */
#include "TextInput.h"

#include "Font.h"
#include "Keyboard.h"
#include "Pasteboard.h"
#include "Touch.h"
#include "Window.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace ui
{

namespace
{

// Time between two flips: the caret is lit for 500 ms and dark for 500 ms, one full blink a
// second.
constexpr qint64 kCaretBlinkMs = 500;
constexpr qreal kDefaultFontSize = 17;
constexpr qreal kCaretWidth = 2;
// The caret and the gap that keeps it off the glyph it stands before.
constexpr qreal kInputCaretLead = kCaretWidth + 1;
constexpr qreal kSelectionAlpha = 0.25;

// The list is built on first use, so it is ready whenever the first observer is added, whatever
// the order in which static objects start.
ObserverList<TextInput &> &textDidChangeObservers()
{
    static ObserverList<TextInput &> observers;
    return observers;
}

// The desktop's input method asks the host window for the caret; tell it
// when that moved or the first responder changed.
QInputMethod *desktopInputMethod()
{
    // Without a QGuiApplication there is no input method to ask for, so this is null and callers
    // must check it.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::inputMethod()
        : nullptr;
}

bool isTypedText(const QString &text)
{
    if (text.isEmpty())
        return false;
    // One control character rejects the whole text. Keys such as Tab, Return and Backspace can
    // carry one, and must not be inserted as text.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Drawn where a person can see it: some size, and neither it nor a view
// around it hidden or transparent.
bool isSeen(const View &view)
{
    if (view.bounds().isEmpty() || !view.window())
        return false;
    for (const View *v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    }
    return true;
}

TextInput *seenInputUnder(const View &root, const View *skip)
{
    // Searches depth first, a view before its subviews. Skipping a child leaves out everything
    // beneath it too.
    for (const View::Ptr &child : root.subviews()) {
        if (child.get() == skip)
            continue;
        auto *input = dynamic_cast<TextInput *>(child.get());
        if (input && input->canBecomeFirstResponder() && isSeen(*input))
            return input;
        if (TextInput *found = seenInputUnder(*child, skip))
            return found;
    }
    return nullptr;
}

// Tells keys that change the text from those that move or copy. Letters held with Control or Meta
// are shortcuts, so they do not count as typing.
bool editsText(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete
        || event.matches(QKeySequence::Paste)
        || (isTypedText(event.text())
            && !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)));
}

} // namespace

TextInput::TextInput(const QRectF &frame)
    : View(frame)
{
    m_font = Font::system(kDefaultFontSize);
}

TextInput::~TextInput()
{
    // The shared keyboard is handed references to inputs by show() and reload(), so it has to let
    // go of this one before it is gone.
    Keyboard::shared().forget(*this);
}

// ---- content ----

void TextInput::setText(const QString &text)
{
    setAttributedText(AttributedString(text));
}

void TextInput::setAttributedText(const AttributedString &text)
{
    m_buffer.setText(text);
    // The buffer places its own caret for the new text. The anchor must follow, or the next
    // Shift+arrow would extend from a position in the old text.
    m_anchor = m_buffer.caretPosition();
    invalidateText();
    caretDidMove();
}

void TextInput::setFont(const QFont &font)
{
    m_font = font;
    invalidateText();
}

// The colour is handed over at drawing time and is not part of the layout, so a redraw is enough;
// font and alignment need invalidateText.
void TextInput::setTextColor(const QColor &color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextInput::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    invalidateText();
}

void TextInput::setEnabled(bool enabled)
{
    // Cleared before resigning, which shouldEndEditing may refuse: even an input that stays first
    // responder then takes no edits, as editText checks this flag.
    m_enabled = enabled;
    if (!enabled)
        resignFirstResponder();
    setNeedsDisplay();
}

void TextInput::setSelectedRange(TextRange range)
{
    m_buffer.setSelectedRange(range);
    // The start of the range becomes the fixed end, so Shift+arrows move its far end. Unlike a
    // selection made by the user, this does not call selectionDidChange.
    m_anchor = m_buffer.selectedRange().location;
    restartCaretBlink();
    caretDidMove();
    setNeedsDisplay();
}

QRectF TextInput::caretRect(int position) const
{
    // With the text at x = 8, a caret at 0 moves back 3 and covers 5 to 7, one point clear of the
    // glyph. With the text at x = 2 there is no room for that, and the caret stays at the text's
    // edge.
    const QPointF origin = textOrigin();
    QRectF caret = textFrame().caretRect(position, kCaretWidth);
    // At the start of a line the caret stands in the margin before the text,
    // clear of the first glyph (or the placeholder's), where there is room.
    if (caret.left() <= 0 && origin.x() >= kInputCaretLead)
        caret.translate(-kInputCaretLead, 0);
    return caret.translated(origin);
}

// ---- editing ----

bool TextInput::editText(TextRange range, const QString &replacement, bool marked)
{
    if (!m_enabled)
        return false;
    const auto alive = aliveToken();
    // The question comes before the buffer is touched, so a refusal leaves text, selection and
    // composition as they were. If the input was destroyed while answering, no member may be used
    // any more.
    if (!shouldChangeText(range, replacement) || !alive)
        return false;
    if (marked)
        m_buffer.replaceMarked(range, replacement);
    else
        m_buffer.replace(range, replacement);
    m_anchor = m_buffer.caretPosition();
    // Must precede the calls below: restartCaretBlink prompts the input method to ask for the
    // caret rectangle, which has to be measured in the new text.
    invalidateText();
    restartCaretBlink();
    caretDidMove();
    selectionDidChange();
    // The edit did take place, so the answer is true even though the input is gone and there is
    // nobody left to report for.
    if (!alive)
        return true;
    textDidChange();
    if (alive)
        textDidChangeObservers().notify(*this);
    return true;
}

void TextInput::insertText(const QString &text)
{
    editText(m_buffer.editRange(), text);
}

void TextInput::setMarkedText(const QString &marked)
{
    // The composition is real text in the buffer, marked as unfinished. It therefore goes through
    // the same question and notices as finished text, with each change of the composition.
    editText(m_buffer.editRange(), marked, true);
}

void TextInput::unmarkText()
{
    if (!hasMarkedText())
        return;
    // The characters stay and only the mark goes. The layout is still rebuilt, because the
    // underline is part of it.
    m_buffer.unmark();
    invalidateText();
    // The composition's end is a change of its own: limits wait for it.
    const auto alive = aliveToken();
    textDidChange();
    if (alive)
        textDidChangeObservers().notify(*this);
}

void TextInput::deleteBackward()
{
    if (hasMarkedText()) {
        const QString marked = markedText();
        editText(markedRange(), marked.left(m_buffer.previousBoundary(marked.size())), true);
        return;
    }
    // An empty range means there is nothing to delete; shouldChangeText is then not asked and no
    // change is announced.
    const TextRange range = m_buffer.rangeToDeleteBackward();
    if (!range.isEmpty())
        editText(range, QString());
}

void TextInput::deleteForward()
{
    // Does nothing during a composition, which is left to the input method.
    const TextRange range = m_buffer.rangeToDeleteForward();
    if (!range.isEmpty() && !hasMarkedText())
        editText(range, QString());
}

void TextInput::selectAll()
{
    m_buffer.setSelectedRange(m_buffer.wholeText());
    // With the anchor at the start, the moving end is the end of the text, so Shift+Left
    // afterwards shrinks the selection from there.
    m_anchor = 0;
    selectionChangedByUser();
}

void TextInput::copy() const
{
    // Copies plain characters without their attributes. With nothing selected the pasteboard keeps
    // what it holds.
    const TextRange range = selectedRange();
    if (!range.isEmpty())
        Pasteboard::general().setString(text().mid(range.location, range.length));
}

void TextInput::cut()
{
    // Copying comes first because the edit removes the selected text. If shouldChangeText refuses
    // the edit, the text stays in the field and is on the pasteboard as well.
    copy();
    if (!selectedRange().isEmpty())
        editText(selectedRange(), QString());
}

void TextInput::paste()
{
    const QString pasted = Pasteboard::general().string();
    if (!pasted.isEmpty())
        insertText(pasted);
}

// ---- keyboard ----

void TextInput::reloadInputViews()
{
    if (isFirstResponder())
        Keyboard::shared().reload(*this);
}

bool TextInput::endEditing(View &root, bool force)
{
    auto *input = dynamic_cast<TextInput *>(Responder::firstResponder());
    // No input being edited, or one outside root, means there is nothing to end, which counts as
    // success.
    if (!input || (input != &root && !input->isDescendantOf(&root)))
        return true;
    if (input->resignFirstResponder())
        return true;
    if (!force)
        return false;
    // The qualified call goes past TextInput's override, so shouldEndEditing is not asked again
    // and cannot hold on to the focus.
    input->Responder::resignFirstResponder();
    return true;
}

Subscription TextInput::observeTextDidChange(std::function<void(TextInput &)> observer)
{
    return textDidChangeObservers().add(std::move(observer));
}

// ---- responder ----

bool TextInput::becomeFirstResponder()
{
    // An input already being edited answers yes without asking shouldBeginEditing again, so
    // repeated taps do not start editing anew.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    const auto alive = aliveToken();
    if (!shouldBeginEditing() || !alive)
        return false;
    return Responder::becomeFirstResponder();
}

bool TextInput::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    const auto alive = aliveToken();
    // Asked before the composition is ended, so a refusal leaves the marked text untouched.
    if (!shouldEndEditing() || !alive)
        return false;
    // Ends the composition while this is still first responder, so the text change is reported
    // before the end of editing. Its observers may destroy the input, hence the second check.
    unmarkText();
    if (!alive)
        return true;
    return Responder::resignFirstResponder();
}

// An input taken out of its window (its screen popped or covered) stops
// editing, so its keyboard does not stay over the screen that comes next.
void TextInput::didMoveToWindow()
{
    View::didMoveToWindow();
    // The input is asked to resign in the usual way first; a refusal is overruled, since editing
    // cannot go on without a window.
    if (!window() && isFirstResponder() && !resignFirstResponder())
        Responder::resignFirstResponder();
}

void TextInput::didBecomeFirstResponder()
{
    if (auto *inputMethod = desktopInputMethod())
        inputMethod->update(Qt::ImQueryAll);
    restartCaretBlink();
    setNeedsDisplay();
    // didBeginEditing may resign or destroy this input. The keyboard is shown only if it is still
    // the one being edited, or it would come up for an input that has already ended.
    const auto alive = aliveToken();
    didBeginEditing();
    if (alive && isFirstResponder())
        Keyboard::shared().show(*this);
}

void TextInput::didResignFirstResponder()
{
    // The composition was kept as text; the input method starts afresh.
    if (auto *inputMethod = desktopInputMethod())
        inputMethod->reset();
    m_blink.cancel();
    // Shrinks the selection to the caret, so no old range is highlighted when editing starts
    // again. The keyboard is hidden before didEndEditing runs, the reverse of the order at the
    // start.
    m_buffer.setSelectedRange({ caretPosition(), 0 });
    setNeedsDisplay();
    Keyboard::shared().hide(*this);
    didEndEditing();
}

TextInput *TextInput::typingStandIn() const
{
    if (!m_inputView || isSeen(*this))
        return nullptr;
    // Widens the search one enclosing view at a time, so a visible input close by in the view tree
    // is preferred to one further out.
    for (const View *around = superview(); around; around = around->superview()) {
        if (TextInput *input = seenInputUnder(*around, this))
            return input;
    }
    return nullptr;
}

bool TextInput::handTypingOver(QKeyEvent *event)
{
    if (!editsText(*event))
        return false;
    TextInput *standIn = typingStandIn();
    if (!standIn || !standIn->becomeFirstResponder())
        return false;
    standIn->keyPressEvent(event);
    return true;
}

bool TextInput::handTypingOver(QInputMethodEvent *event)
{
    // An event with neither text nor pre-edit only clears a composition, which belongs to this
    // input, so it is not handed over.
    if (event->commitString().isEmpty() && event->preeditString().isEmpty())
        return false;
    TextInput *standIn = typingStandIn();
    if (!standIn || !standIn->becomeFirstResponder())
        return false;
    standIn->inputMethodEvent(event);
    return true;
}

void TextInput::keyPressEvent(QKeyEvent *event)
{
    if (!isFirstResponder())
        return View::keyPressEvent(event);
    if (handTypingOver(event))
        return;
    // The order matters: shortcuts come first, then the editing keys, and plain text last. Return,
    // Tab and Backspace need branches of their own because isTypedText rejects control characters.
    // What matches nothing goes to View and is not accepted here.
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->key() == Qt::Key_Backspace)
        deleteBackward();
    else if (event->key() == Qt::Key_Delete)
        deleteForward();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        returnKeyPressed();
    else if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        focusNeighbour(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    else if (handleMovementKey(event))
        ;
    else if (isTypedText(event->text())
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // A character the keyboard type does not allow is dropped, yet the key still counts as
        // handled: a letter on a number pad does not travel on to another view.
        const QString typed = filteredForKeyboard(event->text());
        if (!typed.isEmpty())
            insertText(typed);
    } else {
        return View::keyPressEvent(event);
    }
    event->accept();
}

// Qt's pre-edit is the marked text: a commit replaces the composition, and
// a new pre-edit becomes the composition in its place.
void TextInput::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isFirstResponder())
        return View::inputMethodEvent(event);
    if (handTypingOver(event))
        return;
    const auto alive = aliveToken();
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    // The start is relative to the caret: with the caret at 5, a start of -2 and a length of 2
    // select 3 to 5, and the commit or pre-edit that follows takes their place. The start is held
    // at 0 or above.
    if (event->replacementLength() > 0 && !hasMarkedText()) {
        const int start = std::max(0, caretPosition() + event->replacementStart());
        m_buffer.setSelectedRange({ start, int(event->replacementLength()) });
    }
    // The commit goes in before the new pre-edit, so the next composition begins after the
    // committed text. If both are empty, the input method has dropped its composition and the
    // marked text is removed.
    if (!commit.isEmpty())
        insertText(commit);
    else if (hasMarkedText() && preedit.isEmpty())
        editText(markedRange(), QString());
    // The edit's hooks may have destroyed the input, and setMarkedText would then run on a dead
    // object.
    if (!alive)
        return;
    if (!preedit.isEmpty())
        setMarkedText(preedit);
    event->accept();
}

QVariant TextInput::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return m_enabled;
    case Qt::ImCursorRectangle:
        return convertRectTo(caretRect(), nullptr);
    case Qt::ImFont:
        return m_font;
    case Qt::ImCursorPosition:
        return caretPosition();
    case Qt::ImAnchorPosition:
        return m_anchor;
    case Qt::ImSurroundingText:
        return text();
    case Qt::ImCurrentSelection:
        return text().mid(selectedRange().location, selectedRange().length);
    // Hints merely advise the platform's input method; for the number and phone pads,
    // filteredForKeyboard is what drops typed characters.
    case Qt::ImHints: {
        Qt::InputMethodHints hints = Qt::ImhNone;
        if (m_keyboardType == KeyboardType::NumberPad)
            hints |= Qt::ImhDigitsOnly;
        else if (m_keyboardType == KeyboardType::PhonePad)
            hints |= Qt::ImhDialableCharactersOnly;
        else if (m_keyboardType == KeyboardType::EmailAddress)
            hints |= Qt::ImhEmailCharactersOnly;
        return int(hints);
    }
    default:
        return {};
    }
}

void TextInput::touchesBegan(const TouchSet &, const Event &)
{
    // Taken here: a tap on an input is the input's.
}

void TextInput::touchesEnded(const TouchSet &touches, const Event &)
{
    if (touches.empty() || !m_enabled)
        return;
    // Only the first touch counts, and a finger lifted outside the input neither starts editing
    // nor moves the caret.
    const QPointF point = touches.front()->locationInView(this);
    if (!pointInside(point, nullptr))
        return;
    if (!becomeFirstResponder())
        return;
    // The composition is ended before the caret leaves it. The tap is then taken into the frame's
    // coordinates: x = 30 with the text at 8 asks for the position at 22.
    unmarkText();
    moveCaret(textFrame().positionAt(point - textOrigin()), false);
}

// ---- caret and selection ----

QString TextInput::filteredForKeyboard(const QString &typed) const
{
    QString allowed;
    if (m_keyboardType == KeyboardType::NumberPad)
        allowed = QStringLiteral("0123456789");
    else if (m_keyboardType == KeyboardType::PhonePad)
        allowed = QStringLiteral("0123456789+*#,;");
    else
        return typed;
    // Keeps the allowed characters in their order: "1a2" on the number pad becomes "12".
    QString kept;
    for (const QChar c : typed) {
        if (allowed.contains(c))
            kept += c;
    }
    return kept;
}

namespace
{
void collectInputs(View &view, std::vector<TextInput *> &inputs)
{
    // A hidden view takes its whole subtree out of the Tab order, even subviews not hidden
    // themselves.
    if (view.isHidden())
        return;
    if (auto *input = dynamic_cast<TextInput *>(&view); input && input->canBecomeFirstResponder())
        inputs.push_back(input);
    for (const auto &subview : view.subviews())
        collectInputs(*subview, inputs);
}
} // namespace

void TextInput::focusNeighbour(bool forward)
{
    Window *root = window();
    if (!root)
        return;
    std::vector<TextInput *> inputs;
    collectInputs(*root, inputs);
    // Pairs compare y first and x second, giving reading order. Tops must be equal for x to
    // decide: an input one point higher comes first even if it is further right. The stable sort
    // leaves exact ties in view tree order.
    auto place = [](const TextInput *input) {
        const QPointF p = input->convertRectTo(input->bounds(), nullptr).topLeft();
        return std::pair(p.y(), p.x());
    };
    std::stable_sort(inputs.begin(), inputs.end(),
        [&](const TextInput *a, const TextInput *b) { return place(a) < place(b); });
    const auto it = std::find(inputs.begin(), inputs.end(), this);
    if (it == inputs.end() || inputs.size() < 2)
        return;
    // Wraps at both ends: of three inputs, forward from index 2 gives 3 % 3 = 0, and back from 0
    // gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index from going below
    // zero.
    const auto index = size_t(it - inputs.begin());
    const size_t next
        = forward ? (index + 1) % inputs.size() : (index + inputs.size() - 1) % inputs.size();
    inputs[next]->becomeFirstResponder();
}

bool TextInput::handleMovementKey(QKeyEvent *event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // The head is the end that moves. For a selection from 3 to 7 it is 7 when the anchor is 3,
    // and 3 when the anchor is 7.
    const int head
        = selectedRange().location == m_anchor ? selectedRange().end() : selectedRange().location;
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without Shift, a selection collapses to its left edge instead of moving one step from
        // the head; the Right key does the same towards the other edge.
        target = !extend && !selectedRange().isEmpty() ? selectedRange().location
                                                       : m_buffer.previousBoundary(head);
        break;
    case Qt::Key_Right:
        target = !extend && !selectedRange().isEmpty() ? selectedRange().end()
                                                       : m_buffer.nextBoundary(head);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = int(text().size());
        break;
    case Qt::Key_Up:
        // A single-line input goes straight to the start of its text. With several lines, -1 from
        // the first line leads there as well, and Down treats the end of the text in the same way.
        target = movesByLines() ? textFrame().positionAbove(head) : 0;
        target = target < 0 ? 0 : target;
        break;
    case Qt::Key_Down:
        target = movesByLines() ? textFrame().positionBelow(head) : int(text().size());
        target = target < 0 ? int(text().size()) : target;
        break;
    default:
        return false;
    }
    // The key is used up without moving the caret, so the caret cannot wander out of an unfinished
    // composition.
    if (hasMarkedText())
        return true;
    moveCaret(target, extend);
    return true;
}

void TextInput::moveCaret(int position, bool extend)
{
    if (!extend)
        m_anchor = position;
    // A range has a start and a length but no direction: anchor 5 and position 2 give start 2 and
    // length 3. m_anchor is what tells later moves that the head is at 2.
    m_buffer.setSelectedRange({ std::min(m_anchor, position), std::abs(position - m_anchor) });
    selectionChangedByUser();
}

void TextInput::selectionChangedByUser()
{
    restartCaretBlink();
    caretDidMove();
    setNeedsDisplay();
    // Comes last, so subclasses hear of the selection once the caret, the blink and the redraw are
    // already up to date.
    selectionDidChange();
}

void TextInput::restartCaretBlink()
{
    // The caret is lit at once and the first flip comes a full interval later, so it stays visible
    // while the user types or moves it.
    m_caretOn = true;
    if (auto *inputMethod = desktopInputMethod(); inputMethod && isFirstResponder())
        inputMethod->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition);
    if (!isFirstResponder()) {
        m_blink.cancel();
        return;
    }
    m_blink = platform::RunLoop::main().every(kCaretBlinkMs, [this] {
        m_caretOn = !m_caretOn;
        setNeedsDisplay();
    });
}

// ---- layout and drawing ----

const TextFrame &TextInput::textFrame() const
{
    const TextFrame::Style style = textStyle();
    // Box width and wrapping are compared because they can change with the bounds, without a call
    // to invalidateText. Other changes, such as font, alignment or text, are not noticed here;
    // whoever makes them must call invalidateText.
    if (!m_frameValid || style.boxWidth != m_frameStyle.boxWidth
        || style.wraps != m_frameStyle.wraps) {
        m_frame.layout(displayText(), style, markedRange());
        m_frameStyle = style;
        m_frameValid = true;
    }
    return m_frame;
}

void TextInput::invalidateText()
{
    m_frameValid = false;
    setNeedsDisplay();
}

void TextInput::drawText(QPainter &painter) const
{
    const TextFrame &frame = textFrame();
    const QPointF origin = textOrigin();
    // The highlight is the tint at a quarter of its own opacity, so a tint of alpha 0.8 gives 0.2.
    QColor selection = tintColor();
    selection.setAlphaF(selection.alphaF() * kSelectionAlpha);
    if (isFirstResponder()) {
        for (const QRectF &rect : frame.rangeRects(selectedRange()))
            painter.fillRect(rect.translated(origin), selection);
    }
    // Drawn after the highlight and before the caret, so the glyphs lie on top of the selection
    // and the caret on top of both.
    frame.draw(painter, origin, m_textColor);
    if (isCaretShown())
        painter.fillRect(caretRect(), tintColor());
}

} // namespace ui
