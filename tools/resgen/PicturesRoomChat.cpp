// Pictures of the room text chat's input area: its tool buttons (plain and
// selected), the bar behind them and the text bar's state button.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kRoomToolDisc("#3C3D42");
const QColor kRoomToolPicked("#FFB400");
const QColor kRoomToolInk("#8A8B8D");

// A smiling face in the square r.
void roomFace(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(roundPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(r.x() + s * 0.37, r.y() + s * 0.4), s * 0.05, s * 0.05);
    p.drawEllipse(QPointF(r.x() + s * 0.63, r.y() + s * 0.4), s * 0.05, s * 0.05);
    p.setPen(roundPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(r.x() + s * 0.3, r.y() + s * 0.35, s * 0.4, s * 0.35), 200 * 16, 140 * 16);
}

void roomKeys(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(roundPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(s * 0.08, s * 0.22, -s * 0.08, -s * 0.22), s * 0.08, s * 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawEllipse(QPointF(r.x() + s * (0.28 + 0.15 * col), r.y() + s * (0.4 + 0.13 * row)),
                s * 0.035, s * 0.035);
    p.drawRoundedRect(QRectF(r.x() + s * 0.33, r.y() + s * 0.64, s * 0.34, s * 0.06), 1, 1);
}

// The keys drawn smaller, inside a disc.
void roomKeysOnDisc(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal inset = r.width() * 0.16;
    roomKeys(p, r.adjusted(inset, inset, -inset, -inset), c);
}

void roomPhoto(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(roundPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    const QRectF frame = r.adjusted(s * 0.2, s * 0.26, -s * 0.2, -s * 0.26);
    p.drawRoundedRect(frame, s * 0.05, s * 0.05);
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom() - s * 0.05);
    hills.lineTo(frame.left() + frame.width() * 0.38, frame.top() + frame.height() * 0.45);
    hills.lineTo(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.3);
    hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.6);
    hills.lineTo(frame.right(), frame.bottom() - s * 0.05);
    p.drawPath(hills);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(
        QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.28),
        s * 0.045, s * 0.045);
}

void roomShare(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(roundPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    const QPointF a(r.x() + s * 0.66, r.y() + s * 0.3), b(r.x() + s * 0.34, r.y() + s * 0.5),
        d(r.x() + s * 0.66, r.y() + s * 0.7);
    p.drawLine(a, b), p.drawLine(b, d);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (const QPointF &point : { a, b, d })
        p.drawEllipse(point, s * 0.09, s * 0.09);
}

void roomPacket(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#E8543E"));
    p.drawRoundedRect(r.adjusted(s * 0.27, s * 0.2, -s * 0.27, -s * 0.2), s * 0.06, s * 0.06);
    p.setBrush(c);
    p.drawEllipse(QPointF(r.center().x(), r.y() + s * 0.45), s * 0.08, s * 0.08);
}

void roomGift(QPainter &p, const QRectF &r, const QColor &c)
{
    const qreal s = r.width();
    p.setPen(roundPen(c, s * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(r.x() + s * 0.26, r.y() + s * 0.45, s * 0.48, s * 0.3));
    p.drawRect(QRectF(r.x() + s * 0.22, r.y() + s * 0.34, s * 0.56, s * 0.11));
    p.drawLine(
        QPointF(r.center().x(), r.y() + s * 0.34), QPointF(r.center().x(), r.y() + s * 0.75));
    p.drawArc(QRectF(r.x() + s * 0.34, r.y() + s * 0.2, s * 0.16, s * 0.16), 0, 270 * 16);
    p.drawArc(QRectF(r.x() + s * 0.5, r.y() + s * 0.2, s * 0.16, s * 0.16), -90 * 16, 270 * 16);
}

using RoomIcon = void (*)(QPainter &, const QRectF &, const QColor &);

// A tool button's picture: a dark disc, orange when selected or pressed.
Picture roomTool(const char *name, RoomIcon icon, bool picked)
{
    return { name, { 50, 50 }, [icon, picked](QPainter &p, const QRectF &r) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(picked ? kRoomToolPicked : kRoomToolDisc);
                p.drawEllipse(r.adjusted(1, 1, -1, -1));
                icon(p, r, Qt::white);
            } };
}

const PictureSet roomChat {
    roomTool("icon_room_text", roomKeysOnDisc, false),
    roomTool("icon_room_text_select", roomKeysOnDisc, true),
    roomTool("icon_room_emotion", roomFace, false),
    roomTool("icon_room_emotion_select", roomFace, true),
    roomTool("icon_room_photo", roomPhoto, false),
    roomTool("icon_room_photo_select", roomPhoto, true),
    roomTool("icon_room_share", roomShare, false),
    roomTool("icon_room_share_select", roomShare, true),
    roomTool("icon_room_redPacket", roomPacket, false),
    roomTool("icon_room_redPacket_select", roomPacket, true),
    roomTool("icon_room_gift", roomGift, false),
    roomTool("icon_room_gift_select", roomGift, true),
    { "bg_room_input_bottom", { 375, 60 },
        [](QPainter &p, const QRectF &r) {
            p.fillRect(r, QColor("#F7F7F8"));
            p.fillRect(QRectF(r.x(), r.y(), r.width(), 0.5), QColor("#D9D9DC"));
        } },
    { "icon_room_input_emotion", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            roomFace(p, r, kRoomToolInk);
        } },
    { "icon_room_input_text", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            roomKeys(p, r, kRoomToolInk);
        } },
};

} // namespace
} // namespace resgen
