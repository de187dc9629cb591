/*
 * Paints a clipped circle behind a label's text, using the colour and radius stored by setCorner.
 */
#include "LQRoundRectLabel.h"

#include <QPainter>

void LQRoundRectLabel::setCorner(QColor color, qreal radius)
{
    cornerBGColor = color;
    cornerRadius = radius;
    setNeedsDisplay();
}

void LQRoundRectLabel::draw(QPainter &painter, const QRectF &rect)
{
    if (cornerBGColor.isValid()) {
        const qreal r = std::min(cornerRadius, std::min(rect.width(), rect.height()));
        painter.save();
        // A 30 by 16 label with cornerRadius 20 gets r = 16, a circle 32 across, so the clip trims
        // it.
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(cornerBGColor);
        painter.drawEllipse(rect.center(), r, r);
        painter.restore();
    }
    ui::Label::draw(painter, rect);
}
