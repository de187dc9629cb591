// Pictures of the chat's photo panel, album picker and preview.
#include "Picture.h"

namespace resgen
{
namespace
{

const QColor kMarkYellow("#F9C20A");
const QColor kToolGrey("#555555");

const PictureSet panels {
    // A marked photo: a yellow disc with a white tick.
    { "icon_send_target_select", { 24, 24 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kMarkYellow);
            p.drawEllipse(r);
            QPen tick(Qt::white, 2.4);
            tick.setCapStyle(Qt::RoundCap);
            tick.setJoinStyle(Qt::RoundJoin);
            p.setPen(tick);
            p.drawPolyline(
                QPolygonF({ QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8) }));
        } },
    // The album button: two stacked photo frames with a hill and a sun.
    { "chat_photo_album", { 22, 22 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kToolGrey, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(5, 2, 15, 13), 2, 2);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(2, 6, 15, 13), 2, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(kToolGrey);
            p.drawPolygon(QPolygonF({ QPointF(3.5, 17.5), QPointF(8, 12), QPointF(11, 15),
                QPointF(13, 13), QPointF(15.5, 17.5) }));
            p.drawEllipse(QRectF(11.5, 8, 3, 3));
        } },
    // The camera button: a camera body with its lens.
    { "chat_photo_camera", { 22, 22 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kToolGrey, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(2, 6, 18, 13), 2.5, 2.5);
            p.drawLine(QPointF(7.5, 6), QPointF(9, 3.5));
            p.drawLine(QPointF(9, 3.5), QPointF(13, 3.5));
            p.drawLine(QPointF(13, 3.5), QPointF(14.5, 6));
            p.drawEllipse(QRectF(7, 8.5, 8, 8));
        } },
};

} // namespace
} // namespace resgen
