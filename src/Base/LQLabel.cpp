/*
 * Draws outlined text in two passes when a border is set, and leaves plain text to ui::Label.
 */
#include "LQLabel.h"

#include <QPen>

void LQLabel::setTextBorderWithColor(const QColor &color, qreal borderWidth)
{
    isTextBorder = true;
    textBorderWidth = borderWidth;
    textBorderColor = color;
    setNeedsDisplay();
}

void LQLabel::drawTextInRect(QPainter &painter, const QRectF &rect)
{
    if (!isTextBorder) {
        ui::Label::drawTextInRect(painter, rect);
        return;
    }
    QPen outline(textBorderColor, textBorderWidth);
    outline.setJoinStyle(Qt::RoundJoin);
    drawLayout(painter, rect, { outline });
    // The fill comes second so that it lies over the stroke.
    drawLayout(painter, rect, {});
}
