/*
 * Keeps a text with its style and paints it through a cached layout. The setters store a value and
 * call changed(), which drops the caches for drawing and measuring; currentLayout() and
 * sizeThatFits() fill them again when next asked. The drawing layout comes from fittedLayout(),
 * which may shrink the font or cut lines, while measuring uses the full font scale. Painting runs
 * from draw() through textRectForBounds() and drawTextInRect() to drawLayout().
 */
#include "Label.h"

#include "Font.h"

#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kDefaultFontSize = 17;
constexpr qreal kShrinkStep = 0.05;
const QColor kDisabledTextColor(0x99, 0x99, 0x99);
} // namespace

Label::Label(const QRectF &frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
    m_style.font = Font::system(kDefaultFontSize);
}

// Both caches depend on the text and style, so a setter that skips this call leaves an old layout
// on screen. A resize needs no call, as currentLayout() compares the size itself.
void Label::changed()
{
    m_layout.reset();
    m_measured.reset();
    setNeedsDisplay();
}

void Label::setText(const QString &text)
{
    // The m_plain test matters: attributed text with the same characters must still be replaced,
    // or its own run attributes would stay.
    if (m_plain && m_text.string() == text)
        return;
    m_text = AttributedString(text);
    m_plain = true;
    changed();
}

void Label::setAttributedText(const AttributedString &text)
{
    m_text = text;
    m_plain = false;
    changed();
}

// A cell refilled with what it shows already keeps its layout and its
// measure: setting a style the same is no change.
void Label::setFont(const QFont &font)
{
    if (m_style.font == font)
        return;
    m_style.font = font;
    changed();
}

void Label::setTextColor(const QColor &color)
{
    if (m_style.color == color)
        return;
    m_style.color = color;
    changed();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    if (m_style.alignment == alignment)
        return;
    m_style.alignment = alignment;
    changed();
}

void Label::setNumberOfLines(int lines)
{
    m_style.numberOfLines = std::max(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_style.lineBreakMode = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSize = adjusts;
    changed();
}

void Label::setMinimumScaleFactor(qreal factor)
{
    // Shrinking needs a factor strictly between 0 and 1 as well as the adjusts flag; at either
    // limit fittedLayout() keeps the full size.
    m_minimumScale = std::clamp(factor, 0.0, 1.0);
    changed();
}

void Label::setShadow(const QColor &color, const QPointF &offset)
{
    m_shadowColor = color;
    m_shadowOffset = offset;
    changed();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

AttributedString Label::styledText() const
{
    if (!m_shadowColor.isValid())
        return m_text;
    AttributedString text = m_text;
    TextAttributes shadow;
    shadow.shadow = TextShadow { m_shadowColor, m_shadowOffset, 0 };
    // Walks the runs of m_text while only the copy changes, so the runs being read stay put. A run
    // with its own shadow keeps it.
    for (const auto &run : m_text.runs()) {
        if (!run.attributes.shadow)
            text.addAttributes(shadow, run.start, run.length);
    }
    return text;
}

TextLayout Label::makeLayout(qreal width, int lines, qreal fontScale) const
{
    TextStyle style = m_style;
    style.numberOfLines = lines;
    style.fontScale = fontScale;
    // Only the local style is changed, so the colour that was set comes back when the label is
    // enabled again.
    if (!m_enabled)
        style.color = kDisabledTextColor;
    return TextLayout(styledText(), style, width);
}

// The layout for a size: shrunk (down to the minimum scale) when allowed and
// needed, and limited to the lines that fit the height when it truncates.
TextLayout Label::fittedLayout(const QSizeF &size) const
{
    const int lines = m_style.numberOfLines;
    TextLayout layout = makeLayout(size.width(), lines, 1.0);
    const bool shrinks = m_adjustsFontSize && m_minimumScale > 0 && m_minimumScale < 1;
    if (shrinks) {
        // One line is judged by its width, several by their height; a truncated layout counts as
        // too big in both cases.
        const auto tooBig = [&](const TextLayout &l) {
            return lines == 1 ? l.isTruncated() || l.exactSize().width() > size.width()
                              : l.isTruncated() || l.exactSize().height() > size.height();
        };
        qreal scale = 1.0;
        if (lines == 1 && tooBig(layout)) {
            // Measures the line without a width limit to guess the scale in one go: 100 points for
            // a natural 125 gives 0.8. A natural width of 0 keeps 1.0 and avoids the division.
            const qreal natural = makeLayout(TextLayout::kUnlimited, 1, 1.0).exactSize().width();
            scale = std::max(m_minimumScale, natural > 0 ? size.width() / natural : 1.0);
            layout = makeLayout(size.width(), lines, scale);
        }
        // The guess can still be too wide, so the scale goes down step by step and lands exactly
        // on the minimum: 0.8, 0.75, then 0.72 when that is the limit.
        while (tooBig(layout) && scale > m_minimumScale) {
            scale = std::max(m_minimumScale, scale - kShrinkStep);
            layout = makeLayout(size.width(), lines, scale);
        }
    }
    const bool truncates = m_style.lineBreakMode == LineBreakMode::TruncateTail
        || m_style.lineBreakMode == LineBreakMode::TruncateHead
        || m_style.lineBreakMode == LineBreakMode::TruncateMiddle;
    if (truncates && layout.lineCount() > 1 && layout.exactSize().height() > size.height() + 0.5) {
        for (int n = layout.lineCount() - 1; n >= 1; --n) {
            TextLayout fewer = layout.limitedTo(n);
            if (fewer.exactSize().height() <= size.height() + 0.5 || n == 1)
                return fewer;
        }
    }
    return layout;
}

// The reference points into the cache, which changed() empties and another size refills, so
// callers must not keep it.
const TextLayout &Label::currentLayout() const
{
    const QSizeF size = bounds().size();
    if (!m_layout || m_layoutSize != size) {
        m_layout = fittedLayout(size);
        m_layoutSize = size;
    }
    return *m_layout;
}

QSizeF Label::sizeThatFits(const QSizeF &size) const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    const bool oneLine = m_style.numberOfLines == 1;
    // A width of 0 or less means no limit. A one-line label ignores the width given, so its cached
    // measure serves for any width.
    const qreal width = oneLine || size.width() <= 0 ? TextLayout::kUnlimited : size.width();
    if (!m_measured || m_measured->first != width)
        m_measured.emplace(width, makeLayout(width, m_style.numberOfLines, 1.0).size());
    return m_measured->second;
}

QRectF Label::textRectForBounds(const QRectF &bounds, int) const
{
    const qreal height = currentLayout().exactSize().height();
    // A text 20 high in bounds of 44 starts 12 below the top; a text higher than the bounds sticks
    // out equally above and below.
    return QRectF(bounds.x(), bounds.y() + (bounds.height() - height) / 2, bounds.width(), height);
}

void Label::draw(QPainter &painter, const QRectF &rect)
{
    if (m_text.isEmpty())
        return;
    drawTextInRect(painter, textRectForBounds(rect, m_style.numberOfLines));
}

void Label::drawTextInRect(QPainter &painter, const QRectF &rect)
{
    drawLayout(painter, rect, {});
}

void Label::drawLayout(
    QPainter &painter, const QRectF &rect, const TextLayout::DrawOptions &options)
{
    currentLayout().draw(painter, rect.topLeft(), options);
}

} // namespace ui
