// Pictures of the personal space: the balance pills, the bars' buttons, the
// add-photo tile, the level bar, the guard marks, the crown, the live
// button, the guardians' shield, the gifts bar's box and the popups' close.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kZonePink("#FF5A79");
// The gem and the coin take their highlights from these colours through lighter(), so a change
// here moves both shades together.
const QColor kZoneGold("#FFB420");
const QColor kZoneBlue("#3D8BFF");
const QColor kZoneGrey("#9A9A9A");

// A balance pill: a dark band with the currency's mark at its left.
void zonePill(
    QPainter &p, const QRectF &r, const std::function<void(QPainter &, const QRectF &)> &mark)
{
    // The radius of 14 is a little over half the inset height of 27; Qt limits it to that half,
    // which gives fully round ends.
    roundedFill(p, r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, QColor(0, 0, 0, 110));
    const qreal side = r.height() * 0.62;
    // The mark gets a square box, so the coin stays a circle whatever the pill's width. At 28
    // points its side is 17.36 and its top 14 - 8.68 = 5.32, centred in height.
    mark(p, QRectF(r.x() + 7, r.center().y() - side / 2, side, side));
}

// The diamond balance's mark: a cut gem.
void zoneGem(QPainter &p, const QRectF &r)
{
    // Turns fractions of r into points, so the gem's corners can be given from 0 to 1 and fit a
    // box of any size.
    const auto at
        = [&r](qreal x, qreal y) { return QPointF(r.x() + x * r.width(), r.y() + y * r.height()); };
    const QPolygonF gem(
        { at(0.22, 0.12), at(0.78, 0.12), at(1, 0.38), at(0.5, 0.95), at(0, 0.38) });
    // The gradient starts and ends at the gem's own top and bottom, 0.12 and 0.95, so the whole
    // change of shade falls inside it.
    QLinearGradient shade(at(0, 0.12), at(0, 0.95));
    shade.setColorAt(0, kZoneBlue.lighter(150));
    shade.setColorAt(1, kZoneBlue);
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(shade);
    p.drawPolygon(gem);
    // The cut's edges reuse the white outline pen: one line across the widest part at 0.38 and two
    // from there down to the tip.
    p.drawLine(at(0, 0.38), at(1, 0.38));
    p.drawLine(at(0.35, 0.38), at(0.5, 0.95));
    p.drawLine(at(0.65, 0.38), at(0.5, 0.95));
}

// The gold balance's mark: a coin with its rim.
void zoneCoin(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kZoneGold);
    p.drawEllipse(r);
    // A stroke lies half on each side of its path, so a ring inset by 20% with a pen of 10% covers
    // 15% to 25% of the width from the coin's edge.
    p.setPen(QPen(kZoneGold.lighter(140), r.width() * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(
        r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2));
}

void zoneDots(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // d is a radius, as drawEllipse takes it with a centre point: 24 points give 3, with the dots'
    // centres at x = 6, 12 and 18.
    const qreal d = r.width() / 8;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(r.x() + r.width() * (0.25 + 0.25 * i), r.center().y()), d, d);
}

// The inset is equal on opposite sides, so the text centred in the full r is also centred on the
// visible button. A 150 by 50 picture holds a 138 by 34 button with text of size 16, and the rest
// stays transparent.
void zoneBottomButton(QPainter &p, const QRectF &r, const QString &text, const QColor &color)
{
    roundedFill(p, r.adjusted(6, 8, -6, -8), 6, color);
    glyph(p, r, text, Qt::white, r.height() * 0.32);
}

void zoneAddTile(QPainter &p, const QRectF &r)
{
    roundedFill(p, r, 3, QColor("#F2F2F2"));
    // The dashed pen is for the border alone; the plus needs the solid one set after it, or its
    // strokes would break up too.
    p.setPen(QPen(kZoneGrey, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
    p.setPen(QPen(kZoneGrey, 3, Qt::SolidLine, Qt::RoundCap));
    // The plus keeps a fixed distance of 22 from the edges, so its arms are 70 - 44 = 26 long
    // here, and the tile must stay larger than 44 points for it to keep its shape.
    p.drawLine(QPointF(r.center().x(), r.y() + 22), QPointF(r.center().x(), r.bottom() - 22));
    p.drawLine(QPointF(r.x() + 22, r.center().y()), QPointF(r.right() - 22, r.center().y()));
}

// The disc and its character scale with r, so the two marks in the table differ in text and colour
// alone; 22 points give a character of size 11.
void zoneMark(QPainter &p, const QRectF &r, const QString &text, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    glyph(p, r, text, Qt::white, r.height() * 0.5);
}

void zoneCrown(QPainter &p, const QRectF &r)
{
    QPainterPath crown;
    // Runs from the lower left over three points to the lower right, and closing the path draws
    // the base. On 20 points the outer tips are at y = 6, the dips at 11 and the middle tip at 3.
    crown.moveTo(r.x() + r.width() * 0.1, r.bottom() - r.height() * 0.2);
    crown.lineTo(r.x() + r.width() * 0.1, r.y() + r.height() * 0.3);
    crown.lineTo(r.x() + r.width() * 0.32, r.y() + r.height() * 0.55);
    crown.lineTo(r.center().x(), r.y() + r.height() * 0.15);
    crown.lineTo(r.right() - r.width() * 0.32, r.y() + r.height() * 0.55);
    crown.lineTo(r.right() - r.width() * 0.1, r.y() + r.height() * 0.3);
    crown.lineTo(r.right() - r.width() * 0.1, r.bottom() - r.height() * 0.2);
    crown.closeSubpath();
    p.setPen(QPen(QColor("#B07800"), 1));
    p.setBrush(kZoneGold);
    p.drawPath(crown);
}

void zonePlay(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kZonePink);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    QPainterPath triangle;
    // The triangle sits right of the middle so that it looks centred: at 44 points it runs from x
    // = 17.6 to 31.68, and its centre of mass is at about 22.3, close to the disc's 22.
    triangle.moveTo(r.x() + r.width() * 0.4, r.y() + r.height() * 0.3);
    triangle.lineTo(r.x() + r.width() * 0.72, r.center().y());
    triangle.lineTo(r.x() + r.width() * 0.4, r.bottom() - r.height() * 0.3);
    triangle.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(triangle);
}

void zoneShield(QPainter &p, const QRectF &r)
{
    QPainterPath shield;
    const QRectF s = r.adjusted(6, 4, -6, -4);
    shield.moveTo(s.center().x(), s.top());
    shield.lineTo(s.right(), s.top() + s.height() * 0.2);
    // The control points pull the sides outwards without lying on them. On 44 points the side
    // leaves (38, 11.2), bends towards (38, 32.8) and ends in the tip at (22, 40); the second
    // curve mirrors it.
    shield.quadTo(s.right(), s.bottom() - s.height() * 0.2, s.center().x(), s.bottom());
    shield.quadTo(s.left(), s.bottom() - s.height() * 0.2, s.left(), s.top() + s.height() * 0.2);
    shield.closeSubpath();
    p.setPen(QPen(Qt::white, 1.5));
    // The fill is translucent, so whatever lies under the button shows through the shield.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(shield);
    glyph(p, s, QStringLiteral("守"), Qt::white, s.height() * 0.45);
}

void zoneGiftBox(QPainter &p, const QRectF &r)
{
    const QRectF box = r.adjusted(3, r.height() * 0.4, -3, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(kZonePink);
    p.drawRoundedRect(box, 2, 2);
    // The lid is wider than the box and overlaps it, which leaves no gap between them: at 28
    // points it covers y = 7 to 12.6, while the box begins at 11.2.
    p.drawRoundedRect(
        QRectF(r.x() + 1, r.y() + r.height() * 0.25, r.width() - 2, r.height() * 0.2), 2, 2);
    p.setBrush(kZoneGold);
    // The ribbon is drawn last so that it crosses both the lid and the box.
    p.drawRect(QRectF(r.center().x() - 2, r.y() + r.height() * 0.25, 4, r.height() * 0.73));
}

void zoneClose(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Insets of 32% leave the cross 36% of the picture, about 16 of 44 points, with a wide
    // transparent margin around it.
    const QRectF x
        = r.adjusted(r.width() * 0.32, r.height() * 0.32, -r.width() * 0.32, -r.height() * 0.32);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
}

// Functions that take just the painter and the rectangle are named directly; those that need a
// text, colour or mark as well are wrapped in a lambda that supplies it.
const PictureSet kZonePictures {
    { "zone_diamond_bg", { 110, 28 },
        [](QPainter &p, const QRectF &r) { zonePill(p, r, zoneGem); } },
    { "zone_gold_bg", { 110, 28 }, [](QPainter &p, const QRectF &r) { zonePill(p, r, zoneCoin); } },
    { "zone_home_more", { 24, 24 }, zoneDots },
    { "zone_home_bottom_chat", { 150, 50 },
        [](QPainter &p, const QRectF &r) {
            zoneBottomButton(p, r, QStringLiteral("聊天"), kZoneBlue);
        } },
    { "zone_home_bottom_like", { 150, 50 },
        [](QPainter &p, const QRectF &r) {
            zoneBottomButton(p, r, QStringLiteral("+ 关注"), kZonePink);
        } },
    { "zone_home_bottom_liked", { 150, 50 },
        [](QPainter &p, const QRectF &r) {
            zoneBottomButton(p, r, QStringLiteral("已关注"), kZoneGrey);
        } },
    { "zone_home_add_photos", { 70, 70 }, zoneAddTile },
    { "zone_myrank_progress_bg", { 40, 12 },
        [](QPainter &p, const QRectF &r) {
            // Half the height as radius rounds the ends completely, here 6 and for the track below
            // 5.
            roundedFill(p, r, r.height() / 2, QColor(255, 255, 255, 70));
        } },
    { "zone_myrank_progress_track", { 40, 10 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, r.height() / 2, QColor("#FFF000"));
        } },
    { "zone_guardlist_guiren", { 22, 22 },
        [](QPainter &p, const QRectF &r) { zoneMark(p, r, QStringLiteral("恩"), kZonePink); } },
    { "zone_guardlist_guard", { 22, 22 },
        [](QPainter &p, const QRectF &r) { zoneMark(p, r, QStringLiteral("守"), kZoneBlue); } },
    { "zone_guard_crown", { 20, 20 }, zoneCrown },
    { "zone_home_play", { 44, 44 }, zonePlay },
    { "zone_home_guardians", { 44, 44 }, zoneShield },
    { "zone_home_gifts", { 28, 28 }, zoneGiftBox },
    { "zone_popup_close", { 44, 44 }, zoneClose },
};

} // namespace
} // namespace resgen
