// Pictures of the screens that find people: the add-friend screen's five
// share buttons and its contacts row, the contacts screen's selection mark
// and the online search field's magnifier. The share buttons are the platforms' colours with a
// symbol of our own drawing (a bubble, a star, two bubbles, a ring of friends, a broadcasting
// bubble); the screen writes each platform's name under it.
#include "Picture.h"

#include <QPainterPath>
#include <QtMath>

namespace resgen
{
namespace
{

const QColor kQQBlue("#12B7F5");
const QColor kZoneYellow("#FBC02D");
const QColor kWechatGreen("#2DC100");
const QColor kCircleGreen("#4CAF50");
const QColor kWeiboRed("#E6162D");
const QColor kAccent("#F9C20A");
const QColor kMarkRing("#C8C8C8");
const QColor kRowIcon("#3D8BFF");
const QColor kChevron("#B4B4B4");
const QColor kMagnifier("#898989");

// The platform's disc, the symbol drawn over it.
QRectF shareDisc(QPainter &p, const QRectF &r, const QColor &color)
{
    const QRectF disc = r.adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(disc);
    return disc;
}

// A rounded speech bubble with its tail at the lower left or lower right.
QPainterPath bubble(const QRectF &body, bool tailLeft)
{
    QPainterPath path;
    path.addRoundedRect(body, body.height() * 0.45, body.height() * 0.45);
    QPainterPath tail;
    const qreal x
        = tailLeft ? body.left() + body.width() * 0.22 : body.right() - body.width() * 0.22;
    const qreal dir = tailLeft ? -1 : 1;
    tail.moveTo(x - body.width() * 0.1, body.bottom() - 2);
    tail.lineTo(x + dir * body.width() * 0.12, body.bottom() + body.height() * 0.3);
    tail.lineTo(x + body.width() * 0.12, body.bottom() - 2);
    tail.closeSubpath();
    return path.united(tail);
}

// QQ friends: a white bubble holding a blue "Q".
void shareQQ(QPainter &p, const QRectF &r)
{
    const QRectF disc = shareDisc(p, r, kQQBlue);
    const qreal s = disc.width();
    const QRectF body(disc.left() + s * 0.2, disc.top() + s * 0.24, s * 0.6, s * 0.42);
    p.setBrush(Qt::white);
    p.drawPath(bubble(body, true));
    glyph(p, body.translated(0, -s * 0.01), QStringLiteral("Q"), kQQBlue, s * 0.34, "DejaVu Sans");
}

QPainterPath star(const QPointF &center, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF point(center.x() + radius * qCos(angle), center.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// QQ Zone: a white star.
void shareZone(QPainter &p, const QRectF &r)
{
    const QRectF disc = shareDisc(p, r, kZoneYellow);
    const qreal s = disc.width();
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::white, s * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(star(disc.center() + QPointF(0, s * 0.03), s * 0.3, s * 0.13));
}

// WeChat friends: two overlapping bubbles, the front one with typing dots.
void shareWechat(QPainter &p, const QRectF &r)
{
    const QRectF disc = shareDisc(p, r, kWechatGreen);
    const qreal s = disc.width();
    const QRectF back(disc.left() + s * 0.16, disc.top() + s * 0.24, s * 0.44, s * 0.32);
    const QRectF front(disc.left() + s * 0.38, disc.top() + s * 0.42, s * 0.44, s * 0.3);
    p.setBrush(Qt::white);
    p.drawPath(bubble(back, true));
    p.setPen(QPen(kWechatGreen, s * 0.035));
    p.drawPath(bubble(front, false));
    p.setPen(Qt::NoPen);
    p.setBrush(kWechatGreen);
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(
            QPointF(front.center().x() + i * s * 0.1, front.center().y()), s * 0.03, s * 0.03);
}

// WeChat Moments: a ring of six friends around one.
void shareCircle(QPainter &p, const QRectF &r)
{
    const QRectF disc = shareDisc(p, r, kCircleGreen);
    const qreal s = disc.width();
    const QPointF c = disc.center();
    p.setPen(QPen(Qt::white, s * 0.035));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.24, s * 0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 6; ++i) {
        const qreal angle = qDegreesToRadians(-90.0 + 60.0 * i);
        p.drawEllipse(QPointF(c.x() + s * 0.24 * qCos(angle), c.y() + s * 0.24 * qSin(angle)),
            s * 0.065, s * 0.065);
    }
    p.drawEllipse(c, s * 0.09, s * 0.09);
}

// Sina Weibo: a bubble holding "微" that sends two waves up to the right.
void shareWeibo(QPainter &p, const QRectF &r)
{
    const QRectF disc = shareDisc(p, r, kWeiboRed);
    const qreal s = disc.width();
    const QRectF body(disc.left() + s * 0.16, disc.top() + s * 0.34, s * 0.52, s * 0.38);
    p.setBrush(Qt::white);
    p.drawPath(bubble(body, true));
    glyph(p, body, QStringLiteral("微"), kWeiboRed, s * 0.26);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, s * 0.04, Qt::SolidLine, Qt::RoundCap));
    const QPointF origin(disc.left() + s * 0.62, disc.top() + s * 0.38);
    for (const qreal radius : { s * 0.1, s * 0.18 }) {
        const QRectF arc(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius);
        p.drawArc(arc, 0 * 16, 90 * 16);
    }
}

// The multiple-selection mark of a contact: an empty ring, or the accent disc
// with a white tick.
void selectionMark(QPainter &p, const QRectF &r, bool selected)
{
    const QRectF disc = r.adjusted(2, 2, -2, -2);
    if (!selected) {
        p.setPen(QPen(kMarkRing, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(disc);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(disc);
    QPainterPath tick;
    tick.moveTo(disc.left() + disc.width() * 0.26, disc.top() + disc.height() * 0.52);
    tick.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.7);
    tick.lineTo(disc.left() + disc.width() * 0.76, disc.top() + disc.height() * 0.34);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The contacts row's icon: an address book with a person on its cover.
void contactsRow(QPainter &p, const QRectF &r)
{
    const qreal s = r.width() / 24;
    const QRectF book(r.x() + 4 * s, r.y() + 2 * s, 16 * s, 20 * s);
    roundedFill(p, book, 2.5 * s, kRowIcon);
    p.setPen(Qt::NoPen);
    p.setBrush(kRowIcon.darker(130));
    for (const qreal y : { 6.0, 11.0, 16.0 })
        p.drawRoundedRect(QRectF(r.x() + 2 * s, r.y() + y * s, 4 * s, 2 * s), 1 * s, 1 * s);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(r.x() + 10 * s, r.y() + 6 * s, 5 * s, 5 * s));
    p.drawRoundedRect(QRectF(r.x() + 8.5 * s, r.y() + 12 * s, 8 * s, 5 * s), 2.5 * s, 2.5 * s);
}

void chevron(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.65, r.center().y());
    path.lineTo(r.left() + r.width() * 0.35, r.bottom() - r.height() * 0.2);
    p.setPen(QPen(kChevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A magnifier, with room on both sides, for the left end of a text field.
void magnifier(QPainter &p, const QRectF &r, const QColor &colour)
{
    const qreal side = r.height() * 0.7;
    const QRectF glass(
        r.center().x() - side / 2, r.center().y() - side / 2, side * 0.72, side * 0.72);
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(glass);
    const qreal reach = side * 0.36 * 0.7071;
    p.drawLine(glass.center() + QPointF(reach, reach),
        QPointF(r.center().x() + side / 2, r.center().y() + side / 2));
}

const PictureSet kFindFriendsPictures {
    { "addfriend_share_qq", { 50, 50 }, shareQQ },
    { "addfriend_share_qzone", { 50, 50 }, shareZone },
    { "addfriend_share_wechat", { 50, 50 }, shareWechat },
    { "addfriend_share_circle", { 50, 50 }, shareCircle },
    { "addfriend_share_sina", { 50, 50 }, shareWeibo },
    { "addfriend_contacts", { 24, 24 }, contactsRow },
    { "addfriend_arrow_right", { 12, 16 }, chevron },
    { "contacts_select_normal", { 22, 22 },
        [](QPainter &p, const QRectF &r) { selectionMark(p, r, false); } },
    { "contacts_select_selected", { 22, 22 },
        [](QPainter &p, const QRectF &r) { selectionMark(p, r, true); } },
    { "onlinesearch_icon_search", { 30, 20 },
        [](QPainter &p, const QRectF &r) { magnifier(p, r, kMagnifier); } },
    // The older friends screen's search on the dark bar, and the invitation page.
    { "icon_search", { 30, 30 }, [](QPainter &p, const QRectF &r) { magnifier(p, r, Qt::white); } },
    { "Invite_Contact", { 30, 30 }, contactsRow },
    { "Invite_QQ", { 30, 30 }, shareQQ },
    { "Invite_Wechat", { 30, 30 }, shareWechat },
    { "contact_unselected", { 22, 22 },
        [](QPainter &p, const QRectF &r) { selectionMark(p, r, false); } },
    { "contact_selected", { 22, 22 },
        [](QPainter &p, const QRectF &r) { selectionMark(p, r, true); } },
};

} // namespace
} // namespace resgen
