// Pictures of the level and sex badges.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace resgen
{
namespace
{

// Paints the small badges listed in kBadges, using filled outlines with a thin darker edge. The
// crown and the diamond ignore the rectangle passed to them and use fixed coordinates on a 14
// point square, so their declared size can't change alone. The star goes through starPath, which
// places ten corners around the centre of r, alternating between the outer radius and 0.45 of it,
// and takes its size from the width only.
QPainterPath starPath(const QRectF &r)
{
    QPainterPath path;
    const QPointF c = r.center();
    const qreal outer = r.width() / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and moves on by 36 degrees. As y grows downwards, the corners run
        // clockwise, and i = 5 is the inner corner at the very bottom.
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal radius = i % 2 ? inner : outer;
        const QPointF p(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

const PictureSet kBadges {
    { "common_sex_background_blue", { 30, 14 },
        [](QPainter &p, const QRectF &r) { roundedFill(p, r, 2, QColor("#5AAEFF")); } },
    // A gold crown: three points over a band.
    { "icon_level_crown", { 14, 14 },
        [](QPainter &p, const QRectF &) {
            QLinearGradient g(0, 2, 0, 12);
            g.setColorAt(0, QColor("#FFE27A"));
            g.setColorAt(1, QColor("#F0A30A"));
            QPainterPath crown;
            crown.moveTo(1.5, 4);
            crown.lineTo(4.5, 7);
            crown.lineTo(7, 2);
            crown.lineTo(9.5, 7);
            crown.lineTo(12.5, 4);
            crown.lineTo(11.5, 10);
            crown.lineTo(2.5, 10);
            crown.closeSubpath();
            p.setPen(QPen(QColor("#C77800"), 0.6));
            p.setBrush(g);
            p.drawPath(crown);
            // The band reuses the crown's pen and gradient, so it takes the darkest gold. The two
            // outlines, each 0.3 wide on its outer side, just overlap between y 10.2 and 10.3.
            p.drawRect(QRectF(2.5, 10.5, 9, 1.8));
        } },
    // A blue cut diamond.
    { "icon_level_diamond", { 14, 14 },
        [](QPainter &p, const QRectF &) {
            QPainterPath gem;
            gem.moveTo(4, 2.5);
            gem.lineTo(10, 2.5);
            gem.lineTo(13, 5.5);
            gem.lineTo(7, 12.5);
            gem.lineTo(1, 5.5);
            gem.closeSubpath();
            QLinearGradient g(0, 2, 0, 12);
            g.setColorAt(0, QColor("#A8E6FF"));
            g.setColorAt(1, QColor("#2E86DE"));
            p.setPen(QPen(QColor("#1F5FA8"), 0.6));
            p.setBrush(g);
            p.drawPath(gem);
            p.setPen(QPen(QColor(255, 255, 255, 170), 0.6));
            p.drawLine(QPointF(1, 5.5), QPointF(13, 5.5));
            p.drawLine(QPointF(5, 5.5), QPointF(7, 12.5));
            p.drawLine(QPointF(9, 5.5), QPointF(7, 12.5));
        } },
    // A yellow five-pointed star.
    { "icon_level_star", { 14, 14 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(QColor("#D98E04"), 0.6));
            p.setBrush(QColor("#FFD23F"));
            // The insets leave a 12.4 point square centred at (7, 7.2). The top tip lands at y 1
            // and the lower tips near 12.2, since a star reaches less far down than up.
            p.drawPath(starPath(r.adjusted(0.8, 1, -0.8, -0.6)));
        } },
};

} // namespace
} // namespace resgen
