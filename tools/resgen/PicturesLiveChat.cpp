// Pictures of the live room's chat: the new-user mark, the camera menu, the
// chat field's send button and bullet switch, the camera tools.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kBarrageOrange("#FF8A1F");
const QColor kMuted("#8A8F99");

// A pill switch: a track and a knob carrying "弹".
void bulletSwitch(QPainter &p, bool on)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(10, 9, 40, 22);
    roundedFill(p, track, 11, on ? kBarrageOrange : QColor(255, 255, 255, 70));
    const QRectF knob = on ? QRectF(29, 10, 20, 20) : QRectF(11, 10, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    glyph(p, knob, QStringLiteral("弹"), on ? kBarrageOrange : kMuted, 11);
}

// A paper plane on a rounded key.
void sendKey(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setRenderHint(QPainter::Antialiasing);
    roundedFill(p, r, 5, fill);
    QPainterPath plane;
    plane.moveTo(16, 15);
    plane.lineTo(35, 8);
    plane.lineTo(29, 23);
    plane.lineTo(25, 17);
    plane.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(plane);
}

const PictureSet liveChat {
    // The new-user mark behind a nickname: a green round "新".
    { "icon_newer", { 18, 18 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#2DC76D"));
            p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
            glyph(p, r, QStringLiteral("新"), Qt::white, 11);
        } },
    // One item of the camera menu: a dark translucent band.
    { "live_chat_sub_bg", { 80, 41 },
        [](QPainter &p, const QRectF &r) {
            p.fillRect(r, QColor(0, 0, 0, 150));
            p.fillRect(QRectF(8, r.height() - 0.5, r.width() - 16, 0.5), QColor(255, 255, 255, 60));
        } },
    // The menu's point towards the camera tool.
    { "live_chat_sub_triangle", { 15, 8 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 150));
            p.drawPolygon(
                QPolygonF({ r.topLeft(), r.topRight(), QPointF(r.center().x(), r.bottom()) }));
        } },
    // The round back of a small camera tool.
    { "live_chat_bg_btn_small", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawEllipse(r);
        } },
    { "live_chat_send_btn_enable", { 50, 30 },
        [](QPainter &p, const QRectF &r) { sendKey(p, r, kBarrageOrange); } },
    { "live_chat_send_btn_disable", { 50, 30 },
        [](QPainter &p, const QRectF &r) { sendKey(p, r, kMuted); } },
    { "live_chat_bullets_btn_enable", { 60, 40 },
        [](QPainter &p, const QRectF &) { bulletSwitch(p, true); } },
    { "live_chat_bullets_btn_disable", { 60, 40 },
        [](QPainter &p, const QRectF &) { bulletSwitch(p, false); } },
    // A lightning bolt.
    { "live_chat_flash_light", { 30, 30 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath bolt;
            bolt.moveTo(17, 5);
            bolt.lineTo(9, 17);
            bolt.lineTo(14.5, 17);
            bolt.lineTo(12.5, 25);
            bolt.lineTo(21, 12.5);
            bolt.lineTo(15.5, 12.5);
            bolt.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFD23F"));
            p.drawPath(bolt);
        } },
    // A camera body with two turning arrows.
    { "live_chat_change_camera", { 30, 30 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath body;
            body.addRoundedRect(QRectF(6, 10, 18, 12), 2.5, 2.5);
            p.drawPath(body);
            p.drawLine(QPointF(12, 10), QPointF(13.5, 7.5));
            p.drawLine(QPointF(13.5, 7.5), QPointF(16.5, 7.5));
            p.drawLine(QPointF(16.5, 7.5), QPointF(18, 10));
            p.drawArc(QRectF(11, 12.5, 8, 7), 30 * 16, 150 * 16);
            p.drawArc(QRectF(11, 12.5, 8, 7), 210 * 16, 150 * 16);
        } },
};

} // namespace
} // namespace resgen
