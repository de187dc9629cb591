// The default pictures of the themable chrome: tab bar buttons, the rooms
// home search button, the live chat tools, the floating like bubbles and the
// falling red packet.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace resgen
{
namespace
{

const QColor kTabNormal("#9A9A9A");
// Doubles as the selected flag: chatBubbles() and person() compare their colour with this one to
// choose the filled look, so any other orange passed to them is drawn in the unselected style.
const QColor kTabHighlight("#FF6600");
// Alpha 90 of 255 is about 35% opaque, so what lies behind a tool button still shows through its
// disc.
const QColor kToolBackground(0, 0, 0, 90);

// Traces the heart from its bottom tip up the left side, down into the notch at 25% of the height,
// then back along the right. Each x fraction on the right is one minus its partner on the left
// (0.27 and 0.73, -0.02 and 1.02), so both halves must be edited together. Control points outside
// r only bend the curve; the outline itself stays inside.
QPainterPath themeHeartPath(const QRectF &r)
{
    const qreal w = r.width(), h = r.height();
    QPainterPath p;
    p.moveTo(r.left() + w / 2, r.top() + h * 0.95);
    p.cubicTo(r.left() + w * 0.05, r.top() + h * 0.62, r.left() - w * 0.02, r.top() + h * 0.2,
        r.left() + w * 0.27, r.top() + h * 0.08);
    p.cubicTo(r.left() + w * 0.4, r.top() + h * 0.03, r.left() + w * 0.48, r.top() + h * 0.12,
        r.left() + w / 2, r.top() + h * 0.25);
    p.cubicTo(r.left() + w * 0.52, r.top() + h * 0.12, r.left() + w * 0.6, r.top() + h * 0.03,
        r.left() + w * 0.73, r.top() + h * 0.08);
    p.cubicTo(r.left() + w * 1.02, r.top() + h * 0.2, r.left() + w * 0.95, r.top() + h * 0.62,
        r.left() + w / 2, r.top() + h * 0.95);
    return p;
}

// Walks points * 2 corners, even ones on the outer radius and odd ones on the inner. With 5 points
// that is 10 corners, 36 degrees apart. Starting at -M_PI / 2 puts the first tip at the top, since
// y grows downwards. Zero points gives an empty path.
QPainterPath starPath(const QPointF &c, qreal outer, qreal inner, int points)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const QPointF at = c + QPointF(std::cos(angle), std::sin(angle)) * radius;
        // The first corner has to be a move: a line on an empty path would start at (0, 0) and
        // drag a stray edge in from there.
        i == 0 ? p.moveTo(at) : p.lineTo(at);
    }
    p.closeSubpath();
    return p;
}

// Round caps and joins let strokes drawn by separate calls meet without notches, as in the camera
// tool's hump.
QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Messages tab: two overlapping speech bubbles.
void chatBubbles(QPainter &p, const QColor &color)
{
    p.setPen(roundPen(color, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.addRoundedRect(QRectF(11, 5, 15, 11), 4, 4);
    p.drawPath(back);
    QPainterPath front;
    front.addRoundedRect(QRectF(4, 10, 17, 12), 4, 4);
    // The tail hangs from the bubble's bottom edge at y = 10 + 12 = 22. It is left open, because
    // that edge already draws the line between its two ends.
    front.moveTo(8, 22);
    front.lineTo(7, 26);
    front.lineTo(12, 22);
    // The fill must be opaque in both states: the front bubble hides the corner of the back one
    // where they overlap, x 11 to 21 and y 10 to 16.
    p.setBrush(color == kTabHighlight ? color : QColor(Qt::white));
    p.drawPath(front);
    p.setPen(Qt::NoPen);
    // The dots take the opposite of the bubble's fill, white on orange or grey on white, or they
    // would vanish.
    p.setBrush(color == kTabHighlight ? QColor(Qt::white) : color);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(8.5 + i * 4, 16), 1.2, 1.2);
}

// Personal space tab: a head and shoulders.
void person(QPainter &p, const QColor &color)
{
    p.setPen(roundPen(color, 2));
    p.setBrush(color == kTabHighlight ? color : QColor(Qt::transparent));
    p.drawEllipse(QRectF(10, 4, 10, 10));
    QPainterPath body;
    body.moveTo(5, 26);
    body.cubicTo(5, 18, 10, 16, 15, 16);
    body.cubicTo(20, 16, 25, 18, 25, 26);
    body.closeSubpath();
    p.drawPath(body);
}

// The tab bar's centre button: a warm disc with a camera, brighter when pressed.
void cameraDisc(QPainter &p, const QRectF &r, bool pressed)
{
    // Measurements are written for a 60 point disc and scaled by s; at 48 points s is 0.8 and the
    // 26 wide camera becomes 20.8. The camera body is placed from the painter's origin but the
    // lens from r's centre, so r has to start at (0, 0) for them to line up.
    const qreal s = r.width() / 60;
    QRadialGradient g(r.center() - QPointF(8, 8) * s, r.width() * 0.7);
    g.setColorAt(0, pressed ? QColor("#FFD080") : QColor("#FFB347"));
    g.setColorAt(1, pressed ? QColor("#FF8A1A") : QColor("#FF6600"));
    p.setBrush(g);
    p.setPen(QPen(Qt::white, 3 * s));
    // The inset of 2 leaves room for the outer half, 1.5, of the 3 wide rim.
    p.drawEllipse(r.adjusted(2 * s, 2 * s, -2 * s, -2 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(17 * s, 22 * s, 26 * s, 18 * s), 4 * s, 4 * s);
    // Reaches down to 23 while the body starts at 22, so the overlap leaves no seam.
    p.drawRect(QRectF(25 * s, 19 * s, 10 * s, 4 * s));
    // The lens repeats the gradient's outer colour and so reads as a hole through the white
    // camera.
    p.setBrush(pressed ? QColor("#FF8A1A") : QColor("#FF6600"));
    p.drawEllipse(r.center() + QPointF(0, 1) * s, 5.5 * s, 5.5 * s);
}

void magnifier(QPainter &p, const QColor &color)
{
    p.setPen(roundPen(color, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 12, 12));
    // The lens has centre (9, 9) and radius 6, so its rim crosses the diagonal near 13.24; the
    // handle starts just there.
    p.drawLine(QPointF(13.5, 13.5), QPointF(19, 19));
}

// The round dark button behind every live chat tool.
void toolDisc(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kToolBackground);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

void giftBox(QPainter &p, qreal lidLift, const QColor &ribbon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FF4D6A"));
    p.drawRoundedRect(QRectF(10, 17, 16, 12), 1.5, 1.5);
    p.save();
    // Translating before rotating makes the lid turn about its own middle instead of the canvas
    // corner. Shut, it covers y 12 to 17 and so meets the top of the box.
    p.translate(18, 16 - lidLift);
    p.rotate(-lidLift * 4);
    p.drawRoundedRect(QRectF(-9.5, -4, 19, 5), 1.5, 1.5);
    p.setBrush(ribbon);
    p.drawRect(QRectF(-1.5, -4, 3, 5));
    p.setPen(roundPen(ribbon, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(-6, -8.5, 5, 4.5));
    p.drawEllipse(QRectF(1, -8.5, 5, 4.5));
    // Ends the lid's transform, so the ribbon below stays upright on the box. The red brush comes
    // back too, which is why the ribbon colour is set again.
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    p.drawRect(QRectF(16.5, 17, 3, 12));
}

// The like bubbles float up the room: eight hearts, then seven shapes for
// the special likes.
const QColor kHeartColors[]
    = { "#FF5A7E", "#FF8A3D", "#FFC93C", "#6BD66B", "#3CC7E8", "#5B8CFF", "#B36BFF", "#FF6BD5" };

void themeHeart(QPainter &p, const QRectF &r, const QColor &color)
{
    const QPainterPath path = themeHeartPath(r.adjusted(2, 3, -2, -2));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(g);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(r.left() + 7, r.top() + 8, 4, 3));
}

// Expects a 30 x 30 rectangle, as the shapes have fixed sizes. Kinds 0 to 5 have their own case
// and any other value draws the two hearts. The white outline set before the switch holds unless a
// case replaces it.
void special(QPainter &p, const QRectF &r, int kind)
{
    const QPointF c = r.center();
    p.setPen(QPen(Qt::white, 1.5));
    switch (kind) {
    case 0: // star
        p.setBrush(QColor("#FFC21A"));
        // Moved down by 1 because the top tip rises 12 from the centre while the lower tips fall
        // only about 9.7.
        p.drawPath(starPath(c + QPointF(0, 1), 12, 5.5, 5));
        break;
    case 1: { // flower
        p.setBrush(QColor("#FF7FB0"));
        for (int i = 0; i < 5; ++i) {
            const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
            // Neighbouring petals are about 7.6 apart with radius 5, so they overlap into a ring.
            // They stop 1.5 short of the centre, and the yellow disc covers that gap.
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 6.5, 5, 5);
        }
        p.setBrush(QColor("#FFE066"));
        p.drawEllipse(c, 4, 4);
        break;
    }
    case 2: { // crown
        QPainterPath crown;
        crown.moveTo(4, 22);
        crown.lineTo(4, 9);
        crown.lineTo(10, 15);
        crown.lineTo(15, 6);
        crown.lineTo(20, 15);
        crown.lineTo(26, 9);
        crown.lineTo(26, 22);
        crown.closeSubpath();
        p.setBrush(QColor("#FFB800"));
        // The outline is in coordinates local to the bubble, so it is shifted to r's corner here;
        // the diamond does the same.
        p.drawPath(crown.translated(r.topLeft()));
        p.setBrush(QColor("#FF4D6A"));
        p.drawEllipse(c + QPointF(0, 3), 2.5, 2.5);
        break;
    }
    case 3: { // diamond
        QPainterPath gem;
        gem.moveTo(8, 6);
        gem.lineTo(22, 6);
        gem.lineTo(27, 12);
        gem.lineTo(15, 26);
        gem.lineTo(3, 12);
        gem.closeSubpath();
        p.setBrush(QColor("#4FD2FF"));
        p.drawPath(gem.translated(r.topLeft()));
        p.drawLine(r.topLeft() + QPointF(3, 12), r.topLeft() + QPointF(27, 12));
        break;
    }
    case 4: { // balloon
        p.setBrush(QColor("#FF5A5A"));
        p.drawEllipse(QRectF(r.left() + 7, r.top() + 2, 16, 19));
        p.setPen(roundPen(Qt::white, 1));
        // The string starts at y 21, exactly the balloon's lower edge (2 + 19).
        p.drawLine(c + QPointF(0, 6), c + QPointF(-2, 13));
        break;
    }
    case 5: { // note
        // No outline here: the note is assembled from overlapping parts, and white borders would
        // show between them. Each stem ends at the right edge of its head, 13 and 24.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#8A6BFF"));
        p.drawEllipse(QRectF(r.left() + 5, r.top() + 18, 8, 6));
        p.drawEllipse(QRectF(r.left() + 16, r.top() + 15, 8, 6));
        p.drawRect(QRectF(r.left() + 11, r.top() + 6, 2, 15));
        p.drawRect(QRectF(r.left() + 22, r.top() + 3, 2, 15));
        p.drawPolygon(QPolygonF({ r.topLeft() + QPointF(11, 6), r.topLeft() + QPointF(24, 3),
            r.topLeft() + QPointF(24, 7), r.topLeft() + QPointF(11, 10) }));
        break;
    }
    default: // two hearts
        p.setBrush(QColor("#FF4D8D"));
        p.drawPath(themeHeartPath(QRectF(r.left() + 1, r.top() + 4, 17, 16)));
        p.setBrush(QColor("#FF9AC0"));
        p.drawPath(themeHeartPath(QRectF(r.left() + 11, r.top() + 11, 17, 16)));
        break;
    }
}

// n must be a plain number, since it is pasted into the name and also picks the colour, counting
// from 1. LQ_HEART(3) gives "live_bubble_3" with kHeartColors[2], "#FFC93C". The array has eight
// colours, so n may run from 1 to 8.
#define LQ_HEART(n)                                                                                \
    {                                                                                              \
        "live_bubble_" #n, { 30, 30 },                                                             \
            [](QPainter &p, const QRectF &r) { themeHeart(p, r, kHeartColors[n - 1]); }            \
    }
// Subtracting 9 continues the numbering after the hearts: 9 is kind 0, the star, 14 is kind 5, the
// note, and 15 becomes 6, which reaches the default case.
#define LQ_SPECIAL(n)                                                                              \
    {                                                                                              \
        "live_bubble_" #n, { 30, 30 }, [](QPainter &p, const QRectF &r) { special(p, r, n - 9); }  \
    }

// Each entry gives a name, a size and its painter. Most painters use fixed coordinates, so
// changing a size here does not rescale the drawing; cameraDisc() is the one that works fully from
// the width.
const PictureSet kTheme {
    { "TabBar_YaoXin_normal", { 30, 30 },
        [](QPainter &p, const QRectF &) { chatBubbles(p, kTabNormal); } },
    { "TabBar_YaoXin_HL", { 30, 30 },
        [](QPainter &p, const QRectF &) { chatBubbles(p, kTabHighlight); } },
    { "TabBar_YaoYou_normal", { 30, 30 },
        [](QPainter &p, const QRectF &) { person(p, kTabNormal); } },
    { "TabBar_YaoYou_HL", { 30, 30 },
        [](QPainter &p, const QRectF &) { person(p, kTabHighlight); } },
    { "tabImage_48", { 48, 48 }, [](QPainter &p, const QRectF &r) { cameraDisc(p, r, false); } },
    { "tabImage_60", { 60, 60 }, [](QPainter &p, const QRectF &r) { cameraDisc(p, r, true); } },
    { "VevOzev_search_icon_normal", { 22, 22 },
        [](QPainter &p, const QRectF &) { magnifier(p, Qt::white); } },
    { "VevOzev_search_icon_selected", { 22, 22 },
        [](QPainter &p, const QRectF &) { magnifier(p, QColor("#BBBBBB")); } },
    { "live_chat_icon_message", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            // The disc goes first, as everything after it is painted on top.
            toolDisc(p, r);
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(9, 10, 18, 13), 4, 4);
            bubble.moveTo(13, 23);
            bubble.lineTo(12, 27);
            bubble.lineTo(17, 23);
            p.setPen(roundPen(Qt::white, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawPath(bubble);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(13.5 + i * 4.5, 16.5), 1.3, 1.3);
        } },
    { "live_chat_icon_share", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            toolDisc(p, r);
            p.setPen(roundPen(Qt::white, 1.8));
            // Without this the open tray would be filled as if its two ends were joined.
            p.setBrush(Qt::NoBrush);
            QPainterPath tray;
            // The tray's top stays open between x 13 and 23 to let the arrow's shaft through at
            // 18.
            tray.moveTo(13, 16);
            tray.lineTo(10, 16);
            tray.lineTo(10, 27);
            tray.lineTo(26, 27);
            tray.lineTo(26, 16);
            tray.lineTo(23, 16);
            p.drawPath(tray);
            p.drawLine(QPointF(18, 21), QPointF(18, 8));
            p.drawPolyline(QPolygonF({ QPointF(14, 12), QPointF(18, 8), QPointF(22, 12) }));
        } },
    { "live_chat_icon_camera", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            toolDisc(p, r);
            p.setPen(roundPen(Qt::white, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(8, 12, 20, 14), 3, 3);
            p.drawLine(QPointF(14, 12), QPointF(15.5, 9.5));
            p.drawLine(QPointF(15.5, 9.5), QPointF(20.5, 9.5));
            p.drawLine(QPointF(20.5, 9.5), QPointF(22, 12));
            // The turning arrows of the front and back camera switch.
            p.drawArc(QRectF(13.5, 14.5, 9, 9), 30 * 16, 150 * 16);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The two arcs cover 30 to 180 and 210 to 360 degrees, and the short strokes below sit
            // at the two 30 degree gaps.
            p.drawArc(QRectF(13.5, 14.5, 9, 9), 210 * 16, 150 * 16);
            p.drawLine(QPointF(22.2, 16.5), QPointF(22.3, 19));
            p.drawLine(QPointF(13.8, 21.5), QPointF(13.7, 19));
        } },
    { "live_chat_icon_gift_1", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            toolDisc(p, r);
            giftBox(p, 0, QColor("#FFD54A"));
        } },
    { "live_chat_icon_gift_2", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            toolDisc(p, r);
            // The box body stays where it is in the first gift picture; just the lid, the ribbon
            // colour and the two sparkles differ.
            giftBox(p, 2.5, QColor("#FFE98A"));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFE98A"));
            p.drawPath(starPath(QPointF(9, 10), 3, 1.2, 4));
            p.drawPath(starPath(QPointF(28, 9), 2.5, 1, 4));
        } },
    LQ_HEART(1),
    LQ_HEART(2),
    LQ_HEART(3),
    LQ_HEART(4),
    LQ_HEART(5),
    LQ_HEART(6),
    LQ_HEART(7),
    LQ_HEART(8),
    LQ_SPECIAL(9),
    LQ_SPECIAL(10),
    LQ_SPECIAL(11),
    LQ_SPECIAL(12),
    LQ_SPECIAL(13),
    LQ_SPECIAL(14),
    LQ_SPECIAL(15),
    // The small red packet that rains over the live activity.
    { "live_activity_redpacket_1", { 30, 40 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor("#FF4B3A"));
            g.setColorAt(1, QColor("#D91E1E"));
            roundedFill(p, r.adjusted(1, 1, -1, -1), 4, g);
            QPainterPath flap;
            // The flap follows the packet's outline by hand: the same 1 point inset and corners of
            // 4, for a 30 x 40 canvas. The curve's control point is at y 22, so its lowest point
            // is halfway, (12 + 22) / 2 = 17, where the gold seal is centred.
            flap.moveTo(1, 12);
            flap.quadTo(15, 22, 29, 12);
            flap.lineTo(29, 5);
            flap.quadTo(29, 1, 25, 1);
            flap.lineTo(5, 1);
            flap.quadTo(1, 1, 1, 5);
            flap.closeSubpath();
            p.fillPath(flap, QColor("#FF6A55"));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFD24A"));
            p.drawEllipse(QPointF(15, 17), 5.5, 5.5);
            // This box is the seal's bounding square, 5.5 either side of (15, 17); move both
            // together.
            glyph(p, QRectF(9.5, 11.5, 11, 11), QStringLiteral("福"), QColor("#D91E1E"), 8);
        } },
};

#undef LQ_HEART
#undef LQ_SPECIAL

} // namespace
} // namespace resgen
