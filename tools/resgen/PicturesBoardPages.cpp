// Pictures of the board pages and the guardian popup: the orange bands
// behind the first ten places, the light behind a guardian's place, the
// crowns, the silk banners and the faces shown while a guardian's loads.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace resgen
{
namespace
{

// Paints the board pages' pictures from five parametrised shapes, so that entries of kBoardPages
// differ in colour, strength or state rather than in drawing code. Shapes take their position from
// the rectangle they receive; crowns and faces also scale with it, while ribbons keep some fixed
// cuts and notches. Each shape turns antialiasing on for itself before it draws, so the entries
// don't depend on one another's painter state.
const QColor kBandOrange("#FF8A00");
const QColor kCrownGold("#F5B82E");
const QColor kCrownPurple("#B07CFF");
const QColor kSilkRed("#E8453C");
const QColor kSilkGold("#D99A1E");
constexpr QSizeF kBand(74, 44);
constexpr QSizeF kCrown(44, 44);
constexpr QSizeF kSilk(150, 30);
constexpr QSizeF kFace(76, 76);

// A ribbon fading out to the right, strong for the first place.
void band(QPainter &p, const QRectF &r, int strength)
{
    p.setRenderHint(QPainter::Antialiasing);
    QColor from = kBandOrange;
    // Strength 0 to 3 gives an opacity of 0.25, 0.45, 0.65 or 0.85. A strength of 4 would give
    // 1.05, beyond the range that an opacity may have.
    from.setAlphaF(0.25 + 0.2 * strength);
    // The end colour is the same orange with no opacity, so only the opacity changes along the
    // fade and not the hue.
    QColor to = from;
    to.setAlphaF(0);
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, from);
    // The colour holds for the first 70%, about 52 of 74 points, and fades over the rest, where
    // the notch is cut.
    fill.setColorAt(0.7, from);
    fill.setColorAt(1, to);
    QPainterPath ribbon;
    ribbon.moveTo(r.left(), r.top() + 4);
    ribbon.lineTo(r.right(), r.top() + 4);
    ribbon.lineTo(r.right() - 8, r.center().y());
    ribbon.lineTo(r.right(), r.bottom() - 4);
    ribbon.lineTo(r.left(), r.bottom() - 4);
    ribbon.closeSubpath();
    p.fillPath(ribbon, fill);
}

Picture bandPicture(const char *name, int strength)
{
    // The strength is captured by copy because the painting happens after this function has
    // returned.
    return { name, kBand, [strength](QPainter &p, const QRectF &r) { band(p, r, strength); } };
}

void light(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The glow reaches full transparency exactly at the ellipse's edge, so no rim shows.
    QRadialGradient glow(r.center(), r.width() / 2);
    glow.setColorAt(0, QColor(255, 236, 160, 200));
    glow.setColorAt(1, QColor(255, 236, 160, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(r);
}

void crown(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath shape;
    // The corners are shares of the box, and the right half repeats the left one's shares measured
    // from the right edge. Changing one side alone would make the crown lopsided.
    shape.moveTo(r.left() + w * 0.12, r.top() + h * 0.78);
    shape.lineTo(r.left() + w * 0.08, r.top() + h * 0.3);
    shape.lineTo(r.left() + w * 0.32, r.top() + h * 0.5);
    shape.lineTo(r.center().x(), r.top() + h * 0.18);
    shape.lineTo(r.right() - w * 0.32, r.top() + h * 0.5);
    shape.lineTo(r.right() - w * 0.08, r.top() + h * 0.3);
    shape.lineTo(r.right() - w * 0.12, r.top() + h * 0.78);
    shape.closeSubpath();
    p.fillPath(shape, color);
    // The outline comes after the fill, as its inner half would otherwise be covered.
    p.setPen(QPen(color.darker(130), 1.5));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The beads use the same horizontal shares as the three tips and sit slightly above them: on a
    // 44 high crown the middle bead is centred at about 7.0 and its tip at 7.9. The test against
    // 0.5 is exact because both are the same literal.
    for (const qreal x : { 0.08, 0.5, 0.92 })
        p.drawEllipse(
            QPointF(r.left() + w * x, r.top() + (x == 0.5 ? h * 0.16 : h * 0.28)), 2.5, 2.5);
}

void silk(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal tail = 14;
    QPainterPath ribbon;
    ribbon.moveTo(r.left(), r.top() + 6);
    // The middle stands 6 higher than the two tails.
    ribbon.lineTo(r.left() + tail, r.top() + 6);
    ribbon.lineTo(r.left() + tail, r.top());
    ribbon.lineTo(r.right() - tail, r.top());
    ribbon.lineTo(r.right() - tail, r.top() + 6);
    ribbon.lineTo(r.right(), r.top() + 6);
    // The notch lies halfway down the tail: a tail from 6 to 30 has its middle at 18, which is the
    // box's centre of 15 plus 3. The 3 is half of the tail's drop and has to follow it.
    ribbon.lineTo(r.right() - 6, r.center().y() + 3);
    ribbon.lineTo(r.right(), r.bottom());
    ribbon.lineTo(r.left(), r.bottom());
    ribbon.lineTo(r.left() + 6, r.center().y() + 3);
    ribbon.closeSubpath();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, color.lighter(120));
    fill.setColorAt(1, color.darker(110));
    p.fillPath(ribbon, fill);
}

// A grey head and shoulders on a light disc; empty draws only the dashed ring.
void face(QPainter &p, const QRectF &r, const QColor &disc, bool empty)
{
    p.setRenderHint(QPainter::Antialiasing);
    // This branch returns before disc is used, which is why the empty entry can pass a default
    // colour.
    if (empty) {
        p.setPen(QPen(QColor("#C0C0D4"), 2, Qt::DashLine));
        p.setBrush(QColor("#F4F4F4"));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        glyph(p, r, QStringLiteral("?"), QColor("#C0C0D4"), r.height() * 0.4);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(r);
    p.setBrush(QColor(255, 255, 255, 220));
    const QPointF c = r.center();
    p.drawEllipse(QPointF(c.x(), c.y() - r.height() * 0.1), r.width() * 0.17, r.width() * 0.17);
    // Only the upper half of the ellipse is drawn, closed by a flat base. On a 76 point face the
    // base is at about y 66, where the shoulders reach 22.8 from the middle and the disc about
    // 25.6, so they fit without a clip.
    p.drawChord(QRectF(c.x() - r.width() * 0.3, c.y() + r.height() * 0.12, r.width() * 0.6,
                    r.height() * 0.5),
        0, 180 * 16);
}

// The four bands run from strength 3 down to 0, and even the last one stays visible at an opacity
// of 0.25.
const PictureSet kBoardPages {
    bandPicture("icon_board_range_orange_normal", 3),
    bandPicture("icon_board_range_orange_middle", 2),
    bandPicture("icon_board_range_orange_light", 1),
    bandPicture("icon_board_range_orange_extreme_light", 0),
    { "VevOzev_board_light_shadow", QSizeF(35, 35), light },
    { "icon_board_crown_guiren", kCrown,
        [](QPainter &p, const QRectF &r) { crown(p, r, kCrownPurple); } },
    { "icon_board_crown_watchmen", kCrown,
        [](QPainter &p, const QRectF &r) { crown(p, r, kCrownPurple.lighter(115)); } },
    { "icon_Board_crown_RichestMen", kCrown,
        [](QPainter &p, const QRectF &r) { crown(p, r, kCrownGold); } },
    { "Board_icon_greatWits_silk", kSilk,
        [](QPainter &p, const QRectF &r) { silk(p, r, kSilkRed); } },
    { "icon_board_richmen_silk", kSilk,
        [](QPainter &p, const QRectF &r) { silk(p, r, kSilkGold); } },
    { "live_guardian_list_top1_header", kFace,
        [](QPainter &p, const QRectF &r) { face(p, r, kCrownGold, false); } },
    { "live_guardian_list_top2_header", kFace,
        [](QPainter &p, const QRectF &r) { face(p, r, QColor("#A9B4C8"), false); } },
    { "icon_board_watchmen_empty", QSizeF(90, 90),
        [](QPainter &p, const QRectF &r) { face(p, r, {}, true); } },
};

} // namespace
} // namespace resgen
