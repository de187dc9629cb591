// The room text chat's conversation row: the room badges and the microphone.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

// A pill whose caps stay round when it stretches.
void roomBadge(QPainter &p, const QRectF &r, const char *colour)
{
    QColor fill(colour);
    fill.setAlpha(40);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(colour), 1));
    p.setBrush(fill);
    const QRectF pill = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
}

void microphone(QPainter &p, const QRectF &r, const QColor &colour, int waves)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal w = r.width();
    const QRectF head(w * 0.35, w * 0.1, w * 0.3, w * 0.5);
    p.drawRoundedRect(head, head.width() / 2, head.width() / 2);
    p.setPen(QPen(colour, w * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(w * 0.25, w * 0.25, w * 0.5, w * 0.5), 180 * 16, 180 * 16);
    p.drawLine(QPointF(w * 0.5, w * 0.75), QPointF(w * 0.5, w * 0.9));
    p.drawLine(QPointF(w * 0.35, w * 0.9), QPointF(w * 0.65, w * 0.9));
    for (int i = 1; i <= waves; ++i) {
        const qreal d = w * (0.12 + 0.1 * i);
        p.drawArc(QRectF(w * 0.5 - d, w * 0.35 - d, 2 * d, 2 * d), -40 * 16, 80 * 16);
    }
}

const PictureSet kRoomTextChat {
    { "Vevozev_Circle_Rose", { 20, 16 },
        [](QPainter &p, const QRectF &r) { roomBadge(p, r, "#fd97c1"); } },
    { "Vevozev_Circle_Yellow", { 20, 16 },
        [](QPainter &p, const QRectF &r) { roomBadge(p, r, "#f8b953"); } },
    { "Vevozev_Circle_Orange", { 20, 16 },
        [](QPainter &p, const QRectF &r) { roomBadge(p, r, "#fb7f54"); } },
    { "Vevozev_Circle_Green", { 20, 16 },
        [](QPainter &p, const QRectF &r) { roomBadge(p, r, "#8dd981"); } },
    { "Vevozev_Circle_Purple", { 20, 16 },
        [](QPainter &p, const QRectF &r) { roomBadge(p, r, "#c395e5"); } },
    { "YaoXin_Cell_Mic_Gray", { 16, 16 },
        [](QPainter &p, const QRectF &r) { microphone(p, r, QColor("#BBBBBB"), 0); } },
    { "YaoXin_Cell_Mic_Orange_1", { 16, 16 },
        [](QPainter &p, const QRectF &r) { microphone(p, r, QColor("#FF8A3C"), 0); } },
    { "YaoXin_Cell_Mic_Orange_2", { 16, 16 },
        [](QPainter &p, const QRectF &r) { microphone(p, r, QColor("#FF8A3C"), 1); } },
    { "YaoXin_Cell_Mic_Orange_3", { 16, 16 },
        [](QPainter &p, const QRectF &r) { microphone(p, r, QColor("#FF8A3C"), 2); } },
};

} // namespace
} // namespace resgen
