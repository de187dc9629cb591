/*
 * Shows a placeholder through a disabled text field laid over the text, and acts as its own
 * platform delegate so that it handles each change before anyone else. Platform events arrive at
 * the private overrides and go on to m_lqdelegate with this view as the sender. After a change the
 * placeholder is updated first, then the limit is checked, and the outer delegate hears of it only
 * if nothing was cut.
 */
#include "LQTextView.h"

#include "Gb18030.h"
#include "LQTextViewDelegate.h"
#include "TextField.h"

namespace
{
constexpr qreal kPlaceholderIndent = 3;
}

LQTextView::LQTextView(const QRectF &frame)
    : ui::TextView(frame)
{
    setDelegate(this);
}

LQTextView::~LQTextView()
{
    // Detaches before the base destructor runs, so no event can reach a partly destroyed delegate.
    setDelegate(nullptr);
}

qint64 LQTextView::textLength() const
{
    return ui::Gb18030::byteCount(text());
}

// ---- placeholder ----

void LQTextView::setPlaceholder(const QString &placeholder)
{
    setAttributedPlaceholder(ui::AttributedString(placeholder));
}

void LQTextView::setAttributedPlaceholder(const ui::AttributedString &placeholder)
{
    m_placeholder = placeholder;
    // The field has to exist before it is filled, and text may already be present, so its
    // visibility is worked out here too.
    ensurePlaceholderField();
    m_plaTextField->setAttributedPlaceholder(placeholder);
    m_plaTextField->setHidden(!text().isEmpty());
    updatePlaceholderFrame();
}

QColor LQTextView::placeholderColor() const
{
    // Until the field exists the answer is an invalid colour.
    return m_plaTextField ? m_plaTextField->placeholderColor() : QColor();
}

void LQTextView::setPlaceholderColor(const QColor &color)
{
    // Creates the field even without a placeholder, so a colour set first is not lost.
    ensurePlaceholderField();
    m_plaTextField->setPlaceholderColor(color);
}

void LQTextView::ensurePlaceholderField()
{
    if (m_plaTextField)
        return;
    m_plaTextField = std::make_shared<ui::TextField>();
    // The field lies on top of the text, so it must let touches through and never take the editing
    // itself.
    m_plaTextField->setUserInteractionEnabled(false);
    m_plaTextField->setEnabled(false);
    m_plaTextField->setBackgroundColor(Qt::transparent);
    m_plaTextField->setContentVerticalAlignment(Qt::AlignTop);
    addSubview(m_plaTextField);
}

void LQTextView::updatePlaceholderFrame()
{
    if (!m_plaTextField)
        return;
    const ui::EdgeInsets inset = textContainerInset();
    const QSizeF size = bounds().size();
    // With a view of 200 by 100 and insets of left 5, top 8 and bottom 8, the field starts at (8,
    // 8) and measures 192 by 92, ending at the view's right and bottom edges.
    m_plaTextField->setFrame(QRectF(inset.left + kPlaceholderIndent, inset.top,
        size.width() - kPlaceholderIndent - inset.left, size.height() - inset.bottom));
    // Copied on each pass, so a changed text font reaches the placeholder at the next layout or
    // draw.
    m_plaTextField->setFont(font());
}

void LQTextView::showPlaceholderForText()
{
    if (m_plaTextField)
        m_plaTextField->setHidden(!text().isEmpty());
}

// Text set in code is not cut, but the placeholder must not show over it.
void LQTextView::setAttributedText(const ui::AttributedString &text)
{
    ui::TextView::setAttributedText(text);
    showPlaceholderForText();
}

void LQTextView::layoutSubviews()
{
    ui::TextView::layoutSubviews();
    updatePlaceholderFrame();
}

void LQTextView::draw(QPainter &painter, const QRectF &rect)
{
    ui::TextView::draw(painter, rect);
    // Each draw makes this view its own delegate again, so one set from outside lasts only until
    // then; listeners belong in m_lqdelegate.
    setDelegate(this);
    updatePlaceholderFrame();
}

// ---- the platform's events, passed on ----

bool LQTextView::textViewShouldBeginEditing(ui::TextView &)
{
    // With no outer delegate the answer is yes.
    return !m_lqdelegate || m_lqdelegate->textViewShouldBeginEditing(*this);
}

bool LQTextView::textViewShouldEndEditing(ui::TextView &)
{
    return !m_lqdelegate || m_lqdelegate->textViewShouldEndEditing(*this);
}

void LQTextView::textViewDidBeginEditing(ui::TextView &)
{
    if (m_lqdelegate)
        m_lqdelegate->textViewDidBeginEditing(*this);
}

void LQTextView::textViewDidEndEditing(ui::TextView &)
{
    if (m_lqdelegate)
        m_lqdelegate->textViewDidEndEditing(*this);
}

bool LQTextView::textViewShouldChangeText(
    ui::TextView &, ui::TextRange range, const QString &replacement)
{
    return !m_lqdelegate || m_lqdelegate->textView(*this, range, replacement);
}

void LQTextView::textViewDidChangeSelection(ui::TextView &)
{
    if (m_lqdelegate)
        m_lqdelegate->textViewDidChangeSelection(*this);
}

// The placeholder follows the change; then a text over the limit is cut back
// to whole characters from its end, unless an input method is composing.
void LQTextView::textViewDidChange(ui::TextView &)
{
    showPlaceholderForText();
    // A limit of zero or less turns the check off. With a limit of 5, "中文字" (6 bytes) is cut to
    // its first two characters, 4 bytes, as half a character cannot stay.
    if (m_textMaxLength > 0 && !hasMarkedText() && textLength() > m_textMaxLength) {
        const QString kept = ui::Gb18030::prefixWithin(text(), m_textMaxLength);
        // Cutting the attributed text rather than the plain one keeps the styling of what remains.
        ui::TextView::setAttributedText(attributedText().mid(0, int(kept.size())));
        return;
    }
    if (m_lqdelegate)
        m_lqdelegate->textViewDidChange(*this);
}
