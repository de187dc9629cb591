/*
 * Adds a byte limit and a drawn underline cursor to a text field, both driven by the field's
 * editing events. A non-zero limit subscribes to Changed, whose handler deletes backwards until
 * the text fits. The underline type subscribes to begin, change and end, which create, move and
 * remove one thin view; while that view exists, a repeating timer blinks and repositions it.
 */
#include "LQTextField.h"

#include "Font.h"
#include "Gb18030.h"

#include <QFontMetricsF>

namespace
{
constexpr qreal kCursorWidth = 30;
constexpr qreal kCursorHeight = 1;
constexpr qreal kCursorBottomGap = 3;
constexpr qint64 kPulseMs = 600;
constexpr qint64 kTouchMoveDelayMs = 200;
} // namespace

LQTextField::LQTextField(const QRectF &frame)
    : ui::TextField(frame)
{
    setBorderStyle(BorderStyle::RoundedRect);
}

qint64 LQTextField::textLength() const
{
    // Counts encoded bytes, not characters: "ab中" is 1 + 1 + 2 = 4.
    return ui::Gb18030::byteCount(text());
}

void LQTextField::setTextMaxLength(qint64 maxLength)
{
    m_textMaxLength = maxLength;
    if (maxLength == 0) {
        m_limitHandler.cancel();
    } else {
        m_limitHandler = onEditing(
            EditingEvent::Changed, [this](ui::TextField &field) { textFiledEditChanged(field); });
    }
}

// Deleting runs through the field's own change events; the flag keeps those
// nested changes from cutting again, and a deletion that changes nothing
// (caret at the start, or refused) ends the loop.
void LQTextField::textFiledEditChanged(ui::TextField &field)
{
    // Text still being composed may exceed the limit, since cutting it would disturb the input
    // method.
    if (field.hasMarkedText() || m_applyingLimit)
        return;
    m_applyingLimit = true;
    // A deletion can run handlers that destroy this field; the local token tells so without
    // touching the object.
    const auto alive = aliveToken();
    // The unsigned comparison turns a negative limit into a huge one, so nothing exceeds it. With
    // a limit of 4 and the caret at the end, "ab中文" (6 bytes) loses one character and stops at 4.
    const auto over
        = [&] { return quint64(ui::Gb18030::byteCount(field.text())) > quint64(m_textMaxLength); };
    while (over()) {
        const QString before = field.text();
        field.deleteBackward();
        if (!alive)
            return;
        if (field.text() == before)
            break;
    }
    m_applyingLimit = false;
}

QRectF LQTextField::textRectForBounds(const QRectF &bounds) const
{
    m_contentEdgeInsets = {};
    return m_contentEdgeInsets.inset(bounds);
}

// ---- the underline cursor ----

void LQTextField::setTextCursorType(int type)
{
    m_textCursorType = type;
    // Choosing the underline again adds no second set of handlers.
    if (type != TextCursorUnderline || !m_cursorHandlers.empty())
        return;
    m_cursorHandlers.push_back(
        onEditing(EditingEvent::DidBegin, [this](ui::TextField &) { initCustomCursor(); }));
    m_cursorHandlers.push_back(
        onEditing(EditingEvent::Changed, [this](ui::TextField &) { moveCustomCursor(); }));
    m_cursorHandlers.push_back(
        onEditing(EditingEvent::DidEnd, [this](ui::TextField &) { removeCustomCursor(); }));
}

void LQTextField::initCustomCursor()
{
    if (!m_cursorImage) {
        // The first position assumes a caret at the end of the text; later moves ask for the real
        // caret. In a field 40 high the line sits at y = 37.
        const qreal textWidth
            = QFontMetricsF(font(), ui::Font::layoutDevice()).horizontalAdvance(text());
        m_cursorImage = std::make_shared<ui::View>(QRectF(textWidth + m_contentEdgeInsets.left,
            bounds().height() - kCursorBottomGap, kCursorWidth, kCursorHeight));
        m_cursorImage->setBackgroundColor(Qt::black);
        addSubview(m_cursorImage);
        // Each tick flips the visibility, so a full blink takes 1.2 s, and also picks up caret
        // moves that raised no Changed event.
        m_pulseTimer = platform::RunLoop::main().every(kPulseMs, [this] {
            m_cursorImage->setHidden(!m_cursorImage->isHidden());
            moveCustomCursor();
        });
    }
    m_cursorImage->setHidden(false);
    setTintColor(Qt::transparent);
}

void LQTextField::moveCustomCursor()
{
    if (!m_cursorImage)
        return;
    const qreal caretX = caretRect(selectedRange().end()).x() + m_contentEdgeInsets.left;
    // Keeps the whole line inside the right edge: in a field 200 wide, a caret at 190 gives x =
    // 170.
    const qreal x = std::min(caretX, bounds().width() - kCursorWidth);
    const QRectF frame = m_cursorImage->frame();
    m_cursorImage->setFrame(QRectF(x, frame.y(), frame.width(), frame.height()));
}

void LQTextField::removeCustomCursor()
{
    if (!m_cursorImage)
        return;
    m_cursorImage->removeFromSuperview();
    m_cursorImage.reset();
    // The tick uses m_cursorImage without a check, so it must stop together with it.
    m_pulseTimer.cancel();
}

// The cursor follows once the touch has placed the caret.
void LQTextField::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    if (m_textCursorType == TextCursorUnderline) {
        m_touchMove
            = platform::RunLoop::main().after(kTouchMoveDelayMs, [this] { moveCustomCursor(); });
    }
    ui::TextField::touchesBegan(touches, event);
}
