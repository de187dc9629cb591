#pragma once

#include "Label.h"

// A label that can draw its text with an outline: a stroke pass in the
// outline colour, then the fill pass without the shadow.
class LQLabel : public ui::Label
{
public:
    using ui::Label::Label;

    void setTextBorderWithColor(const QColor &color, qreal borderWidth);
    bool isTextBorder = false;
    qreal textBorderWidth = 0;
    QColor textBorderColor;

protected:
    void drawTextInRect(QPainter &painter, const QRectF &rect) override;
};
