/*
 * Turns attributed text into a QTextLayout and answers where things stand in it: carets, points,
 * ranges and pictures. layout() comes first and builds the state the other methods read: the
 * lines, the picture list, the style and m_offsetX. Before it has run, the queries fall back to
 * plain answers such as position 0, no rectangles or a caret placed by the style alone. Newlines
 * and pictures are swapped one unit for one unit, so a position in the caller's text is the same
 * position in the layout. Wrapped text is aligned by Qt within its line width, a single unwrapped
 * line by m_offsetX.
 */
#include "TextFrame.h"

#include "Font.h"
#include "TextAttachmentHandler.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kUnboundedWidth = 1e6;
// A picture stands in the line as a no-break space stretched to its width.
const QChar kPictureStandIn(0x00A0);
} // namespace

// The runs' own attributes as layout formats; what they leave unset is the
// frame's style.
QList<QTextLayout::FormatRange> TextFrame::formatsOf(const AttributedString &text, QString &shown)
{
    QList<QTextLayout::FormatRange> formats;
    // A frame can be laid out many times; pictures left from the previous text would be drawn at
    // positions that no longer belong to them.
    m_pictures.clear();
    for (const AttributedString::Run &run : text.runs()) {
        const TextAttributes &attributes = run.attributes;
        QTextCharFormat format;
        const QFont font = attributes.font.value_or(m_style.font);
        if (attributes.font)
            format.setFont(font);
        if (attributes.foregroundColor)
            format.setForeground(*attributes.foregroundColor);
        if (attributes.backgroundColor)
            format.setBackground(*attributes.backgroundColor);
        if (attributes.underline)
            format.setFontUnderline(*attributes.underline);
        if (attributes.strikethrough)
            format.setFontStrikeOut(*attributes.strikethrough);
        if (attributes.attachment) {
            const qreal width = TextAttachmentHandler::imageSize(*attributes.attachment).width();
            const qreal spaceWidth
                = QFontMetricsF(font, Font::layoutDevice()).horizontalAdvance(kPictureStandIn);
            format.setFont(font);
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(width - spaceWidth);
            for (int i = run.start; i < run.start + run.length; ++i) {
                shown[i] = kPictureStandIn;
                m_pictures.push_back({ i, attributes.attachment });
            }
        }
        // Runs with no attributes of their own need no format; the layout's font and the painter's
        // pen cover them.
        if (!format.properties().isEmpty())
            formats.append({ run.start, run.length, format });
    }
    return formats;
}

void TextFrame::layout(const AttributedString &text, const Style &style, TextRange underlined)
{
    // Stored before anything else, since formatsOf() takes the fallback font from m_style and
    // lineHeight() measures with it.
    m_style = style;
    // The layout breaks lines at the line separator, not at a newline.
    QString shown = text.string();
    // One unit replaces one unit, so run ranges, the underlined range and caret positions still
    // fit the changed string.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QList<QTextLayout::FormatRange> formats = formatsOf(text, shown);
    if (!underlined.isEmpty()) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        formats.append({ underlined.location, underlined.length, underline });
    }
    m_layout = std::make_unique<QTextLayout>(shown, style.font, Font::layoutDevice());
    QTextOption option;
    option.setWrapMode(
        style.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // An unwrapped line is laid out in a width of 1e6, where centring would put the text near x =
    // 500000. It is therefore kept at the left and shifted at the end through m_offsetX.
    option.setAlignment(style.wraps ? style.alignment : Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->beginLayout();
    qreal y = 0;
    qreal width = 0;
    // A box that has no width yet still gives lines of at least 1 point, breaking anywhere if need
    // be.
    const qreal lineWidth = style.wraps ? std::max<qreal>(style.boxWidth, 1) : kUnboundedWidth;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    m_layout->endLayout();
    // The height does not fall below one line of the style's font, and both sides are rounded up
    // so that the reported size does not cut the text: a width of 40.2 becomes 41.
    y = std::max(y, lineHeight());
    m_size = QSizeF(std::ceil(width), std::ceil(y));
    // One line is aligned here, within the box it is drawn in.
    m_offsetX = 0;
    // In a box 100 wide, a 40 wide text gets an offset of 30 when centred and 60 when
    // right-aligned. Text as wide as the box or wider keeps 0, so it starts at the left edge and
    // runs out to the right.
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

// Gives -1 only when there are no lines. A position that belongs to no line counts as being on the
// last one, so callers have just the one failure to check.
int TextFrame::lineIndexOf(int position) const
{
    if (!m_layout || m_layout->lineCount() == 0)
        return -1;
    const QTextLine line = m_layout->lineForTextPosition(position);
    return line.isValid() ? line.lineNumber() : m_layout->lineCount() - 1;
}

QRectF TextFrame::caretRect(int position, qreal caretWidth) const
{
    const int index = lineIndexOf(position);
    // With no lines to ask, the caret stands where the first glyph would go. At the right it is
    // pulled in by its own width: 98 in a box of 100 with a caret of 2.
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
    // The first line whose bottom lies below the point wins, so a point above the text falls on
    // the first line; one below it keeps the last line chosen here.
    int index = m_layout->lineCount() - 1;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        if (point.y() < m_layout->lineAt(i).rect().bottom()) {
            index = i;
            break;
        }
    }
    return m_layout->lineAt(index).xToCursor(point.x() - m_offsetX);
}

int TextFrame::positionAbove(int position) const
{
    const int index = lineIndexOf(position);
    if (index <= 0)
        return -1;
    // The x is measured from the given position on each call and no column is remembered between
    // calls. m_offsetX is left out because both lines share the layout's own coordinates.
    const QTextLine line = m_layout->lineAt(index);
    return m_layout->lineAt(index - 1).xToCursor(line.cursorToX(position));
}

int TextFrame::positionBelow(int position) const
{
    const int index = lineIndexOf(position);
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
    // Gives one rectangle per line touched. For the range 3 to 12 over lines covering 0 to 8 and 8
    // to 16, the pieces are 3 to 8 and 8 to 12.
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int start = std::max(range.location, line.textStart());
        const int end = std::min(range.end(), line.textStart() + line.textLength());
        if (start >= end)
            continue;
        const qreal x1 = line.cursorToX(start) + m_offsetX;
        const qreal x2 = line.cursorToX(end) + m_offsetX;
        // In right-to-left text the later position can have the smaller x, hence the minimum and
        // the absolute width.
        rects << QRectF(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
    }
    return rects;
}

void TextFrame::draw(QPainter &painter, const QPointF &origin, const QColor &color) const
{
    if (!m_layout)
        return;
    painter.save();
    // The pen colours the runs that set no foreground of their own.
    painter.setPen(color);
    m_layout->draw(&painter, origin + QPointF(m_offsetX, 0));
    // Pictures stand on the baseline, raised by their bounds' y.
    for (const Picture &picture : m_pictures) {
        const QTextLine line = m_layout->lineForTextPosition(picture.position);
        if (!line.isValid())
            continue;
        const QSizeF size = TextAttachmentHandler::imageSize(*picture.attachment);
        const qreal x = origin.x() + m_offsetX + line.cursorToX(picture.position);
        const qreal baseline = origin.y() + line.y() + line.ascent();
        // With the baseline at 20, a bounds y of -4 and a height of 16, the top is 20 + 4 - 16 = 8
        // and the bottom 24, so the picture hangs 4 below the baseline.
        picture.attachment->image.draw(painter,
            QRectF(x, baseline - picture.attachment->bounds.y() - size.height(), size.width(),
                size.height()));
    }
    painter.restore();
}

} // namespace ui
