/*
 * Lays text out into lines with QTextLayout and answers geometry questions about the result.
 * layout() comes first and fixes the lines, the size and a horizontal offset; caret, hit-test,
 * selection and drawing calls then read that state. Wrapped text is aligned by Qt within its
 * lines, unwrapped text by the offset, so conversions between the layout and the box must add or
 * subtract it. Without a layout the queries return fallbacks and draw() paints nothing.
 */
#include "TextFrame.h"

#include "Font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace ui {

namespace {
constexpr qreal kUnboundedWidth = 1e6;
}

void TextFrame::layout(const QString &text, const Style &style,
                       const QList<QTextLayout::FormatRange> &formats)
{
    m_style = style;
    // The layout breaks lines at the line separator, not at a newline.
    QString shown = text;
    // One character replaces one, so positions in the caller's text and in the layout stay the
    // same.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(shown, style.font, Font::layoutDevice());
    QTextOption option;
    option.setWrapMode(style.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    // An unwrapped line is 1e6 wide, and aligning within that would push the text far outside the
    // box; m_offsetX does the work instead.
    option.setAlignment(style.wraps ? style.alignment : Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->beginLayout();
    qreal y = 0;
    qreal width = 0;
    const qreal lineWidth = style.wraps ? std::max<qreal>(style.boxWidth, 1) : kUnboundedWidth;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    m_layout->endLayout();
    // Keeps the height at one line of the font or more.
    y = std::max(y, lineHeight());
    m_size = QSizeF(std::ceil(width), std::ceil(y));
    // One line is aligned here, within the box it is drawn in.
    m_offsetX = 0;
    // In a box 100 wide, text 60 wide is shifted by 20 when centred and by 40 when right-aligned.
    // Text wider than the box keeps offset 0 and starts at the left edge.
    if (!style.wraps && width < style.boxWidth) {
        if (style.alignment & Qt::AlignHCenter)
            m_offsetX = (style.boxWidth - width) / 2;
        else if (style.alignment & Qt::AlignRight)
            m_offsetX = style.boxWidth - width;
    }
}

qreal TextFrame::lineHeight() const
{
    return QFontMetricsF(m_style.font, Font::layoutDevice()).height();
}

int TextFrame::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

int TextFrame::lineIndexOf(int position) const
{
    if (!m_layout || m_layout->lineCount() == 0)
        return -1;
    const QTextLine line = m_layout->lineForTextPosition(position);
    // A position that belongs to no line counts as being on the last one.
    return line.isValid() ? line.lineNumber() : m_layout->lineCount() - 1;
}

QRectF TextFrame::caretRect(int position, qreal caretWidth) const
{
    const int index = lineIndexOf(position);
    // Before any layout the caret still gets a place, where the alignment would put the first
    // character.
    if (index < 0) {
        qreal x = 0;
        if (m_style.alignment & Qt::AlignHCenter)
            x = m_style.boxWidth / 2;
        else if (m_style.alignment & Qt::AlignRight)
            x = m_style.boxWidth - caretWidth;
        return QRectF(x, 0, caretWidth, lineHeight());
    }
    const QTextLine line = m_layout->lineAt(index);
    const qreal x = line.cursorToX(position) + m_offsetX;
    return QRectF(x, line.y(), caretWidth, line.height());
}

int TextFrame::positionAt(const QPointF &point) const
{
    if (!m_layout || m_layout->lineCount() == 0)
        return 0;
    int index = m_layout->lineCount() - 1;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        if (point.y() < m_layout->lineAt(i).rect().bottom()) {
            index = i;
            break;
        }
    }
    // Undoes the shift that caretRect() adds, so a point on a caret maps back to its position.
    return m_layout->lineAt(index).xToCursor(point.x() - m_offsetX);
}

int TextFrame::positionAbove(int position) const
{
    const int index = lineIndexOf(position);
    if (index <= 0)
        return -1;
    const QTextLine line = m_layout->lineAt(index);
    // Keeps the caret's x across the lines. Both share m_offsetX, so it cancels out and is left
    // out here.
    return m_layout->lineAt(index - 1).xToCursor(line.cursorToX(position));
}

int TextFrame::positionBelow(int position) const
{
    const int index = lineIndexOf(position);
    // -1 means there is no line to move to, either on the last line or without a layout.
    if (index < 0 || index + 1 >= m_layout->lineCount())
        return -1;
    const QTextLine line = m_layout->lineAt(index);
    return m_layout->lineAt(index + 1).xToCursor(line.cursorToX(position));
}

QList<QRectF> TextFrame::rangeRects(TextRange range) const
{
    QList<QRectF> rects;
    if (!m_layout || range.isEmpty())
        return rects;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int start = std::max(range.location, line.textStart());
        const int end = std::min(range.end(), line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const qreal x1 = line.cursorToX(start) + m_offsetX;
        const qreal x2 = line.cursorToX(end) + m_offsetX;
        // In right-to-left text the end lies left of the start, hence the minimum and the absolute
        // width.
        rects << QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
    }
    return rects;
}

void TextFrame::draw(QPainter &painter, const QPointF &origin, const QColor &color) const
{
    if (!m_layout)
        return;
    painter.save();
    painter.setPen(color);
    m_layout->draw(&painter, origin + QPointF(m_offsetX, 0));
    painter.restore();
}

} // namespace ui
