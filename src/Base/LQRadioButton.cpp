/*
 * Keeps a filled circle behind a button's title. The title setters store its size and colour in
 * radius and bgColor, and draw paints the circle before the base button, so the title stays on
 * top.
 */
#include "LQRadioButton.h"

#include "Check.h"
#include "LQColor.h"
#include "Label.h"

#include <QPainter>

namespace
{
constexpr qreal kDefaultRadius = 15;
constexpr qreal kTintAlpha = 0.28;
} // namespace

LQRadioButton::LQRadioButton(const QRectF &frame)
    : ui::Button(frame)
    , radius(kDefaultRadius)
    , bgColor(LQColor::colorWithHex(QStringLiteral("#fdd061")))
{
}

void LQRadioButton::setTitle(const QString &title, unsigned state, qreal miniSize)
{
    ui::Button::setTitle(title, state);
    // A miniSize of zero or less keeps the radius set earlier.
    if (miniSize > 0)
        radius = miniSize;
    setNeedsDisplay();
}

void LQRadioButton::setTitle(
    const QString &title, unsigned state, qreal miniSize, const QString &hexColor)
{
    setTitle(title, state, miniSize);
    if (!Check::isNull(hexColor))
        bgColor = LQColor::colorWithHex(hexColor, kTintAlpha);
}

void LQRadioButton::draw(QPainter &painter, const QRectF &rect)
{
    const QRectF title = titleLabel()->frame().translated(-bounds().topLeft());
    const qreal longer = std::max(title.width(), title.height());
    // radius acts as the smallest diameter here: with radius 15, a title 12 long gets a circle 15
    // across, and one 20 long gets 22.
    const qreal diameter = longer > radius ? longer + 2 : radius;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bgColor);
    painter.drawEllipse(title.center(), diameter / 2, diameter / 2);
    painter.restore();
    ui::Button::draw(painter, rect);
}
