/*
 * Draws a back arrow or a title as a bar button and calls its action when a press ends inside it.
 * The factories return shared pointers, and touchesEnded needs that shared ownership to hold the
 * button during the action. The touch methods and setEnabled only change flags and ask for a
 * redraw; draw then picks the colour from those flags.
 */
#include "LQNavigationBarButton.h"

#include "Touch.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal kArrowStroke = 2.5;
constexpr qreal kArrowWidth = 10;
constexpr qreal kArrowHeight = 18;
constexpr qreal kDisabledAlpha = 0.4;
constexpr qreal kPressedAlpha = 0.5;
} // namespace

std::shared_ptr<LQNavigationBarButton> LQNavigationBarButton::backArrow(const QRectF &frame,
                                                                        qreal imageLeftInset)
{
    auto button = std::make_shared<LQNavigationBarButton>(Kind::BackArrow, frame);
    button->m_imageLeftInset = imageLeftInset;
    return button;
}

std::shared_ptr<LQNavigationBarButton> LQNavigationBarButton::text(const QString &title, const QFont &font,
                                                                   const QColor &color)
{
    auto button = std::make_shared<LQNavigationBarButton>(Kind::Text);
    button->m_font = font;
    button->m_color = color;
    // Comes after the font, because setTitle measures the text with it.
    button->setTitle(title);
    return button;
}

LQNavigationBarButton::LQNavigationBarButton(Kind kind, const QRectF &frame)
    : View(frame)
    , m_kind(kind)
{
}

void LQNavigationBarButton::setTitle(const QString &title)
{
    m_title = title;
    if (m_kind == Kind::Text) {
        // Resizing would shift the title, so the centre is put back; without a superview there is
        // no position to keep.
        const QPointF centre = center();
        sizeToFit();
        if (superview())
            setCenter(centre);
    }
    setNeedsDisplay();
}

void LQNavigationBarButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsDisplay();
}

QSizeF LQNavigationBarButton::sizeThatFits(const QSizeF &) const
{
    if (m_kind == Kind::BackArrow)
        return bounds().size();
    const QFontMetricsF metrics(m_font);
    // Rounded up so that a fraction is not cut off: a width of 41.2 becomes 42.
    return QSizeF(std::ceil(metrics.horizontalAdvance(m_title)), std::ceil(metrics.height()));
}

bool LQNavigationBarButton::pointInside(const QPointF &point, const ui::Event *) const
{
    const QRectF area = bounds();
    // A side below kMinimumTouchSide grows by half the shortfall at each end; a longer side gets 0
    // and does not shrink. Only the touch area grows, not the drawing.
    const qreal growX = std::max<qreal>(0, (kMinimumTouchSide - area.width()) / 2);
    const qreal growY = std::max<qreal>(0, (kMinimumTouchSide - area.height()) / 2);
    return area.adjusted(-growX, -growY, growX, growY).contains(point);
}

void LQNavigationBarButton::touchesBegan(const ui::TouchSet &, const ui::Event &)
{
    m_pressed = m_enabled;
    setNeedsDisplay();
}

void LQNavigationBarButton::touchesEnded(const ui::TouchSet &touches, const ui::Event &event)
{
    const bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this), &event);
    // The press must have begun while enabled and must end inside with the button still enabled.
    const bool fire = m_pressed && inside && m_enabled;
    m_pressed = false;
    setNeedsDisplay();
    if (fire && m_action) {
        // The action may release the button or replace m_action; the two copies keep both alive
        // until the call returns.
        auto keepAlive = shared_from_this();
        auto action = m_action;
        action(*this);
    }
}

void LQNavigationBarButton::touchesCancelled(const ui::TouchSet &, const ui::Event &)
{
    m_pressed = false;
    setNeedsDisplay();
}

void LQNavigationBarButton::draw(QPainter &painter, const QRectF &)
{
    QColor color = m_color;
    // Disabled wins over pressed, and either value replaces the colour's own alpha.
    if (!m_enabled)
        color.setAlphaF(kDisabledAlpha);
    else if (m_pressed)
        color.setAlphaF(kPressedAlpha);
    const QRectF area = bounds();
    if (m_kind == Kind::Text) {
        painter.setFont(m_font);
        painter.setPen(color);
        painter.drawText(area, Qt::AlignCenter, m_title);
        return;
    }
    // The arrow image is centred in the button, then moved by the image inset.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, kArrowStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An inset on one side moves the middle by half of it: 10 shifts the arrow 5 to the right.
    const QPointF centre = area.center() + QPointF(m_imageLeftInset / 2, 0);
    // The points lie at (5, -9), (-5, 0) and (5, 9) from the centre, so the tip points left.
    painter.drawPolyline(QPolygonF({centre + QPointF(kArrowWidth / 2, -kArrowHeight / 2),
                                    centre + QPointF(-kArrowWidth / 2, 0),
                                    centre + QPointF(kArrowWidth / 2, kArrowHeight / 2)}));
}
