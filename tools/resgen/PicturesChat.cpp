// Pictures of the chat cells.
#include "Picture.h"

namespace resgen
{
namespace
{

const PictureSet chat {
    // A chat picture that could not be loaded: a grey card with a broken frame.
    { "bg_download_fail", { 150, 150 },
        [](QPainter &p, const QRectF &r) {
            p.fillRect(r, QColor("#E6E6E6"));
            p.setRenderHint(QPainter::Antialiasing);
            QPen pen(QColor("#B4B4B4"), 4);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const QRectF frame(40, 45, 70, 56);
            p.drawPolyline(QPolygonF(
                { QPointF(72, 45), frame.topLeft(), frame.bottomLeft(), QPointF(68, 101) }));
            p.drawPolyline(QPolygonF(
                { QPointF(80, 45), frame.topRight(), frame.bottomRight(), QPointF(76, 101) }));
            p.drawPolyline(
                QPolygonF({ QPointF(72, 45), QPointF(78, 62), QPointF(70, 78), QPointF(76, 101) }));
            glyph(p, QRectF(0, 108, 150, 24), QStringLiteral("加载失败"), QColor("#999999"), 12);
        } },
    // The room owner's badge beside a nickname.
    { "icon_owner", { 28.5, 13 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, 6.5, QColor("#FF9518"));
            glyph(p, r, QStringLiteral("房主"), Qt::white, 9);
        } },
};

} // namespace
} // namespace resgen
