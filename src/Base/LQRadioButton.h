#pragma once

#include "Button.h"

// A button over a filled circle sized to its title (level buttons of room
// cells): the circle is at least radius across.
class LQRadioButton : public ui::Button
{
public:
    explicit LQRadioButton(const QRectF &frame = {});

    qreal radius = 15;
    QColor bgColor;

    using ui::Button::setTitle;
    void setTitle(const QString &title, unsigned state, qreal miniSize);
    // A colour text that is not empty tints the circle at alpha 0.28.
    void setTitle(const QString &title, unsigned state, qreal miniSize, const QString &hexColor);

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
};
