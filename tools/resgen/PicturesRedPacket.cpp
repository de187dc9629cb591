// Pictures of the red packets: the chat bubbles (normal new and opened, and
// password, each on either side) and the open dialog's card.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace resgen
{
namespace
{

// Body and flap colours come in pairs, one pair per look. The flap colour also draws the character
// on the seal.
const QColor kPacketRed("#E8543E");
const QColor kPacketDeep("#C9361F");
const QColor kOpenedRed("#F29A86");
const QColor kOpenedDeep("#E07A64");
const QColor kPasswordRed("#D8402F");
const QColor kPasswordDeep("#A8261A");
const QColor kSeal("#FED671");

// Opened changes the shape as well as the colours: a shallower flap and a higher seal. Password
// changes only the colours and the character.
enum class Look { New, Opened, Password };

// The bubble: a packet with a small tail at the top of its side, a flap and a seal.
void bubble(QPainter &p, const QRectF &r, bool right, Look look)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = look == Look::Opened ? kOpenedRed
        : look == Look::Password             ? kPasswordRed
                                             : kPacketRed;
    const QColor flap = look == Look::Opened ? kOpenedDeep
        : look == Look::Password             ? kPasswordDeep
                                             : kPacketDeep;
    // The tail's side gives up 8 points, the other side 2. With a 120-wide r at the origin, a left
    // card spans x 8 to 118 and its tail tip lands at 1; a right card spans 2 to 112 with the tip
    // at 119, so the 7-point tail stays inside the picture.
    const QRectF card = r.adjusted(right ? 2 : 8, 2, right ? -8 : -2, -2);
    QPainterPath tail;
    const qreal tx = right ? card.right() : card.left();
    const qreal dir = right ? 1 : -1;
    tail.moveTo(tx, card.top() + 14);
    tail.lineTo(tx + dir * 7, card.top() + 20);
    tail.lineTo(tx, card.top() + 27);
    p.fillPath(tail, body);
    QLinearGradient shade(card.topLeft(), card.bottomLeft());
    shade.setColorAt(0, body.lighter(108));
    shade.setColorAt(1, body);
    roundedFill(p, card, 8, shade);
    // The lid's top corners curve over the same 8 points as the card's radius, so the flap follows
    // the card's outline.
    QPainterPath lid;
    lid.moveTo(card.left(), card.top() + 8);
    lid.quadTo(card.left(), card.top(), card.left() + 8, card.top());
    lid.lineTo(card.right() - 8, card.top());
    lid.quadTo(card.right(), card.top(), card.right(), card.top() + 8);
    lid.lineTo(card.right(), card.top() + 34);
    // A quadratic curve passes halfway between its ends and its control point: the flap's lowest
    // point is 48 below the card's top when closed, (34 + 62) / 2, and 37 when opened.
    lid.quadTo(card.center().x(), card.top() + (look == Look::Opened ? 40 : 62), card.left(),
        card.top() + 34);
    lid.closeSubpath();
    p.fillPath(lid, flap);
    // The seal's centre stays within 4 points of that lowest point, so the disc of radius 12
    // straddles the flap's edge in each look.
    const QPointF seal(card.center().x(), card.top() + (look == Look::Opened ? 36 : 44));
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::Opened ? kSeal.lighter(115) : kSeal);
    p.drawEllipse(seal, 12, 12);
    glyph(p, QRectF(seal.x() - 12, seal.y() - 12, 24, 24),
        look == Look::Password ? QStringLiteral("令") : QStringLiteral("福"), flap, 14);
}

Picture bubblePicture(const char *name, bool right, Look look)
{
    // The lambda runs after this call has returned, so it holds the side and look by value.
    return { name, { 120, 132 },
        [right, look](QPainter &p, const QRectF &r) { bubble(p, r, right, look); } };
}

// The open dialog's card: a deep lid over the face and a bright body.
void card(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, QColor("#E24A36"));
    body.setColorAt(1, QColor("#D33A27"));
    roundedFill(p, r, 14, body);
    QPainterPath lid;
    lid.moveTo(r.left(), r.top() + 14);
    lid.quadTo(r.left(), r.top(), r.left() + 14, r.top());
    lid.lineTo(r.right() - 14, r.top());
    lid.quadTo(r.right(), r.top(), r.right(), r.top() + 14);
    lid.lineTo(r.right(), r.top() + 100);
    // By the same halfway rule the lid reaches 135 points down, (100 + 170) / 2.
    lid.quadTo(r.center().x(), r.top() + 170, r.left(), r.top() + 100);
    lid.closeSubpath();
    p.fillPath(lid, QColor("#C22F1D"));
    // The seal's gold, half transparent, traces the lid. Without NoBrush a brush left on the
    // painter could fill the lid again.
    p.setPen(QPen(QColor(254, 214, 113, 120), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
}

const PictureSet redPacketPictures {
    bubblePicture("redPacket_left_new", false, Look::New),
    bubblePicture("redPacket_right_new", true, Look::New),
    bubblePicture("redPacket_left_opened", false, Look::Opened),
    bubblePicture("redPacket_right_opened", true, Look::Opened),
    bubblePicture("redPacket_password_left", false, Look::Password),
    bubblePicture("redPacket_password_right", true, Look::Password),
    { "icon_redpacket_bg", { 260, 350 }, card },
};

} // namespace
} // namespace resgen
