/*
 * Keeps one laid-out text together with the inputs that produced it. layOut compares the new text,
 * style, width and minimum scale with the stored ones and returns the stored layout on a match;
 * otherwise it stores the new inputs, builds a layout through shrunkToFit and raises a counter
 * shared by all instances. show hands over the last layout with the style it was shrunk to, so
 * layOut has to run first for a label to get text.
 */
#include "LQRowText.h"

#include "LayoutLabel.h"

#include <algorithm>

namespace
{
constexpr qreal kRowTextShrinkStep = 0.05;
qint64 g_rowTextLayouts = 0;

// A one-line text shrunk from its natural size until it fits width; style
// takes the scale it is drawn at.
ui::TextLayout shrunkToFit(
    const ui::AttributedString &text, ui::TextStyle &style, qreal width, qreal minimumScale)
{
    ui::TextLayout layout(text, style, width);
    const auto tooWide = [width](const ui::TextLayout &l) {
        return l.isTruncated() || l.exactSize().width() > width;
    };
    if (minimumScale >= 1 || !tooWide(layout))
        return layout;
    const qreal natural
        = ui::TextLayout(text, style, ui::TextLayout::kUnlimited).exactSize().width();
    // The first guess is width over natural width: 80 over 100 gives 0.8. If that still does not
    // fit, the loop tries 0.75, 0.70 and so on, and stops at minimumScale even when the text is
    // still too wide.
    style.fontScale = std::max(minimumScale, natural > 0 ? width / natural : 1.0);
    layout = ui::TextLayout(text, style, width);
    while (tooWide(layout) && style.fontScale > minimumScale) {
        style.fontScale = std::max(minimumScale, style.fontScale - kRowTextShrinkStep);
        layout = ui::TextLayout(text, style, width);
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

bool LQRowText::keeps(const ui::AttributedString &text, const ui::TextStyle &style, qreal width,
    qreal minimumScale) const
{
    // Compares with m_style, the style as asked for; m_shownStyle may hold a reduced fontScale and
    // would not match the same request again.
    return m_layout && m_width == width && m_minimumScale == minimumScale && m_text == text
        && sameStyle(m_style, style);
}

const ui::TextLayout &LQRowText::layOut(
    const ui::AttributedString &text, const ui::TextStyle &style, qreal width, qreal minimumScale)
{
    if (!keeps(text, style, width, minimumScale)) {
        m_text = text;
        m_style = style;
        m_width = width;
        m_minimumScale = minimumScale;
        m_shownStyle = style;
        m_layout = std::make_shared<const ui::TextLayout>(
            shrunkToFit(text, m_shownStyle, width, minimumScale));
        ++g_rowTextLayouts;
    }
    return *m_layout;
}

const ui::TextLayout &LQRowText::layOut(
    const QString &text, const ui::TextStyle &style, qreal width, qreal minimumScale)
{
    return layOut(ui::AttributedString(text), style, width, minimumScale);
}

void LQRowText::show(ui::LayoutLabel &label) const
{
    if (!m_layout)
        return label.clear();
    label.setTextLayout(m_text, m_shownStyle, m_layout);
}

qint64 LQRowText::layoutCount()
{
    return g_rowTextLayouts;
}
