#pragma once

#include "AttributedString.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPen>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextDocument;
class QTextLayout;

namespace ui
{

enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clipping,
    TruncateHead,
    TruncateTail,
    TruncateMiddle
};

// What a label gives the runs that do not set their own.
struct TextStyle {
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    int numberOfLines = 1; // 0: as many as needed
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    qreal fontScale = 1.0; // shrink-to-fit factor
};

// Text laid out once for one width; measuring and drawing read the same
// lines, so what is measured is what is drawn.
class TextLayout
{
public:
    static constexpr qreal kUnlimited = std::numeric_limits<qreal>::infinity();

    TextLayout(const AttributedString &text, const TextStyle &style, qreal width = kUnlimited);
    ~TextLayout();
    TextLayout(TextLayout &&) noexcept;
    TextLayout &operator=(TextLayout &&) noexcept;

    // The used size, rounded up to whole points.
    QSizeF size() const;
    QSizeF exactSize() const { return m_size; }
    qreal width() const { return m_width; }
    int lineCount() const { return m_lineCount; }
    // More lines than shown, or shortened with an ellipsis.
    bool isTruncated() const { return m_truncated; }
    const AttributedString &shownText() const { return m_shown; }
    // The same text limited to lines (keeps this layout's width and style).
    TextLayout limitedTo(int lines) const;

    struct DrawOptions {
        std::optional<QPen> strokeOnly; // draw only the outlines, with this pen
    };
    void draw(QPainter &painter, const QPointF &topLeft, const DrawOptions &options = {}) const;
    // The character under a point (relative to the layout's top left), or -1.
    int characterIndexAt(const QPointF &point) const;

private:
    // The laid out lines. One paragraph of plain runs is laid out by a bare
    // QTextLayout, at a third of a document's cost and with no QObject;
    // pictures, several paragraphs or line heights take a document.
    struct Lines {
        std::unique_ptr<QTextDocument> document;
        std::unique_ptr<QTextLayout> paragraph;
    };

    Lines build(const AttributedString &text, const std::optional<QPen> &strokeOnly) const;
    std::unique_ptr<QTextDocument> buildDocument(
        const AttributedString &text, const std::optional<QPen> &strokeOnly) const;
    std::unique_ptr<QTextLayout> buildParagraph(
        const AttributedString &text, const std::optional<QPen> &strokeOnly) const;
    void layOut(QTextLayout &paragraph) const;
    static void drawLines(QPainter &painter, const Lines &lines, const QColor &color);
    template <class F> void forEachLine(F &&f) const;
    void measure();
    int totalLines() const;
    void truncate();
    AttributedString ellipsized(int keep) const;
    void drawShadow(QPainter &painter, const TextShadow &shadow) const;
    bool drawStampedWithShadow(QPainter &painter, const TextShadow &shadow) const;
    // A shadow's copies: where each falls from the shadow's offset, and their colour.
    struct ShadowCopies {
        std::vector<QPointF> taps;
        QColor color;
    };
    static ShadowCopies shadowCopies(const TextShadow &shadow);
    const TextShadow *firstShadow() const;
    const QList<QGlyphRun> &glyphRuns() const;

    AttributedString m_text;
    AttributedString m_shown;
    TextStyle m_style;
    qreal m_width = kUnlimited;
    Lines m_lines;
    // The thread whose fonts shaped the lines. Font engines belong to the
    // thread that made them: another thread lays the text out again with its
    // own before it draws or hit-tests (once; the size stays as measured).
    mutable QThread *m_shapedOn = nullptr;
    void shapeOnThisThread() const;
    QSizeF m_size;
    int m_lineCount = 0;
    bool m_truncated = false;
    // The shown text's glyphs, which the shadow is drawn from; made on the
    // thread that draws, with its fonts, and made again when that changes.
    mutable std::optional<QList<QGlyphRun>> m_glyphRuns;
};

} // namespace ui
