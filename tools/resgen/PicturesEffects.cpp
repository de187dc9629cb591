// Pictures of the room effects: the likes heart, the bullet's capsule, the
// vehicle announcement's strip, the two sparkle frames over the car and the
// garage's mark of the current vehicle.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace resgen
{
namespace
{

QPainterPath likesHeart(const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath heart;
    heart.moveTo(r.left() + w / 2, r.top() + h * 0.92);
    heart.cubicTo(r.left() - w * 0.02, r.top() + h * 0.55, r.left() + w * 0.08, r.top() - h * 0.02,
        r.left() + w / 2, r.top() + h * 0.26);
    heart.cubicTo(r.left() + w * 0.92, r.top() - h * 0.02, r.left() + w * 1.02, r.top() + h * 0.55,
        r.left() + w / 2, r.top() + h * 0.92);
    return heart;
}

// A four-pointed sparkle centred on c.
void sparkle(QPainter &p, const QPointF &c, qreal radius, const QColor &color)
{
    QPainterPath star;
    const qreal waist = radius * 0.22;
    star.moveTo(c.x(), c.y() - radius);
    star.quadTo(c.x() + waist, c.y() - waist, c.x() + radius, c.y());
    star.quadTo(c.x() + waist, c.y() + waist, c.x(), c.y() + radius);
    star.quadTo(c.x() - waist, c.y() + waist, c.x() - radius, c.y());
    star.quadTo(c.x() - waist, c.y() - waist, c.x(), c.y() - radius);
    QRadialGradient glow(c, radius);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(0.5, color);
    glow.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    p.fillPath(star, glow);
}

// Sparkles over the 120 x 75 car box; the two frames light alternate spots.
void sparkles(QPainter &p, int frame)
{
    const QPointF spots[] = { { 14, 16 }, { 36, 8 }, { 62, 14 }, { 92, 10 }, { 108, 30 },
        { 20, 48 }, { 78, 40 }, { 50, 56 } };
    for (int i = 0; i < int(std::size(spots)); ++i) {
        const bool big = (i + frame) % 2 == 0;
        sparkle(p, spots[i], big ? 8 : 4, big ? QColor("#FFE066") : QColor("#FFF6C8"));
    }
}

const PictureSet kEffects {
    // The likes heart: a pink heart with a light rim and a shine.
    { "live_bubble", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            const QRectF box = r.adjusted(1.5, 2, -1.5, -1);
            const QPainterPath heart = likesHeart(box);
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0, QColor("#FF7EB3"));
            fill.setColorAt(1, QColor("#F0306F"));
            p.fillPath(heart, fill);
            p.setPen(QPen(QColor(255, 255, 255, 220), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(heart);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(
                QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.18, 6, 4));
        } },
    // The bullet's capsule: dark glass with a warm rim, stretched between 30-point caps.
    { "live_bullet_bg", { 80, 34 },
        [](QPainter &p, const QRectF &r) {
            const QRectF capsule = r.adjusted(1, 2, -1, -2);
            QLinearGradient fill(capsule.topLeft(), capsule.bottomLeft());
            fill.setColorAt(0, QColor(40, 20, 60, 170));
            fill.setColorAt(1, QColor(20, 10, 30, 150));
            roundedFill(p, capsule, capsule.height() / 2, fill);
            p.setPen(QPen(QColor(255, 190, 90, 200), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(
                capsule.adjusted(0.5, 0.5, -0.5, -0.5), capsule.height() / 2, capsule.height() / 2);
        } },
    // The announcement strip: a band that fades from purple to clear, stretched
    // between half-point caps to the text's width.
    { "live_motors_content_bg", { 20, 25 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, QColor(150, 60, 220, 200));
            fill.setColorAt(0.5, QColor(110, 40, 190, 220));
            fill.setColorAt(1, QColor(150, 60, 220, 200));
            p.fillRect(r, fill);
            p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(255, 220, 120, 220));
            p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), QColor(255, 220, 120, 220));
        } },
    { "live_motors_star_1", { 120, 75 }, [](QPainter &p, const QRectF &) { sparkles(p, 0); } },
    { "live_motors_star_2", { 120, 75 }, [](QPainter &p, const QRectF &) { sparkles(p, 1); } },
    // The garage's current vehicle: a tick in an orange disc.
    { "live_motors_selected", { 24, 24 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FF6600"));
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            QPainterPath tick;
            tick.moveTo(6.5, 12.5);
            tick.lineTo(10.5, 16.5);
            tick.lineTo(17.5, 8.5);
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } },
};

} // namespace
} // namespace resgen
