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

QFont scaled(const QFont &font, qreal factor)
{
    return factor == 1.0 ? font : Font::withPointSize(font, Font::pointSize(font) * factor);
}

QTextCharFormat charFormat(
    const TextAttributes &a, const TextStyle &style, const std::optional<QPen> &strokeOnly)
{
    QTextCharFormat f;
    const QFont font = scaled(a.font.value_or(style.font), style.fontScale);
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    f.setForeground(a.foregroundColor.value_or(style.color));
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

template <class F> void forEachLine(QTextDocument &doc, F &&f)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            if (!f(block, layout, layout->lineAt(i)))
                return;
    }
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

} // namespace

TextLayout::TextLayout(const AttributedString &text, const TextStyle &style, qreal width)
    : m_text(text)
    , m_shown(text)
    , m_style(style)
    , m_width(width > 0 ? width : kUnlimited)
{
    m_document = build(m_shown, std::nullopt);
    if (m_style.numberOfLines > 0 && truncates(m_style.lineBreakMode)
        && totalLines() > m_style.numberOfLines)
        truncate();
    measure();
    m_shapedOn = QThread::currentThread();
    handOverToMainThread(*m_document);
}

void TextLayout::shapeOnThisThread() const
{
    if (m_shapedOn == QThread::currentThread())
        return;
    m_document->markContentsDirty(0, m_document->characterCount());
    m_document->documentLayout()->documentSize();
    m_shapedOn = QThread::currentThread();
    m_glyphRuns.reset();
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout &&) noexcept = default;
TextLayout &TextLayout::operator=(TextLayout &&) noexcept = default;

std::unique_ptr<QTextDocument> TextLayout::build(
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

int TextLayout::totalLines() const
{
    int lines = 0;
    forEachLine(*m_document, [&](const QTextBlock &, const QTextLayout *, const QTextLine &) {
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
    forEachLine(
        *m_document, [&](const QTextBlock &, const QTextLayout *layout, const QTextLine &line) {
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
    std::unique_ptr<QTextDocument> best;
    AttributedString bestText;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        const AttributedString candidate = ellipsized(mid);
        auto doc = build(candidate, std::nullopt);
        std::swap(doc, m_document);
        const bool fits = totalLines() <= m_style.numberOfLines;
        std::swap(doc, m_document);
        if (fits) {
            low = mid;
            best = std::move(doc);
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
    m_document = std::move(best);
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
    if (const TextShadow *shadow = firstShadow())
        drawShadow(painter, *shadow);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = textPalette(m_style.color);
    if (options.strokeOnly) {
        const auto outlined = build(m_shown, options.strokeOnly);
        outlined->documentLayout()->draw(&painter, context);
    } else {
        m_document->documentLayout()->draw(&painter, context);
    }
    painter.restore();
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
    if (!m_glyphRuns) {
        QList<QGlyphRun> runs;
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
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
void TextLayout::drawShadow(QPainter &painter, const TextShadow &shadow) const
{
    const QList<QGlyphRun> &runs = glyphRuns();
    if (runs.isEmpty() || shadow.color.alpha() == 0)
        return;
    const qreal spread = shadow.blurRadius / 2 * M_SQRT1_2;
    std::vector<QPointF> taps { QPointF() };
    QColor color = shadow.color;
    if (spread > 0) {
        taps = { { spread, -spread }, { -spread, spread } };
        color.setAlphaF(1 - std::pow(1 - shadow.color.alphaF(), 1.0 / qreal(taps.size())));
    }
    // A blur's copies of a glyph are blended from one kept stamp.
    if (taps.size() > 1 && ShadowStamps::canStamp(painter)) {
        ShadowStamps::draw(painter, runs, shadow.offset, taps, color);
        return;
    }
    painter.save();
    painter.setPen(color);
    for (const QPointF &tap : taps)
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(shadow.offset + tap, run);
    painter.restore();
}

int TextLayout::characterIndexAt(const QPointF &point) const
{
    shapeOnThisThread();
    return m_document->documentLayout()->hitTest(point, Qt::ExactHit);
}

} // namespace ui
