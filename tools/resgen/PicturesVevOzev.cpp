// Pictures of the rooms home: the live mark's two frames, the broadcast
// bar's icon, the band under a room card and the banner's placeholder.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace resgen
{
namespace
{

// A red tag with a dot and "直播"; the off frame dims the dot.
void liveTag(QPainter &p, const QRectF &r, bool on)
{
    const QRectF tag = r.adjusted(2, 8, -2, -8);
    roundedFill(p, tag, tag.height() / 2, QColor(on ? "#FF3B5C" : "#E0304F"));
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(tag.left() + 7, tag.center().y()), 2.6, 2.6);
    glyph(p, tag.adjusted(10, 0, -2, 0), QStringLiteral("直播"), Qt::white, 9);
}

const PictureSet kVevOzev {
    { "VevOzev_icon_live_on", { 45, 34 },
        [](QPainter &p, const QRectF &r) { liveTag(p, r, true); } },
    { "VevOzev_icon_live_off", { 45, 34 },
        [](QPainter &p, const QRectF &r) { liveTag(p, r, false); } },
    // A white horn: the broadcast bar's icon.
    { "VevOzev_broadcast_icon", { 16, 16 },
        [](QPainter &p, const QRectF &) {
            QPainterPath horn;
            horn.moveTo(2, 6);
            horn.lineTo(5, 6);
            horn.lineTo(11, 2);
            horn.lineTo(11, 14);
            horn.lineTo(5, 10);
            horn.lineTo(2, 10);
            horn.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(horn);
            p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(9, 4.5, 5, 7), -60 * 16, 120 * 16);
        } },
    // A soft shadow falling from the picture above onto the list's grey.
    { "shadowLine", { 20, 5 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(0, 0, 0, r.height());
            g.setColorAt(0, QColor(0, 0, 0, 60));
            g.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(r, g);
        } },
    // A warm gradient with a play mark, shown until a banner picture comes.
    { "VevOzev_banner_holder", { 375, 125 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor("#FFD36E"));
            g.setColorAt(1, QColor("#F9A23A"));
            p.fillRect(r, g);
            const QPointF c = r.center();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 170));
            p.drawEllipse(c, 26, 26);
            QPainterPath play;
            play.moveTo(c + QPointF(-8, -12));
            play.lineTo(c + QPointF(13, 0));
            play.lineTo(c + QPointF(-8, 12));
            play.closeSubpath();
            p.setBrush(QColor("#F9A23A"));
            p.drawPath(play);
        } },
};

} // namespace
} // namespace resgen
