// The stand-in service's vehicle pictures (data/images): each vehicle of the
// shop and the garages drawn as its own kind, so a motorbike or a bicycle is
// not shown as a car. Side views on a 120 x 75 point canvas (the vehicle
// announcement's box), wheels on one ground line.
#include "Picture.h"

#include <QPainterPath>

#include <cmath>

namespace resgen
{
namespace
{

const QSizeF kVehiclePt(120, 75);
constexpr qreal kGroundY = 53;

void wheel(QPainter &p, const QPointF &centre, qreal radius, bool spoked)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(200, 200, 210));
    p.drawEllipse(centre, radius * (spoked ? 0.78 : 0.45), radius * (spoked ? 0.78 : 0.45));
    if (!spoked)
        return;
    p.setPen(QPen(QColor(120, 120, 130), 0.8));
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * 3.14159265 / 3;
        p.drawLine(centre, centre + QPointF(std::cos(a), std::sin(a)) * radius * 0.78);
    }
}

void sportsCar(QPainter &p, const QRectF &, const QColor &body)
{
    QPainterPath shape;
    shape.moveTo(6, 52);
    shape.cubicTo(5, 42, 13, 38, 30, 36);
    shape.cubicTo(40, 23, 55, 20, 73, 22);
    shape.cubicTo(86, 24, 94, 32, 102, 36);
    shape.cubicTo(113, 38, 116, 44, 115, 52);
    shape.closeSubpath();
    QLinearGradient paint(0, 20, 0, 55);
    paint.setColorAt(0, body.lighter(135));
    paint.setColorAt(1, body.darker(125));
    p.fillPath(shape, paint);
    QPainterPath glass;
    glass.moveTo(38, 36);
    glass.cubicTo(46, 27, 56, 25, 70, 26);
    glass.lineTo(88, 36);
    glass.closeSubpath();
    p.fillPath(glass, QColor(190, 225, 255, 230));
    wheel(p, QPointF(31, kGroundY), 11, false);
    wheel(p, QPointF(92, kGroundY), 11, false);
    p.setBrush(QColor("#FFE27A"));
    p.drawEllipse(QRectF(107, 41, 6, 4));
}

// A motorbike: two large wheels, the tank and seat between them, the fork
// and handlebar at the front.
void motorbike(QPainter &p, const QRectF &, const QColor &body)
{
    wheel(p, QPointF(28, kGroundY), 13, true);
    wheel(p, QPointF(92, kGroundY), 13, true);
    p.setPen(QPen(QColor(70, 70, 78), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, kGroundY), QPointF(50, 38)); // swing arm
    p.drawLine(QPointF(92, kGroundY), QPointF(82, 22)); // fork
    p.drawLine(QPointF(78, 20), QPointF(88, 18)); // handlebar
    p.setPen(Qt::NoPen);
    QPainterPath frame;
    frame.moveTo(44, 40);
    frame.cubicTo(50, 30, 64, 26, 80, 28);
    frame.lineTo(84, 38);
    frame.cubicTo(70, 44, 56, 46, 44, 40);
    QLinearGradient paint(0, 26, 0, 46);
    paint.setColorAt(0, body.lighter(130));
    paint.setColorAt(1, body.darker(120));
    p.fillPath(frame, paint);
    QPainterPath seat;
    seat.moveTo(30, 34);
    seat.cubicTo(36, 29, 48, 28, 56, 31);
    seat.lineTo(54, 35);
    seat.cubicTo(46, 34, 38, 35, 30, 38);
    seat.closeSubpath();
    p.fillPath(seat, QColor(40, 40, 44));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(50, 40, 20, 9), 3, 3); // engine
    p.setBrush(QColor("#FFE27A"));
    p.drawEllipse(QRectF(86, 21, 6, 5));
}

// A bicycle: thin wheels, a diamond frame, saddle and handlebar.
void bicycle(QPainter &p, const QRectF &, const QColor &body)
{
    const QPointF back(30, kGroundY - 2);
    const QPointF front(90, kGroundY - 2);
    for (const QPointF &c : { back, front }) {
        p.setPen(QPen(QColor(30, 30, 34), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 16, 16);
        p.setPen(QPen(QColor(150, 150, 160), 0.7));
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * 3.14159265 / 4;
            p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * 15);
        }
    }
    const QPointF pedal(56, kGroundY - 4);
    const QPointF seatTop(50, 26);
    const QPointF headTop(84, 24);
    p.setPen(QPen(body, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QList<QPointF> { back, pedal, seatTop, back });
    p.drawPolyline(QList<QPointF> { pedal, QPointF(82, 30), seatTop });
    p.drawLine(QPointF(82, 30), front);
    p.drawLine(QPointF(82, 30), headTop);
    p.setPen(QPen(QColor(40, 40, 44), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(44, 23), QPointF(56, 23)); // saddle
    p.drawLine(headTop, QPointF(92, 22)); // handlebar
}

using Draw = void (*)(QPainter &, const QRectF &, const QColor &);

struct Vehicle {
    const char *key;
    Draw draw;
    const char *colour;
};

// The shop's (config/motoring.json) and the garages' (zone.json) vehicles.
const Vehicle kVehicles[] = {
    { "vehicle/1", bicycle, "#26A69A" }, // 自行车
    { "vehicle/2", sportsCar, "#E53935" }, // 跑车
    { "motoring/3", sportsCar, "#AB47BC" }, // 小跑车
    { "motoring/5", motorbike, "#F57C00" }, // 摩托
};

std::vector<ServicePicture> vehicles()
{
    std::vector<ServicePicture> pictures;
    for (const Vehicle &v : kVehicles) {
        pictures.push_back({ QString::fromLatin1(v.key), kVehiclePt,
            [v](QPainter &p, const QRectF &r) { v.draw(p, r, QColor(QLatin1String(v.colour))); } });
    }
    return pictures;
}

const ServicePictureSet kVehicleSet(vehicles());

} // namespace
} // namespace resgen
