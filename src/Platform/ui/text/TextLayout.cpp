#include "TextLayout.h"

#include "Font.h"
#include "ShadowStamps.h"
#include "TextAttachmentHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <cmath>

namespace ui
{

namespace
{

const QString kEllipsis = QStringLiteral("\u2026");
// Rounding slack so that a width measured and then given back lays out alike.
constexpr qreal kWidthSlack = 0.01;
// A line with no width limit (only left-aligned text is laid out this way).
constexpr qreal kUnlimitedLine = 1e7;

QFont scaled(const QFont &font, qreal factor)
{
    return factor == 1.0 ? font : Font::withPointSize(font, Font::pointSize(font) * factor);
}

// Formats of runs that set only a font and a colour kept (per thread, as
// fonts are) before they are dropped together.
constexpr qsizetype kKeptPlainFormats = 16;

// Whether a run's format is its font and colour alone.
bool isPlain(const TextAttributes &a, const std::optional<QPen> &strokeOnly)
{
    return !strokeOnly && !a.backgroundColor && !a.underline && !a.strikethrough && !a.kern
        && !(a.strokeWidth && *a.strokeWidth != 0 && a.strokeColor);
}

QTextCharFormat fontFormat(const QFont &font, const QColor &color)
{
    QTextCharFormat f;
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    f.setForeground(color);
    return f;
}

// A format sets every property of its font, which costs more than laying out
// a short run: lines of a few fonts and colours share their formats.
QTextCharFormat plainFormat(const QFont &font, const QColor &color)
{
    struct Kept {
        QFont font;
        QColor color;
        QTextCharFormat format;
    };
    thread_local std::vector<Kept> kept;
    for (const Kept &k : kept)
        if (k.color == color && k.font == font)
            return k.format;
    if (qsizetype(kept.size()) >= kKeptPlainFormats)
        kept.clear();
    return kept.emplace_back(Kept { font, color, fontFormat(font, color) }).format;
}

QTextCharFormat charFormat(
    const TextAttributes &a, const TextStyle &style, const std::optional<QPen> &strokeOnly)
{
    const QFont font = scaled(a.font.value_or(style.font), style.fontScale);
    if (isPlain(a, strokeOnly))
        return plainFormat(font, a.foregroundColor.value_or(style.color));
    QTextCharFormat f = fontFormat(font, a.foregroundColor.value_or(style.color));
    if (a.backgroundColor)
        f.setBackground(*a.backgroundColor);
    if (a.underline)
        f.setFontUnderline(*a.underline);
    if (a.strikethrough)
        f.setFontStrikeOut(*a.strikethrough);
    if (a.kern) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(*a.kern);
    }
    if (a.strokeWidth && *a.strokeWidth != 0 && a.strokeColor) {
        // A width in percent of the font size; positive strokes without fill.
        const qreal width = std::abs(*a.strokeWidth) * Font::pointSize(font) / 100.0;
        f.setTextOutline(QPen(*a.strokeColor, width));
        if (*a.strokeWidth > 0)
            f.setForeground(Qt::transparent);
    }
    if (strokeOnly) {
        f.setTextOutline(*strokeOnly);
        f.setForeground(Qt::transparent);
    }
    return f;
}

QTextOption::WrapMode wrapMode(const TextStyle &style)
{
    switch (style.lineBreakMode) {
    case LineBreakMode::CharWrap:
        return QTextOption::WrapAnywhere;
    case LineBreakMode::Clipping:
        return style.numberOfLines == 1 ? QTextOption::NoWrap
                                        : QTextOption::WrapAtWordBoundaryOrAnywhere;
    default:
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    }
}

bool truncates(LineBreakMode mode)
{
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateTail
        || mode == LineBreakMode::TruncateMiddle;
}

Qt::Alignment paragraphAlignment(const AttributedString &text, const TextStyle &style)
{
    return text.attributesAt(0).alignment.value_or(style.alignment);
}

bool breaksParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
        || c == AttributedString::kAttachmentCharacter;
}

// Whether a bare QTextLayout lays the text out as a document would: one
// paragraph of plain runs, aligned inside a width its lines keep to.
bool isOneParagraph(const AttributedString &text, const TextStyle &style, qreal width)
{
    if (text.isEmpty() || std::any_of(text.string().begin(), text.string().end(), breaksParagraph))
        return false;
    for (const auto &run : text.runs()) {
        const TextAttributes &a = run.attributes;
        if (a.attachment || a.lineSpacing || a.maximumLineHeight)
            return false;
    }
    const Qt::Alignment horizontal = paragraphAlignment(text, style) & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return false;
    // A document starts a line that overflows, or has no width, at the left.
    const bool bounded = !std::isinf(width) && wrapMode(style) != QTextOption::NoWrap;
    return bounded || horizontal == Qt::AlignLeft || horizontal == 0;
}

// A layout made on a worker is drawn on the main thread: its document (a
// QObject) goes there with it, so that no object is left with a pool thread.
void handOverToMainThread(QTextDocument &document)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && document.thread() != app->thread())
        document.moveToThread(app->thread());
}

// Text colours whose palettes are kept (per thread: palettes are not shared
// across threads) before they are dropped together.
constexpr qsizetype kKeptTextPalettes = 64;

// The palette a layout draws its text with. Setting a colour in a palette
// copies every brush in it, which costs more than drawing a short label.
QPalette textPalette(const QColor &color)
{
    thread_local QHash<QRgba64, QPalette> palettes;
    const QRgba64 key = color.rgba64();
    if (const auto found = palettes.constFind(key); found != palettes.constEnd())
        return *found;
    if (palettes.size() >= kKeptTextPalettes)
        palettes.clear();
    QPalette palette;
    palette.setColor(QPalette::Text, color);
    return palettes.insert(key, palette).value();
}

bool overflows(const QTextLayout &paragraph, qreal width)
{
    for (int i = 0; i < paragraph.lineCount(); ++i)
        if (paragraph.lineAt(i).naturalTextWidth() > width + kWidthSlack)
            return true;
    return false;
}

} // namespace

TextLayout::TextLayout(const AttributedString &text, const TextStyle &style, qreal width)
    : m_text(text)
    , m_shown(text)
    , m_style(style)
    , m_width(width > 0 ? width : kUnlimited)
{
    m_lines = build(m_shown, std::nullopt);
    if (m_style.numberOfLines > 0 && truncates(m_style.lineBreakMode)
        && totalLines() > m_style.numberOfLines)
        truncate();
    measure();
    m_shapedOn = QThread::currentThread();
    if (m_lines.document)
        handOverToMainThread(*m_lines.document);
}

void TextLayout::shapeOnThisThread() const
{
    if (m_shapedOn == QThread::currentThread())
        return;
    if (QTextDocument *document = m_lines.document.get()) {
        document->markContentsDirty(0, document->characterCount());
        document->documentLayout()->documentSize();
    } else {
        // The glyphs and lines stay: they are the same with this thread's
        // engines of the same fonts. Setting the font forgets the engines the
        // layout last looked up, so that drawing looks up this thread's.
        m_lines.paragraph->setFont(m_lines.paragraph->font());
    }
    m_shapedOn = QThread::currentThread();
    m_glyphRuns.reset();
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout &&) noexcept = default;
TextLayout &TextLayout::operator=(TextLayout &&) noexcept = default;

TextLayout::Lines TextLayout::build(
    const AttributedString &text, const std::optional<QPen> &strokeOnly) const
{
    Lines lines;
    if (isOneParagraph(text, m_style, m_width)) {
        lines.paragraph = buildParagraph(text, strokeOnly);
        // A document widens its lines for a run that cannot be broken.
        if (!overflows(*lines.paragraph, m_width))
            return lines;
        lines.paragraph.reset();
    }
    lines.document = buildDocument(text, strokeOnly);
    return lines;
}

std::unique_ptr<QTextLayout> TextLayout::buildParagraph(
    const AttributedString &text, const std::optional<QPen> &strokeOnly) const
{
    auto paragraph = std::make_unique<QTextLayout>(
        text.string(), scaled(m_style.font, m_style.fontScale), Font::layoutDevice());
    QTextOption option;
    option.setWrapMode(wrapMode(m_style));
    option.setAlignment(paragraphAlignment(text, m_style));
    paragraph->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(text.runs().size()));
    for (const auto &run : text.runs())
        formats.append({ run.start, run.length, charFormat(run.attributes, m_style, strokeOnly) });
    paragraph->setFormats(formats);
    // The shaped glyphs are kept for drawing, as a document's paragraphs keep theirs.
    paragraph->setCacheEnabled(true);
    layOut(*paragraph);
    return paragraph;
}

// Lines of the width one under another, as a document places them.
void TextLayout::layOut(QTextLayout &paragraph) const
{
    const qreal width = std::isinf(m_width) ? kUnlimitedLine : m_width + kWidthSlack;
    qreal y = 0;
    paragraph.beginLayout();
    for (QTextLine line = paragraph.createLine(); line.isValid(); line = paragraph.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    paragraph.endLayout();
}

std::unique_ptr<QTextDocument> TextLayout::buildDocument(
    const AttributedString &text, const std::optional<QPen> &strokeOnly) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    // The font first: the layout made next lays the empty document out at
    // once, which with the application's font would load that face too.
    doc->setDefaultFont(scaled(m_style.font, m_style.fontScale));
    // The options and the width before the layout: each set after it lays
    // the document out again.
    QTextOption option;
    option.setWrapMode(wrapMode(m_style));
    option.setAlignment(m_style.alignment);
    doc->setDefaultTextOption(option);
    doc->setTextWidth(std::isinf(m_width) ? -1 : m_width + kWidthSlack);
    doc->documentLayout()->setPaintDevice(Font::layoutDevice());
    // Only a text with pictures needs their handler.
    TextAttachmentHandler *handler = nullptr;

    // One edit: the document lays its text out once, at the end, instead of
    // after every run and paragraph format.
    QTextCursor cursor(doc.get());
    cursor.beginEditBlock();
    bool first = true;
    for (const auto &run : text.runs()) {
        const QTextCharFormat format = charFormat(run.attributes, m_style, strokeOnly);
        if (first) {
            cursor.setCharFormat(format);
            first = false;
        }
        if (run.attributes.attachment) {
            if (!handler)
                handler = TextAttachmentHandler::install(*doc);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                handler->formatFor(run.attributes.attachment, format));
        } else {
            cursor.insertText(text.string().mid(run.start, run.length), format);
        }
    }
    // Paragraph attributes come from each paragraph's first character. Each
    // paragraph keeps its shaped glyphs: by default Qt drops them once laid
    // out and shapes the text again on every draw.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
        const TextAttributes a = text.attributesAt(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(a.alignment.value_or(m_style.alignment));
        if (a.lineSpacing)
            format.setLineHeight(*a.lineSpacing, QTextBlockFormat::LineDistanceHeight);
        if (a.maximumLineHeight)
            format.setLineHeight(*a.maximumLineHeight, QTextBlockFormat::FixedHeight);
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
    return doc;
}

// f(layout, line) for every line, in order, until it answers false.
template <class F> void TextLayout::forEachLine(F &&f) const
{
    if (const QTextLayout *paragraph = m_lines.paragraph.get()) {
        for (int i = 0; i < paragraph->lineCount(); ++i)
            if (!f(paragraph, paragraph->lineAt(i)))
                return;
        return;
    }
    for (QTextBlock block = m_lines.document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            if (!f(layout, layout->lineAt(i)))
                return;
    }
}

int TextLayout::totalLines() const
{
    int lines = 0;
    forEachLine([&](const QTextLayout *, const QTextLine &) {
        ++lines;
        return true;
    });
    return lines;
}

void TextLayout::measure()
{
    const int limit = m_style.numberOfLines > 0 ? m_style.numberOfLines : INT_MAX;
    qreal width = 0;
    qreal bottom = 0;
    int lines = 0;
    forEachLine([&](const QTextLayout *layout, const QTextLine &line) {
        if (lines == limit)
            return false;
        ++lines;
        width = std::max(width, line.naturalTextWidth());
        bottom = std::max(bottom, layout->position().y() + line.y() + line.height());
        return true;
    });
    m_lineCount = lines;
    if (totalLines() > lines)
        m_truncated = true;
    m_size = QSizeF(width, bottom);
}

AttributedString TextLayout::ellipsized(int keep) const
{
    const int length = m_text.length();
    const auto ellipsisAfter = [&](int index) {
        return AttributedString(kEllipsis, m_text.attributesAt(std::max(0, index)));
    };
    AttributedString result;
    switch (m_style.lineBreakMode) {
    case LineBreakMode::TruncateHead:
        result = ellipsisAfter(length - keep);
        result.append(m_text.mid(length - keep));
        break;
    case LineBreakMode::TruncateMiddle:
        result = m_text.mid(0, (keep + 1) / 2);
        result.append(ellipsisAfter((keep + 1) / 2));
        result.append(m_text.mid(length - keep / 2));
        break;
    default: {
        int end = keep;
        while (end > 0 && m_text.string().at(end - 1).isSpace())
            --end;
        result = m_text.mid(0, end);
        result.append(ellipsisAfter(end - 1));
        break;
    }
    }
    return result;
}

// Keeps as much text as fits in the allowed lines together with an ellipsis.
void TextLayout::truncate()
{
    int low = 0;
    int high = m_text.length();
    std::optional<Lines> best;
    AttributedString bestText;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        const AttributedString candidate = ellipsized(mid);
        Lines lines = build(candidate, std::nullopt);
        std::swap(lines, m_lines);
        const bool fits = totalLines() <= m_style.numberOfLines;
        std::swap(lines, m_lines);
        if (fits) {
            low = mid;
            best = std::move(lines);
            bestText = candidate;
        } else {
            high = mid - 1;
        }
    }
    if (!best) {
        bestText = ellipsized(0);
        best = build(bestText, std::nullopt);
    }
    m_shown = bestText;
    m_lines = std::move(*best);
    m_truncated = true;
}

TextLayout TextLayout::limitedTo(int lines) const
{
    TextStyle style = m_style;
    style.numberOfLines = lines;
    return TextLayout(m_text, style, m_width);
}

QSizeF TextLayout::size() const
{
    return QSizeF(
        std::ceil(m_size.width() - kWidthSlack), std::ceil(m_size.height() - kWidthSlack));
}

void TextLayout::draw(QPainter &painter, const QPointF &topLeft, const DrawOptions &options) const
{
    shapeOnThisThread();
    painter.save();
    painter.translate(topLeft);
    if (m_lineCount < totalLines())
        painter.setClipRect(QRectF(-1e4, -1e4, 2e4, m_size.height() + 1e4), Qt::IntersectClip);
    const TextShadow *shadow = firstShadow();
    if (shadow && !options.strokeOnly && drawStampedWithShadow(painter, *shadow)) {
        painter.restore();
        return;
    }
    if (shadow)
        drawShadow(painter, *shadow);
    if (options.strokeOnly)
        drawLines(painter, build(m_shown, options.strokeOnly), m_style.color);
    else
        drawLines(painter, m_lines, m_style.color);
    painter.restore();
}

void TextLayout::drawLines(QPainter &painter, const Lines &lines, const QColor &color)
{
    if (lines.paragraph) {
        // Every run carries its colour, so the painter's pen is not read.
        lines.paragraph->draw(&painter, QPointF());
        return;
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = textPalette(color);
    lines.document->documentLayout()->draw(&painter, context);
}

const TextShadow *TextLayout::firstShadow() const
{
    for (const auto &run : m_shown.runs())
        if (run.attributes.shadow)
            return &*run.attributes.shadow;
    return nullptr;
}

const QList<QGlyphRun> &TextLayout::glyphRuns() const
{
    if (!m_glyphRuns && m_lines.paragraph)
        m_glyphRuns = m_lines.paragraph->glyphRuns();
    if (!m_glyphRuns) {
        QList<QGlyphRun> runs;
        for (QTextBlock block = m_lines.document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            // A block's layout reads its text from the document: the range is given.
            for (QGlyphRun run : layout->glyphRuns(0, block.length())) {
                // Runs are placed within their block; the document places the block.
                QList<QPointF> positions = run.positions();
                for (QPointF &position : positions)
                    position += layout->position();
                run.setPositions(positions);
                runs.append(run);
            }
        }
        m_glyphRuns = std::move(runs);
    }
    return *m_glyphRuns;
}

// The shadow is the text's own glyphs in the shadow's colour, drawn beneath
// the text: nothing is rendered ahead or kept but the glyph runs. A blur is
// drawn as two faint copies spread across its radius, which together reach
// the shadow's colour where they overlap and soften its edges.
TextLayout::ShadowCopies TextLayout::shadowCopies(const TextShadow &shadow)
{
    const qreal spread = shadow.blurRadius / 2 * M_SQRT1_2;
    if (spread <= 0)
        return { { QPointF() }, shadow.color };
    ShadowCopies copies { { { spread, -spread }, { -spread, spread } }, shadow.color };
    copies.color.setAlphaF(
        1 - std::pow(1 - shadow.color.alphaF(), 1.0 / qreal(copies.taps.size())));
    return copies;
}

void TextLayout::drawShadow(QPainter &painter, const TextShadow &shadow) const
{
    const QList<QGlyphRun> &runs = glyphRuns();
    if (runs.isEmpty() || shadow.color.alpha() == 0)
        return;
    const ShadowCopies copies = shadowCopies(shadow);
    // A blur's copies of a glyph are blended from one kept stamp.
    if (copies.taps.size() > 1 && ShadowStamps::canStamp(painter)) {
        ShadowStamps::draw(painter, runs, shadow.offset, copies.taps, copies.color);
        return;
    }
    painter.save();
    painter.setPen(copies.color);
    for (const QPointF &tap : copies.taps)
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(shadow.offset + tap, run);
    painter.restore();
}

// A blurred line of runs in a font and a colour alone, drawn whole onto a
// raster picture: most glyphs are blended together with their shadow from one
// stamp, instead of a pass of shadows and then one of glyphs.
bool TextLayout::drawStampedWithShadow(QPainter &painter, const TextShadow &shadow) const
{
    if (!m_lines.paragraph || m_lineCount < totalLines() || shadow.color.alpha() == 0
        || !ShadowStamps::canStamp(painter))
        return false;
    const ShadowCopies copies = shadowCopies(shadow);
    if (copies.taps.size() < 2)
        return false;
    std::vector<ShadowStamps::ColoredGlyphs> runs;
    for (const auto &run : m_shown.runs()) {
        if (!isPlain(run.attributes, std::nullopt))
            return false;
        const QColor color = run.attributes.foregroundColor.value_or(m_style.color);
        for (QGlyphRun &glyphs : m_lines.paragraph->glyphRuns(run.start, run.length))
            runs.push_back({ std::move(glyphs), color });
    }
    return ShadowStamps::drawWithGlyphs(painter, runs, shadow.offset, copies.taps, copies.color);
}

int TextLayout::characterIndexAt(const QPointF &point) const
{
    shapeOnThisThread();
    if (m_lines.document)
        return m_lines.document->documentLayout()->hitTest(point, Qt::ExactHit);
    // As a document's exact hit: the character under the point on a line's text.
    int index = -1;
    forEachLine([&](const QTextLayout *, const QTextLine &line) {
        const QRectF rect = line.naturalTextRect();
        if (point.y() < rect.top() || point.y() >= rect.bottom())
            return true;
        if (rect.left() <= point.x() && point.x() <= rect.right())
            index = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        return false;
    });
    return index;
}

} // namespace ui
