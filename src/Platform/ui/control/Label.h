#pragma once

#include "TextLayout.h"
#include "View.h"

#include <optional>
#include <utility>

namespace ui
{

// Shows text: plain (font, colour, alignment) or attributed (runs with their
// own fonts, colours, pictures), on a number of lines with a line-break
// mode, optionally shrunk to fit its width. Text is centred vertically.
// sizeThatFits() measures with the same layout that draw() paints.
class Label : public View
{
public:
    explicit Label(const QRectF &frame = {});

    QString text() const { return m_text.string(); }
    void setText(const QString &text);
    const AttributedString &attributedText() const { return m_text; }
    void setAttributedText(const AttributedString &text);
    QFont font() const { return m_style.font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_style.color; }
    void setTextColor(const QColor &color);
    Qt::Alignment textAlignment() const { return m_style.alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_style.numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_style.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    qreal minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(qreal factor);
    // A hard shadow under the text (no blur); invalid colour: none.
    void setShadow(const QColor &color, const QPointF &offset);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QSizeF sizeThatFits(const QSizeF &size) const override;
    // Where the text goes inside bounds.
    virtual QRectF textRectForBounds(const QRectF &bounds, int numberOfLines) const;
    // The layout draw() uses for the current bounds.
    const TextLayout &currentLayout() const;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    // Paints the text in rect; subclasses draw extra passes around it.
    virtual void drawTextInRect(QPainter &painter, const QRectF &rect);
    void drawLayout(QPainter &painter, const QRectF &rect, const TextLayout::DrawOptions &options);

private:
    AttributedString styledText() const;
    TextLayout makeLayout(qreal width, int lines, qreal fontScale) const;
    TextLayout fittedLayout(const QSizeF &size) const;
    void changed();

    AttributedString m_text;
    TextStyle m_style;
    bool m_plain = true; // text set as plain: runs follow the label's font/colour
    bool m_adjustsFontSize = false;
    qreal m_minimumScale = 0;
    QColor m_shadowColor;
    QPointF m_shadowOffset { 0, -1 };
    bool m_enabled = true;
    mutable std::optional<TextLayout> m_layout;
    mutable QSizeF m_layoutSize;
    // The last size measured, by the width it was measured in: a button or
    // a row asks its label several times a layout, and a reused cell again
    // for the same text.
    mutable std::optional<std::pair<qreal, QSizeF>> m_measured;
};

} // namespace ui
