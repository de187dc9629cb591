// Pictures of the friends page: the groups' colour strips and fold arrows,
// the header strip's entries and their pressed backgrounds, and the badge
// shape for three-digit counts.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

// The four groups' colours, in group order.
const QColor kGroupColors[]
    = { QColor("#FF5A79"), QColor("#FF9F2E"), QColor("#3D8BFF"), QColor("#2DBE60") };
// The same rounded shape is drawn once in each of these two shades, so pressing an entry changes
// its colour and not its outline.
const QColor kEntryNormal("#2E2F31");
const QColor kEntryPressed("#4A4B4E");
const QColor kBadgeRed("#FF3B30");

// The group counts from zero and indexes the colours without a check, so it must be 0 to 3; the
// table's macro takes one off its own number, which counts from 1.
void strip(QPainter &p, const QRectF &r, int group)
{
    p.fillRect(r, kGroupColors[group]);
}

// A chevron pointing right (closed) or down (open).
void arrow(QPainter &p, const QRectF &r, int group, bool down)
{
    QPainterPath path;
    // The margin of 3 leaves room for the pen's half width of 0.9 and its round ends. A 12-point
    // picture leaves a 6 by 6 box from 3 to 9.
    const QRectF a = r.adjusted(3, 3, -3, -3);
    if (down) {
        // In the 12-point picture the open arrow runs from (3, 4.5) to its tip at (6, 7.8) and
        // back up to (9, 4.5).
        path.moveTo(a.left(), a.top() + a.height() * 0.25);
        path.lineTo(a.center().x(), a.bottom() - a.height() * 0.2);
        path.lineTo(a.right(), a.top() + a.height() * 0.25);
    } else {
        // The closed arrow is the same shape with x and y exchanged: (4.5, 3), (7.8, 6), (4.5, 9).
        path.moveTo(a.left() + a.width() * 0.25, a.top());
        path.lineTo(a.right() - a.width() * 0.2, a.center().y());
        path.lineTo(a.left() + a.width() * 0.25, a.bottom());
    }
    p.setPen(QPen(kGroupColors[group], 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path stays open and must not be filled, since a brush would close it and turn the
    // chevron into a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void entryBackground(QPainter &p, const QRectF &r, const QColor &color)
{
    roundedFill(p, r.adjusted(0.5, 0.5, -0.5, -0.5), 8, color);
}

// A person's outline, with a plus, a letter or a book beside it.
void person(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The figure uses a 30-unit grid and ends at x = 22, which leaves the right side for a sign.
    // It also leaves the painter without a pen, so a caller that draws lines afterwards has to set
    // one.
    const qreal s = r.width() / 30;
    p.drawEllipse(QRectF(r.x() + 8 * s, r.y() + 4 * s, 10 * s, 10 * s));
    p.drawRoundedRect(QRectF(r.x() + 4 * s, r.y() + 15 * s, 18 * s, 11 * s), 5 * s, 5 * s);
}

void addFriend(QPainter &p, const QRectF &r)
{
    // The person comes first so that the orange plus lies on top where the two come close.
    person(p, r, Qt::white);
    const qreal s = r.width() / 30;
    // The plus is centred on (25, 14) of the grid with arms of 5, and its pen width is scaled by s
    // along with the coordinates.
    p.setPen(QPen(QColor("#FF9F2E"), 2.4 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.x() + 25 * s, r.y() + 9 * s), QPointF(r.x() + 25 * s, r.y() + 19 * s));
    p.drawLine(QPointF(r.x() + 20 * s, r.y() + 14 * s), QPointF(r.x() + 30 * s, r.y() + 14 * s));
}

// An envelope in outline. The flap is an open path from one top corner to the other, since the
// letter's own upper edge already closes it.
void applications(QPainter &p, const QRectF &r)
{
    const qreal s = r.width() / 30;
    const QRectF letter(r.x() + 3 * s, r.y() + 7 * s, 24 * s, 17 * s);
    p.setPen(QPen(Qt::white, 2 * s));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(letter, 2 * s, 2 * s);
    QPainterPath fold;
    fold.moveTo(letter.topLeft());
    // The letter spans 7 to 24, so its centre is at 15.5 and the flap's point lies at 16.5, a
    // little below the middle.
    fold.lineTo(letter.center().x(), letter.center().y() + 1 * s);
    fold.lineTo(letter.topRight());
    p.drawPath(fold);
}

void contacts(QPainter &p, const QRectF &r)
{
    const qreal s = r.width() / 30;
    // The white page has to be filled before the blue figure that lies on it. Page, head and
    // shoulders all centre on x = 15.5: 6 to 25, 12 to 19 and 10 to 21.
    roundedFill(p, QRectF(r.x() + 6 * s, r.y() + 3 * s, 19 * s, 24 * s), 3 * s, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#3D8BFF"));
    p.drawEllipse(QRectF(r.x() + 12 * s, r.y() + 8 * s, 7 * s, 7 * s));
    p.drawRoundedRect(QRectF(r.x() + 10 * s, r.y() + 16 * s, 11 * s, 6 * s), 3 * s, 3 * s);
}

// The radius follows the inset shape and not r: at 18 points the badge is 17 high and the radius
// is 9 - 0.5 = 8.5, so both ends are exact half circles.
void ellipseBadge(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBadgeRed);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2 - 0.5, r.height() / 2 - 0.5);
}

// Makes one group's three table entries. #n joins the digit to each name, so n must be written as
// a plain number: 3 gives "indicator_down_3" and colour index 2. The number is also pasted into
// the lambdas, which therefore capture nothing. The last entry has no comma after it; the place of
// use supplies it.
#define LQ_GROUP_PICTURES(n)                                                                       \
    { "yaoyou_item_head_bg_" #n, { 4, 60 },                                                        \
        [](QPainter &p, const QRectF &r) { strip(p, r, n - 1); } },                                \
        { "indicator_right_" #n, { 12, 12 },                                                       \
            [](QPainter &p, const QRectF &r) { arrow(p, r, n - 1, false); } },                     \
    {                                                                                              \
        "indicator_down_" #n, { 12, 12 },                                                          \
            [](QPainter &p, const QRectF &r) { arrow(p, r, n - 1, true); }                         \
    }

// A fifth group would need a colour in kGroupColors as well as a line here, because the macro's
// number picks the colour.
const PictureSet kYaoYouPictures {
    LQ_GROUP_PICTURES(1),
    LQ_GROUP_PICTURES(2),
    LQ_GROUP_PICTURES(3),
    LQ_GROUP_PICTURES(4),
    { "head_radius", { 109, 62 },
        [](QPainter &p, const QRectF &r) { entryBackground(p, r, kEntryNormal); } },
    { "header_radius_gray", { 109, 62 },
        [](QPainter &p, const QRectF &r) { entryBackground(p, r, kEntryPressed); } },
    { "yaoyou_header_add", { 30, 30 }, addFriend },
    { "yaoyou_header_apply", { 30, 30 }, applications },
    { "yaoyou_header_contact", { 30, 30 }, contacts },
    { "icon_ellipse", { 30, 18 }, ellipseBadge },
};

#undef LQ_GROUP_PICTURES

} // namespace
} // namespace resgen
