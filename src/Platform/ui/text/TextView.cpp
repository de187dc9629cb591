/*
 * Keeps one vertical offset over text taller than the view and lets a drag, the wheel or the caret
 * move it. The base class holds the text and calls the hooks here: textStyle gives the wrap width,
 * textOrigin places the text by the insets and the offset, and the editing hooks pass to the
 * delegate, whose absence counts as yes. The offset must stay between 0 and maxOffsetY, so each
 * change of text, inset or size is followed by a new cut to that range, at the latest in draw.
 */
#include "TextView.h"

#include "PanGestureRecognizer.h"
#include "TextViewDelegate.h"

#include <QPainter>

#include <cmath>

namespace ui
{

TextView::TextView(const QRectF &frame)
    : TextInput(frame)
{
    setClipsToBounds(true);
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &recognizer) {
        auto &pan = static_cast<PanGestureRecognizer &>(recognizer);
        // The translation counts from the start of the drag, so each step is applied to the offset
        // kept here and not to the last one. From offset 20, a drag 30 upwards (translation -30)
        // gives 50.
        if (pan.state() == GestureRecognizer::State::Began)
            m_panStartOffsetY = m_offsetY;
        setContentOffsetY(m_panStartOffsetY - pan.translationInView(this).y());
    });
    addGestureRecognizer(m_pan);
}

TextView::~TextView() = default;

void TextView::setEditable(bool editable)
{
    // Set before focus is given up, so that canBecomeFirstResponder already answers no by then.
    m_editable = editable;
    if (!editable)
        resignFirstResponder();
}

bool TextView::canBecomeFirstResponder() const
{
    return m_editable && TextInput::canBecomeFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets &inset)
{
    m_inset = inset;
    // The insets narrow the wrap width, so the old lines are dropped before caretDidMove measures
    // the text again.
    invalidateText();
    caretDidMove();
}

// ---- scrolling ----

QSizeF TextView::contentSize() const
{
    return QSizeF(bounds().width(), textFrame().size().height() + m_inset.vertical());
}

qreal TextView::maxOffsetY() const
{
    // Text shorter than the view gives 0, never a negative range, which the clamp in
    // setContentOffsetY relies on.
    return std::max<qreal>(0, contentSize().height() - bounds().height());
}

void TextView::setContentOffsetY(qreal y)
{
    const qreal clamped = std::clamp<qreal>(y, 0, maxOffsetY());
    if (clamped == m_offsetY)
        return;
    m_offsetY = clamped;
    setNeedsDisplay();
}

bool TextView::scrollWheel(const QPointF &delta)
{
    const qreal before = m_offsetY;
    setContentOffsetY(m_offsetY + delta.y());
    // At either end the clamp leaves the offset as it was, and the event goes on to the base
    // class.
    return m_offsetY != before || TextInput::scrollWheel(delta);
}

void TextView::scrollRangeToVisible(TextRange range)
{
    QRectF target = caretRect(range.location).united(caretRect(range.end()));
    // textOrigin has the offset taken off, so it is added back here to compare in content
    // coordinates.
    target.translate(0, m_offsetY);
    const qreal visibleTop = m_offsetY;
    const qreal visibleBottom = m_offsetY + bounds().height();
    // With offset 40, height 100 and bottom inset 8, a caret ending at 150 needs 158 but only 140
    // is in view, so the offset becomes 58. A range too tall for the view shows its end, as the
    // bottom is tested first.
    if (target.bottom() + m_inset.bottom > visibleBottom)
        setContentOffsetY(target.bottom() + m_inset.bottom - bounds().height());
    else if (target.top() - m_inset.top < visibleTop)
        setContentOffsetY(target.top() - m_inset.top);
}

void TextView::caretDidMove()
{
    // Deleted text can leave the offset past the new end, so this cut applies to read-only views
    // too.
    m_offsetY = std::min(m_offsetY, maxOffsetY());
    // Text shown for reading starts at its top; only an editor follows its caret.
    if (m_editable)
        scrollRangeToVisible({ caretPosition(), 0 });
}

QSizeF TextView::sizeThatFits(const QSizeF &size) const
{
    TextFrame frame;
    // The same width as in textStyle, so the height measured here matches the lines drawn at that
    // width. With no side insets, 320 leaves 310 for the text.
    const qreal boxWidth = size.width() - m_inset.horizontal() - 2 * kLinePadding;
    frame.layout(attributedText(),
        { .font = font(), .alignment = textAlignment(), .boxWidth = boxWidth, .wraps = true });
    return QSizeF(size.width(), frame.size().height() + m_inset.vertical());
}

// ---- layout and drawing ----

TextFrame::Style TextView::textStyle() const
{
    const qreal boxWidth = bounds().width() - m_inset.horizontal() - 2 * kLinePadding;
    return { .font = font(), .alignment = textAlignment(), .boxWidth = boxWidth, .wraps = true };
}

QPointF TextView::textOrigin() const
{
    // An inset of 8 and an offset of 20 put the first line at -12, above the top edge, which is
    // why draw clips to the bounds.
    return QPointF(m_inset.left + kLinePadding, m_inset.top - m_offsetY);
}

void TextView::draw(QPainter &painter, const QRectF &)
{
    // An offset taken while the view was smaller (or empty) is cut to its size now.
    m_offsetY = std::min(m_offsetY, maxOffsetY());
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), bounds().size()));
    drawText(painter);
    painter.restore();
}

// ---- delegate ----

bool TextView::shouldBeginEditing()
{
    return !m_delegate || m_delegate->textViewShouldBeginEditing(*this);
}

bool TextView::shouldEndEditing()
{
    return !m_delegate || m_delegate->textViewShouldEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const QString &replacement)
{
    // A read-only view refuses by itself, without asking the delegate.
    return m_editable
        && (!m_delegate || m_delegate->textViewShouldChangeText(*this, range, replacement));
}

void TextView::didBeginEditing()
{
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing()
{
    if (m_delegate)
        m_delegate->textViewDidEndEditing(*this);
}

void TextView::textDidChange()
{
    if (m_delegate)
        m_delegate->textViewDidChange(*this);
}

void TextView::selectionDidChange()
{
    if (m_delegate)
        m_delegate->textViewDidChangeSelection(*this);
}

void TextView::returnKeyPressed()
{
    // While an input method is composing, Return only ends the composition; a newline takes a
    // second press.
    if (hasMarkedText())
        unmarkText();
    else
        insertText(QStringLiteral("\n"));
}

} // namespace ui
