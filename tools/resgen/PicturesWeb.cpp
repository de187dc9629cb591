// The web page screen's share button: a white tray with an arrow leaving it,
// for the dark navigation bar.
#include "Picture.h"

namespace resgen
{
namespace
{

void shareIcon(QPainter &p, const QRectF &r)
{
    const QPen pen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    // The tray, open at the top.
    p.drawPolyline(QPolygonF({ c + QPointF(-4.5, -2), c + QPointF(-8, -2), c + QPointF(-8, 10),
        c + QPointF(8, 10), c + QPointF(8, -2), c + QPointF(4.5, -2) }));
    // The arrow going up and out.
    p.drawLine(c + QPointF(0, 4), c + QPointF(0, -11));
    p.drawPolyline(QPolygonF({ c + QPointF(-4, -7), c + QPointF(0, -11), c + QPointF(4, -7) }));
}

const PictureSet pictures {
    { "icon_share", { 50, 30 }, shareIcon },
};

} // namespace
} // namespace resgen
