#pragma once

#include "Label.h"

// A label over a filled circle (level badges): the circle is centred, with
// a radius capped by the label's shorter side.
class LQRoundRectLabel : public ui::Label
{
public:
    using ui::Label::Label;

    // A kept picture of the badge is drawn again only when told, so the
    // circle is set through here.
    void setCorner(QColor cornerBGColor, qreal cornerRadius);

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    qreal cornerRadius = 0;
    QColor cornerBGColor; // invalid: no circle
};
