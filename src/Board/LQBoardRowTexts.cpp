/*
 * Keeps one laid-out text per Text object so that unchanged rows need no new measuring. layOut
 * compares its inputs with the last ones and, if they differ, lays the text out again, shrinking
 * it where allowed; show then passes the stored result to a label.
 */
#include "LQBoardRowTexts.h"

#include "LayoutLabel.h"

#include <algorithm>

namespace
{
constexpr qreal kRowTextShrinkStep = 0.05;
qint64 g_rowTextLayouts = 0;

// A one-line text shrunk from its natural size until it fits width; style
// takes the scale it is drawn at.
ui::TextLayout shrunkToFit(
    const QString &text, ui::TextStyle &style, qreal width, qreal minimumScale)
{
    ui::TextLayout layout(ui::AttributedString(text), style, width);
    const auto tooWide = [width](const ui::TextLayout &l) {
        return l.isTruncated() || l.exactSize().width() > width;
    };
    if (minimumScale >= 1 || !tooWide(layout))
        return layout;
    // Measured without a width limit, since a truncated layout would not tell the full width. With
    // 125 natural and 100 available, the scale starts at 0.8.
    const qreal natural
        = ui::TextLayout(ui::AttributedString(text), style, ui::TextLayout::kUnlimited)
              .exactSize()
              .width();
    style.fontScale = std::max(minimumScale, natural > 0 ? width / natural : 1.0);
    layout = ui::TextLayout(ui::AttributedString(text), style, width);
    // Text may not shrink exactly in step with its scale, so smaller steps follow: 0.8, then 0.75.
    // The lower bound ends the loop, and a text still too wide there is returned as it is.
    while (tooWide(layout) && style.fontScale > minimumScale) {
        style.fontScale = std::max(minimumScale, style.fontScale - kRowTextShrinkStep);
        layout = ui::TextLayout(ui::AttributedString(text), style, width);
    }
    return layout;
}

bool sameStyle(const ui::TextStyle &a, const ui::TextStyle &b)
{
    return a.font == b.font && a.color == b.color && a.alignment == b.alignment
        && a.numberOfLines == b.numberOfLines && a.lineBreakMode == b.lineBreakMode
        && a.fontScale == b.fontScale;
}
} // namespace

bool LQBoardRowTexts::Text::keeps(
    const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale) const
{
    return m_layout && m_width == width && m_minimumScale == minimumScale && m_text == text
        && sameStyle(m_style, style);
}

const ui::TextLayout &LQBoardRowTexts::Text::layOut(
    const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale)
{
    if (!keeps(text, style, width, minimumScale)) {
        m_text = text;
        m_style = style;
        m_width = width;
        m_minimumScale = minimumScale;
        // The shrinking changes this copy only. m_style keeps the style as asked for, or the next
        // comparison in keeps would fail for every shrunk text.
        m_shownStyle = style;
        m_layout = std::make_shared<const ui::TextLayout>(
            shrunkToFit(text, m_shownStyle, width, minimumScale));
        // Counts one per renewed text, however many scales were tried.
        ++g_rowTextLayouts;
    }
    return *m_layout;
}

// Before the first layOut there is nothing to show, so the label is cleared.
void LQBoardRowTexts::Text::show(ui::LayoutLabel &label) const
{
    if (!m_layout)
        return label.clear();
    label.setTextLayout(ui::AttributedString(m_text), m_shownStyle, m_layout);
}

qint64 LQBoardRowTexts::layoutCount()
{
    return g_rowTextLayouts;
}
