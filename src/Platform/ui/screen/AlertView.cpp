/*
 * Lays out and paints a modal alert, and turns a tap into the index of the button under it.
 * computeLayout() works out every rectangle from the texts, the button count and the view's
 * bounds. Drawing, hit testing and the rect getters all go through it, so what is painted and what
 * answers a tap agree. No rectangle is cached, so a new button or a resize needs only a repaint.
 * Showing the alert, the Escape key and the report of the choice come from ButtonDialog.
 */
#include "AlertView.h"

#include "Font.h"
#include "OverlayHost.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "Window.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui
{

namespace
{
// Opaque: rows and buttons of the screen behind must not show through the texts.
const QColor kBoxColor(0xF8, 0xF8, 0xF8);
const QColor kAlertSeparatorColor(0, 0, 0, 50);
const QColor kAlertButtonColor(0x00, 0x7A, 0xFF);
constexpr qreal kPadding = 20;
constexpr qreal kTitleMessageGap = 4;
constexpr int kAlertTitleFontSize = 17;
constexpr int kMessageFontSize = 13;
constexpr int kAlertButtonFontSize = 17;
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QFont font(int size, bool bold)
{
    return Font::system(size, bold ? Font::Weight::Bold : Font::Weight::Regular);
}

// Empty text takes no height, which computeLayout() relies on to drop the gap. The 10000 is only a
// tall limit, so that the width alone decides where lines wrap. The flags must be those used in
// draw(), or the measured height would not match the painted text.
qreal textHeight(const QString &text, const QFont &f, qreal width)
{
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(f, Font::layoutDevice())
        .boundingRect(QRectF(0, 0, width, 10000), kTextFlags, text)
        .height();
}
} // namespace

AlertView::AlertView(const QString &title, const QString &message, const QString &cancelTitle,
    const QStringList &otherTitles)
    : m_title(title)
    , m_message(message)
{
    // The cancel button goes in first and so gets index 0. An empty title adds no button and
    // leaves m_cancelIndex at -1.
    if (!cancelTitle.isEmpty())
        m_cancelIndex = addButtonWithTitle(cancelTitle);
    for (const QString &other : otherTitles)
        addButtonWithTitle(other);
}

void AlertView::tapped(const QPointF &point)
{
    // A tap outside all buttons matches nothing, so the alert stays up.
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (buttonRect(i).contains(point)) {
            dismissWithClickedButtonIndex(i);
            return;
        }
    }
}

AlertView::Layout AlertView::computeLayout() const
{
    Layout layout;
    const qreal textWidth = kBoxWidth - 2 * kPadding;
    const qreal titleHeight = textHeight(m_title, font(kAlertTitleFontSize, true), textWidth);
    const qreal messageHeight = textHeight(m_message, font(kMessageFontSize, false), textWidth);
    const qreal gap = titleHeight > 0 && messageHeight > 0 ? kTitleMessageGap : 0;
    // With a title 20 high and a message 32 high this is 20 + 20 + 4 + 32 + 20 = 96. Two buttons
    // then make the box 96 + 44 = 140 high, three make it 96 + 132 = 228.
    const qreal textBlock = kPadding + titleHeight + gap + messageHeight + kPadding;
    const int count = numberOfButtons();
    const bool sideBySide = count == 2;
    const qreal buttonsHeight = sideBySide ? kButtonHeight : kButtonHeight * count;
    const QRectF area = bounds();
    layout.box = QRectF(area.center().x() - kBoxWidth / 2,
        area.center().y() - (textBlock + buttonsHeight) / 2, kBoxWidth, textBlock + buttonsHeight);
    layout.titleRect
        = QRectF(layout.box.left() + kPadding, layout.box.top() + kPadding, textWidth, titleHeight);
    layout.messageRect = QRectF(
        layout.box.left() + kPadding, layout.titleRect.bottom() + gap, textWidth, messageHeight);
    const qreal buttonsTop = layout.box.top() + textBlock;
    layout.buttons.resize(count);
    if (sideBySide) {
        // Without a cancel button, button 0 takes the left half. 1 - left is then the other of the
        // two indices.
        const int left = m_cancelIndex >= 0 ? m_cancelIndex : 0;
        const qreal half = kBoxWidth / 2;
        layout.buttons[left] = QRectF(layout.box.left(), buttonsTop, half, kButtonHeight);
        layout.buttons[1 - left]
            = QRectF(layout.box.left() + half, buttonsTop, half, kButtonHeight);
        return layout;
    }
    // Rows are counted apart from indices because the cancel button is skipped and put last: with
    // cancel at 0 and others at 1 and 2, the rows from the top hold 1, 2, 0.
    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (i == m_cancelIndex)
            continue;
        layout.buttons[i] = QRectF(
            layout.box.left(), buttonsTop + row++ * kButtonHeight, kBoxWidth, kButtonHeight);
    }
    if (m_cancelIndex >= 0)
        layout.buttons[m_cancelIndex]
            = QRectF(layout.box.left(), buttonsTop + row * kButtonHeight, kBoxWidth, kButtonHeight);
    return layout;
}

QRectF AlertView::buttonRect(int index) const
{
    const Layout layout = computeLayout();
    // An index out of range gives a null rectangle, which contains no point.
    return index >= 0 && index < int(layout.buttons.size()) ? layout.buttons[index] : QRectF();
}

QRectF AlertView::boxRect() const
{
    return computeLayout().box;
}

void AlertView::layoutSubviews()
{
    // The box is centred in the bounds, so a change of size moves everything that draw() paints.
    setNeedsDisplay();
}

void AlertView::draw(QPainter &painter, const QRectF &)
{
    const Layout layout = computeLayout();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBoxColor);
    painter.drawRoundedRect(layout.box, kCornerRadius, kCornerRadius);
    painter.setPen(Qt::black);
    painter.setFont(font(kAlertTitleFontSize, true));
    painter.drawText(layout.titleRect, kTextFlags, m_title);
    painter.setFont(font(kMessageFontSize, false));
    painter.drawText(layout.messageRect, kTextFlags, m_message);
    for (int i = 0; i < int(layout.buttons.size()); ++i) {
        const QRectF &button = layout.buttons[i];
        painter.setPen(QPen(kAlertSeparatorColor, 0.5));
        painter.drawLine(button.topLeft(), button.topRight());
        // Only the right one of two buttons side by side starts inside the box, so only it gets a
        // vertical separator.
        if (button.left() > layout.box.left())
            painter.drawLine(button.topLeft(), button.bottomLeft());
        painter.setPen(kAlertButtonColor);
        // The cancel button is the bold one.
        painter.setFont(font(kAlertButtonFontSize, i == m_cancelIndex));
        painter.drawText(button, Qt::AlignCenter, buttonTitleAtIndex(i));
    }
}

} // namespace ui
