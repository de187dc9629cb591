/*
 * Places, paints and hit-tests the sheet's buttons from one geometry. computeLayout derives all
 * rectangles from the current bounds, title and button count, and tapped, buttonRect and draw each
 * call it afresh, so what is painted and what reacts to a tap agree without any cached state to
 * refresh.
 */
#include "ActionSheet.h"

#include "Font.h"
#include "OverlayHost.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "Window.h"

#include <QPainter>

namespace ui
{

namespace
{
const QColor kGroupColor(0xF8, 0xF8, 0xF8, 242);
const QColor kSeparatorColor(0, 0, 0, 50);
const QColor kTitleColor(0x8F, 0x8F, 0x8F);
const QColor kButtonColor(0x00, 0x7A, 0xFF);
const QColor kDestructiveColor(0xFF, 0x3B, 0x30);
constexpr qreal kCornerRadius = 13;
constexpr qreal kTitleHeight = 44;
constexpr int kTitleFontSize = 13;
constexpr int kButtonFontSize = 20;
} // namespace

ActionSheet::ActionSheet(const QString &title)
    : m_title(title)
{
}

void ActionSheet::tapped(const QPointF &point)
{
    const Layout layout = computeLayout();
    for (int i = 0; i < int(layout.buttons.size()); ++i) {
        if (layout.buttons[i].contains(point)) {
            dismissWithClickedButtonIndex(i);
            return;
        }
    }
    // Title taps land inside the main group and do nothing, while the gap between the two groups
    // counts as outside. Without a valid cancel index an outside tap is ignored.
    const bool outside = !layout.mainGroup.contains(point) && !layout.cancelGroup.contains(point);
    if (outside && m_cancelIndex >= 0 && m_cancelIndex < numberOfButtons())
        dismissWithClickedButtonIndex(m_cancelIndex);
}

ActionSheet::Layout ActionSheet::computeLayout() const
{
    Layout layout;
    const QRectF area = bounds();
    const qreal width = area.width() - 2 * kMargin;
    const int count = numberOfButtons();
    const bool hasCancel = m_cancelIndex >= 0 && m_cancelIndex < count;
    layout.buttons.resize(count);
    // Works upwards from the bottom edge. With height 568, a title, two actions and a cancel
    // button, cancel starts at 503, the main group at 337, and its rows at 381 and 438.
    qreal bottom = area.bottom() - kMargin;
    if (hasCancel) {
        layout.cancelGroup = QRectF(kMargin, bottom - kRowHeight, width, kRowHeight);
        layout.buttons[m_cancelIndex] = layout.cancelGroup;
        bottom = layout.cancelGroup.top() - kMargin;
    }
    const int mainRows = count - (hasCancel ? 1 : 0);
    const qreal titleHeight = m_title.isEmpty() ? 0 : kTitleHeight;
    const qreal mainHeight = titleHeight + mainRows * kRowHeight;
    // With no title and no button besides cancel, the main group and title stay empty rectangles,
    // which draw skips.
    if (mainHeight <= 0)
        return layout;
    layout.mainGroup = QRectF(kMargin, bottom - mainHeight, width, mainHeight);
    layout.titleRect = QRectF(kMargin, layout.mainGroup.top(), width, titleHeight);
    int row = 0;
    for (int i = 0; i < count; ++i) {
        if (i == m_cancelIndex)
            continue;
        // Rows are counted apart from i, so a cancel button added first or in the middle leaves no
        // hole, while the vector keeps the order of adding.
        layout.buttons[i] = QRectF(
            kMargin, layout.mainGroup.top() + titleHeight + row++ * kRowHeight, width, kRowHeight);
    }
    return layout;
}

QRectF ActionSheet::buttonRect(int index) const
{
    const Layout layout = computeLayout();
    // An index out of range gives an empty rectangle.
    return index >= 0 && index < int(layout.buttons.size()) ? layout.buttons[index] : QRectF();
}

void ActionSheet::draw(QPainter &painter, const QRectF &)
{
    const Layout layout = computeLayout();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGroupColor);
    for (const QRectF &group : { layout.mainGroup, layout.cancelGroup }) {
        if (!group.isEmpty())
            painter.drawRoundedRect(group, kCornerRadius, kCornerRadius);
    }
    if (!layout.titleRect.isEmpty()) {
        painter.setFont(Font::system(kTitleFontSize));
        painter.setPen(kTitleColor);
        painter.drawText(layout.titleRect, Qt::AlignCenter, m_title);
    }
    for (int i = 0; i < int(layout.buttons.size()); ++i) {
        const QRectF &button = layout.buttons[i];
        // The line goes above a row, so a first row flush with the group's top gets none; under a
        // title it does.
        if (i != m_cancelIndex && button.top() > layout.mainGroup.top()) {
            painter.setPen(QPen(kSeparatorColor, 0.5));
            painter.drawLine(button.topLeft(), button.topRight());
        }
        painter.setFont(Font::system(
            kButtonFontSize, i == m_cancelIndex ? Font::Weight::Bold : Font::Weight::Regular));
        painter.setPen(i == m_destructiveIndex ? kDestructiveColor : kButtonColor);
        painter.drawText(button, Qt::AlignCenter, buttonTitleAtIndex(i));
    }
}

} // namespace ui
