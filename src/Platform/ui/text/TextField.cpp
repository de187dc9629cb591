/*
 * An unwrapped text input that lays out, scrolls and paints its text beside optional side views
 * and a clear button. textRect() is the common ground: the layout width, the text's origin, the
 * scroll offset and the clip all come from it, and it in turn depends on the side views' frames
 * and on whether the field is being edited. Delegate calls come before the listeners of the same
 * event. A delegate may destroy the field, so code that goes on after such a call checks
 * aliveToken() first.
 */
#include "TextField.h"

#include "TextFieldDelegate.h"
#include "Touch.h"

#include <QPainter>

namespace ui
{

namespace
{

constexpr qreal kRoundedPadding = 7;
// Room before left-aligned text for the caret at its start: the caret's width
// and the gap it keeps from the first glyph.
constexpr qreal kCaretLead = 3;
constexpr qreal kRoundedRadius = 5;
constexpr qreal kRoundedBorderWidth = 0.5;
const QColor kRoundedBorder(0xCC, 0xCC, 0xCC);
const QColor kRoundedBackground(0xFF, 0xFF, 0xFF);
const QColor kDefaultPlaceholder(0xC7, 0xC7, 0xCD);
const QColor kClearButtonFill(0xB4, 0xB4, 0xBA);
constexpr qreal kClearButtonSize = 19;
constexpr qreal kClearButtonMargin = 6;
constexpr qreal kClearCrossInset = 6;
const QChar kSecureDot(0x2022);

// Taken off the layout width and added to the text's origin, so both must use the same value: a
// left-aligned box 100 wide lays text out in 97, starting at 3.
qreal caretLead(Qt::Alignment alignment)
{
    return alignment & (Qt::AlignHCenter | Qt::AlignRight) ? 0 : kCaretLead;
}

} // namespace

TextField::TextField(const QRectF &frame)
    : TextInput(frame)
{
    m_placeholderColor = kDefaultPlaceholder;
}

Subscription TextField::onEditing(EditingEvent event, std::function<void(TextField &)> action)
{
    switch (event) {
    case EditingEvent::DidBegin:
        return m_didBegin.add(std::move(action));
    case EditingEvent::Changed:
        return m_changed.add(std::move(action));
    case EditingEvent::DidEnd:
        return m_didEnd.add(std::move(action));
    case EditingEvent::PrimaryAction:
        // Leaves the switch for the return below it, so that every path returns a subscription.
        break;
    }
    return m_primaryAction.add(std::move(action));
}

void TextField::send(EditingEvent event)
{
    // Each case returns straight after notify(), so nothing here touches the field once its
    // listeners have run.
    switch (event) {
    case EditingEvent::DidBegin:
        return m_didBegin.notify(*this);
    case EditingEvent::Changed:
        return m_changed.notify(*this);
    case EditingEvent::DidEnd:
        return m_didEnd.notify(*this);
    case EditingEvent::PrimaryAction:
        return m_primaryAction.notify(*this);
    }
}

// ---- look ----

void TextField::setPlaceholder(const QString &placeholder)
{
    setAttributedPlaceholder(AttributedString(placeholder));
}

void TextField::setAttributedPlaceholder(const AttributedString &placeholder)
{
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    setNeedsDisplay();
}

void TextField::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    // The rounded style takes 7 off each side of the text box, so the text needs a new layout and
    // not just a repaint.
    invalidateText();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    invalidateText();
}

void TextField::setLeftView(std::shared_ptr<View> view, ViewMode mode)
{
    // The old view must leave the hierarchy while m_leftView still points to it. Passing null only
    // removes it.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    m_leftMode = mode;
    if (m_leftView)
        addSubview(m_leftView);
    setNeedsLayout();
    invalidateText();
}

void TextField::setRightView(std::shared_ptr<View> view, ViewMode mode)
{
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(view);
    m_rightMode = mode;
    if (m_rightView)
        addSubview(m_rightView);
    setNeedsLayout();
    invalidateText();
}

void TextField::setClearButtonMode(ViewMode mode)
{
    m_clearMode = mode;
    invalidateText();
}

bool TextField::isShown(ViewMode mode) const
{
    switch (mode) {
    case ViewMode::Never:
        return false;
    case ViewMode::WhileEditing:
        return isEditing();
    case ViewMode::UnlessEditing:
        return !isEditing();
    case ViewMode::Always:
        break;
    }
    return true;
}

bool TextField::isClearButtonShown() const
{
    // Depends on the text as well as the mode, so the first character typed can bring the button
    // in and narrow textRect().
    return !text().isEmpty() && isShown(m_clearMode);
}

QRectF TextField::clearButtonRect() const
{
    // In a field 200 by 30 without a right view the button spans 175 to 194 across, with its top
    // at 5.5. A shown right view 40 wide moves it left to 135.
    qreal right = bounds().width() - kClearButtonMargin;
    if (m_rightView && isShown(m_rightMode))
        right -= m_rightView->frame().width();
    return QRectF(right - kClearButtonSize, (bounds().height() - kClearButtonSize) / 2,
        kClearButtonSize, kClearButtonSize);
}

QRectF TextField::textRectForBounds(const QRectF &bounds) const
{
    const qreal padding = m_borderStyle == BorderStyle::RoundedRect ? kRoundedPadding : 0;
    return bounds.adjusted(padding, 0, -padding, 0);
}

void TextField::setContentVerticalAlignment(Qt::Alignment alignment)
{
    m_verticalAlignment = alignment;
    setNeedsDisplay();
}

QRectF TextField::textRect() const
{
    // Rebased to (0, 0), so that the edges can be compared with the side views' frames, which
    // layoutSubviews() places from 0.
    const QRectF area = textRectForBounds(QRectF(QPointF(0, 0), bounds().size()));
    qreal left = area.left();
    qreal right = area.right();
    // The padding and the view do not add up; the larger wins. With a padding of 7 and a view
    // ending at 30, text starts at 30.
    if (m_leftView && isShown(m_leftMode))
        left = std::max(left, m_leftView->frame().right());
    if (m_rightView && isShown(m_rightMode))
        right = std::min(right, m_rightView->frame().left());
    // Half the button's margin stays free between text and button: a button starting at 175 ends
    // the text at 172.
    if (isClearButtonShown())
        right = std::min(right, clearButtonRect().left() - kClearButtonMargin / 2);
    // Side views wider than the field would give a negative width, so it stops at 0.
    return QRectF(left, area.top(), std::max<qreal>(0, right - left), area.height());
}

void TextField::updateSideViews()
{
    if (m_leftView)
        m_leftView->setHidden(!isShown(m_leftMode));
    if (m_rightView)
        m_rightView->setHidden(!isShown(m_rightMode));
}

void TextField::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // Side views keep their own size and are only moved, centred vertically. They must be in place
    // before caretDidMove() below, which reads their frames through textRect().
    if (m_leftView) {
        const QSizeF own = m_leftView->frame().size();
        m_leftView->setFrame(QRectF(QPointF(0, (size.height() - own.height()) / 2), own));
    }
    if (m_rightView) {
        const QSizeF own = m_rightView->frame().size();
        m_rightView->setFrame(
            QRectF(QPointF(size.width() - own.width(), (size.height() - own.height()) / 2), own));
    }
    updateSideViews();
    // The text box may have changed its width since the caret last moved
    // (text set before the field had its size): scroll for this width.
    caretDidMove();
}

// ---- text layout ----

bool TextField::isPlaceholderShown() const
{
    return text().isEmpty() && !hasMarkedText() && !m_placeholder.isEmpty();
}

const TextFrame &TextField::placeholderFrame() const
{
    // Laid out on every call, so it follows the present font and box width. The reference returned
    // is to one kept frame, which the next call lays out again.
    m_placeholderFrame.layout(m_placeholder,
        { .font = font(),
            .alignment = textAlignment(),
            .boxWidth = std::max<qreal>(0, textRect().width() - caretLead(textAlignment())),
            .wraps = false });
    return m_placeholderFrame;
}

TextFrame::Style TextField::textStyle() const
{
    // Empty under a placeholder, the text starts where the placeholder does.
    return { .font = font(),
        .alignment = isPlaceholderShown() ? Qt::AlignLeft : textAlignment(),
        .boxWidth = std::max<qreal>(0, textRect().width() - caretLead(textAlignment())),
        .wraps = false };
}

qreal TextField::verticalPlace(const QRectF &box, qreal height) const
{
    if (m_verticalAlignment & Qt::AlignTop)
        return box.top();
    if (m_verticalAlignment & Qt::AlignBottom)
        return box.bottom() - height;
    // Anything but top or bottom is centred: text 18 high in a box 30 high starts 6 below the
    // box's top.
    return box.top() + (box.height() - height) / 2;
}

QPointF TextField::textOrigin() const
{
    const QRectF box = textRect();
    // The caret of an empty field stands before the placeholder, never in it.
    const qreal along
        = isPlaceholderShown() ? placeholderFrame().caretRect(0, 0).left() : -m_scrollX;
    // A scroll of 40 starts the text 40 further left, and the clip in draw() hides what leaves the
    // box.
    return QPointF(box.left() + caretLead(textAlignment()) + along,
        verticalPlace(box, textFrame().size().height()));
}

AttributedString TextField::displayText() const
{
    // One dot for each UTF-16 unit, not for each visible character, so that caret positions in the
    // real text also fit the dots. An emoji of two units shows as two dots.
    return m_secure ? AttributedString(QString(text().size(), kSecureDot)) : attributedText();
}

// Keeps the caret inside the text rect when the text is wider than it.
void TextField::caretDidMove()
{
    const qreal boxWidth = textStyle().boxWidth;
    const qreal textWidth = textFrame().size().width();
    // Text that fits needs no scrolling, and returning here also keeps the upper bound of the
    // clamp below from going negative.
    if (textWidth <= boxWidth) {
        m_scrollX = 0;
        return;
    }
    const qreal caretX = textFrame().caretRect(caretPosition()).left();
    // Scrolls no further than needed. With a box of 100 and text of 250, a caret at 180 sets the
    // scroll to 82, leaving 2 for the caret at the right edge; moving back to 90 changes nothing,
    // and moving to 50 sets it to 50.
    if (caretX - m_scrollX > boxWidth - 2)
        m_scrollX = caretX - boxWidth + 2;
    else if (caretX < m_scrollX)
        m_scrollX = caretX;
    // After a deletion the old scroll may lie too far along; the limit, 152 for text of 250 in a
    // box of 100, pulls the text back to the right edge.
    m_scrollX = std::clamp<qreal>(m_scrollX, 0, textWidth - boxWidth + 2);
}

void TextField::draw(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_borderStyle == BorderStyle::RoundedRect) {
        // The pen is centred on the outline, so moving in by half its width keeps the whole border
        // inside the bounds.
        const qreal half = kRoundedBorderWidth / 2;
        painter.setPen(QPen(kRoundedBorder, kRoundedBorderWidth));
        painter.setBrush(kRoundedBackground);
        painter.drawRoundedRect(
            bounds().adjusted(half, half, -half, -half), kRoundedRadius, kRoundedRadius);
    }
    const QRectF box = textRect();
    // One wider on each side, so that ink slightly overhanging the text box is not cut.
    painter.setClipRect(box.adjusted(-1, 0, 1, 0));
    if (isPlaceholderShown()) {
        const TextFrame &frame = placeholderFrame();
        const qreal y = verticalPlace(box, frame.size().height());
        frame.draw(
            painter, QPointF(box.left() + caretLead(textAlignment()), y), m_placeholderColor);
    }
    drawText(painter);
    // The clear button lies outside the text box and would be clipped away. restore() at the end
    // gives the caller's clip back.
    painter.setClipping(false);
    if (isClearButtonShown()) {
        const QRectF button = clearButtonRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kClearButtonFill);
        painter.drawEllipse(button);
        painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = button.adjusted(
            kClearCrossInset, kClearCrossInset, -kClearCrossInset, -kClearCrossInset);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    painter.restore();
}

void TextField::touchesEnded(const TouchSet &touches, const Event &event)
{
    // Only the first touch is tested. A tap on the button ends here and does not reach TextInput,
    // and nothing uses the field after clear(), whose delegate or listeners may have destroyed it.
    if (!touches.empty() && isClearButtonShown()
        && clearButtonRect().contains(touches.front()->locationInView(this))) {
        clear();
        return;
    }
    TextInput::touchesEnded(touches, event);
}

void TextField::clear()
{
    // Taken before the delegate is asked, as afterwards the field may no longer exist to give one.
    const auto alive = aliveToken();
    if (m_delegate && !m_delegate->textFieldShouldClear(*this))
        return;
    // The length is read after the delegate's answer, since the delegate may have changed the
    // text. An empty field makes no edit.
    if (!alive.expired() && !text().isEmpty())
        editText({ 0, int(text().size()) }, QString());
}

// ---- delegate and events ----

bool TextField::shouldBeginEditing()
{
    // Without a delegate the answer is yes, here and in the two questions below.
    return !m_delegate || m_delegate->textFieldShouldBeginEditing(*this);
}

bool TextField::shouldEndEditing()
{
    return !m_delegate || m_delegate->textFieldShouldEndEditing(*this);
}

bool TextField::shouldChangeText(TextRange range, const QString &replacement)
{
    return !m_delegate || m_delegate->textFieldShouldChangeCharacters(*this, range, replacement);
}

void TextField::didBeginEditing()
{
    const auto alive = aliveToken();
    // WhileEditing and UnlessEditing change their answer with the editing state, so the side views
    // and the text box must follow before the delegate and listeners look at the field.
    updateSideViews();
    invalidateText();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(*this);
    if (!alive.expired())
        send(EditingEvent::DidBegin);
}

void TextField::didEndEditing()
{
    const auto alive = aliveToken();
    // Goes back to the beginning of a long text instead of staying where the caret last was.
    m_scrollX = 0;
    updateSideViews();
    invalidateText();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(*this);
    if (!alive.expired())
        send(EditingEvent::DidEnd);
}

void TextField::textDidChange()
{
    send(EditingEvent::Changed);
}

void TextField::returnKeyPressed()
{
    const auto alive = aliveToken();
    // During a composition Return only ends it; neither the delegate nor the listeners hear of
    // that press. The next Return goes on to them.
    if (hasMarkedText()) {
        unmarkText();
        return;
    }
    // A refusal from the delegate also keeps the PrimaryAction listeners from being called.
    if (m_delegate && !m_delegate->textFieldShouldReturn(*this))
        return;
    if (!alive.expired())
        send(EditingEvent::PrimaryAction);
}

} // namespace ui
