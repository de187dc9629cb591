#pragma once

#include "AttributedString.h"
#include "TextRange.h"

#include <QFont>
#include <QList>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace ui
{

// Laid-out text of an input: one line (no wrapping) or lines wrapped at a
// width, aligned within a box width. Answers the caret rectangle of a
// position, the position under a point and the rectangles of a range, and
// draws the text with its runs' fonts and colours, its pictures and an
// underlined composition. Positions are UTF-16 units of the text given.
class TextFrame
{
public:
    struct Style {
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        qreal boxWidth = 0;
        bool wraps = false;
    };

    void layout(const AttributedString &text, const Style &style, TextRange underlined = {});

    // The size the text takes (at least one line high, whole points).
    QSizeF size() const { return m_size; }
    qreal lineHeight() const;
    int lineCount() const;
    QRectF caretRect(int position, qreal caretWidth = 2) const;
    int positionAt(const QPointF &point) const;
    // The position one line up or down at the same x (-1: there is none).
    int positionAbove(int position) const;
    int positionBelow(int position) const;
    QList<QRectF> rangeRects(TextRange range) const;

    void draw(QPainter &painter, const QPointF &origin, const QColor &color) const;

private:
    struct Picture {
        int position = 0;
        std::shared_ptr<const TextAttachment> attachment;
    };

    QList<QTextLayout::FormatRange> formatsOf(const AttributedString &text, QString &shown);
    int lineIndexOf(int position) const;

    std::unique_ptr<QTextLayout> m_layout;
    std::vector<Picture> m_pictures;
    Style m_style;
    QSizeF m_size;
    qreal m_offsetX = 0;
};

} // namespace ui
