// Pictures of the chat input bar, the voice panel and the voice bubbles.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

// The table below copies these colours into its entries while it is being constructed, so they
// have to be defined above it in this file.
const QColor kIdle("#8A8B8D");
const QColor kPicked("#FFB400");
const QColor kVoiceOrange("#FF8A00");

// Round caps and joins soften the ends and corners of the line icons; the width is left to the
// caller because the icons are drawn at different sizes.
QPen strokePen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The measures are fractions of r, unlike in the other icons, because the hold-to-talk button
// draws the same microphone at 60 x 60. The pen scales too, from 2.1 at 30 points to 4.2 at 60.
void microphone(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(c, r.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width(), h = r.height();
    p.drawRoundedRect(
        QRectF(r.x() + w * 0.38, r.y() + h * 0.16, w * 0.24, h * 0.42), w * 0.12, w * 0.12);
    // Starting at 180 degrees and turning counter-clockwise by 180 gives the lower half of the
    // ellipse, the cradle under the capsule. Its lowest point is at 0.7 of the height, where the
    // stem begins.
    p.drawArc(QRectF(r.x() + w * 0.28, r.y() + h * 0.3, w * 0.44, h * 0.4), 180 * 16, 180 * 16);
    p.drawLine(QPointF(r.center().x(), r.y() + h * 0.7), QPointF(r.center().x(), r.y() + h * 0.84));
}

void camera(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4, 9, -4, -6), 3, 3);
    // The body spans y 9 to 24, so the 1.5 moves the lens from the picture's centre at 15 to the
    // body's centre at 16.5.
    p.drawEllipse(QPointF(r.center().x(), r.center().y() + 1.5), 5, 5);
    // The viewfinder's hump is three strokes standing on the body's top edge at y 9. The points
    // are fixed and centred on x 15, so they need the 30 x 30 box that tool() gives.
    p.drawLine(QPointF(11, 9), QPointF(13, 6)), p.drawLine(QPointF(13, 6), QPointF(17, 6)),
        p.drawLine(QPointF(17, 6), QPointF(19, 9));
}

void face(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(4, 4, -4, -4));
    p.setBrush(c);
    // The pen is still 2 wide here, so the eyes come out with a radius of 2.2 rather than 1.2.
    p.drawEllipse(QPointF(11.5, 12.5), 1.2, 1.2), p.drawEllipse(QPointF(18.5, 12.5), 1.2, 1.2);
    p.setBrush(Qt::NoBrush);
    // The smile runs from 200 to 340 degrees through the bottom of its ellipse, so its corners
    // turn up.
    p.drawArc(QRectF(10, 12, 10, 8), 200 * 16, 140 * 16);
}

void packet(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(r.adjusted(7, 4, -7, -4), 2.5, 2.5);
    p.setBrush(Qt::white);
    // The seal is white in both states; the colour passed in changes just the envelope.
    p.drawEllipse(QPointF(r.center().x(), 13), 3, 3);
}

void giftBox(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(6, 12, -6, -5));
    // The lid's box ends at y 12, exactly where the body starts, so the two outlines share one
    // line. It is 1 point wider than the body on either side.
    p.drawRect(r.adjusted(5, 8, -5, -18));
    p.drawLine(QPointF(15, 8), QPointF(15, 25));
    // The loops are three-quarter circles that meet at (15, 6). The left one leaves out its lower
    // right quarter and the right one its lower left, so both open towards the knot.
    p.drawArc(QRectF(9, 3, 6, 6), 0, 270 * 16), p.drawArc(QRectF(15, 3, 6, 6), -90 * 16, 270 * 16);
}

void live(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(strokePen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(4, 8, -9, -8), 3, 3);
    p.setBrush(c);
    // The lens touches the body's right edge at x 21 and is centred on y 15 like the body; moving
    // one means moving the other.
    p.drawPolygon(
        QPolygonF({ QPointF(21, 13), QPointF(26, 10), QPointF(26, 20), QPointF(21, 17) }));
}

using Drawer = void (*)(QPainter &, const QRectF &, const QColor &);

// Turns a drawing function with a colour into a table entry, so one function serves the normal and
// the selected picture. Both are captured by value, since the painter runs after this call has
// returned. The size is fixed at 30 x 30, which the functions with absolute coordinates depend on.
Picture tool(const char *name, Drawer draw, const QColor &color)
{
    return { name, { 30, 30 }, [draw, color](QPainter &p, const QRectF &r) { draw(p, r, color); } };
}

void atSign(QPainter &p, const QRectF &r, const QColor &c)
{
    glyph(p, r, QStringLiteral("@"), c, 20);
}

void bubble(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge)
{
    // A default-constructed QColor is invalid and means no edge; the orange bubble is drawn that
    // way.
    p.setPen(edge.isValid() ? QPen(edge, 1) : Qt::NoPen);
    p.setBrush(fill);
    // With corners of 10 in a 40-point picture, the sides are straight from 10.5 to 29.5, and that
    // middle can be stretched without distorting the corners.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void playGlyph(QPainter &p, const QRectF &r, const QColor &c, bool stop)
{
    p.setPen(strokePen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The square spans 11 to 19, centred on 15. The triangle spans 12 to 21, further right,
    // because its weight lies at its left side: the mean of its corners is again 15.
    if (stop)
        p.drawRect(QRectF(11, 11, 8, 8));
    else
        p.drawPolygon(QPolygonF({ QPointF(12, 9), QPointF(21, 15), QPointF(12, 21) }));
}

// The wave: a dot and up to three arcs opening away from the play button.
void wave(QPainter &p, const QRectF &r, const QColor &c, int arcs, bool towardsRight)
{
    // The mirroring below changes the painter's transform, so the state is saved here and restored
    // at the end; otherwise later drawing would be flipped as well.
    p.save();
    if (!towardsRight) {
        // Moving by the width and then flipping maps x to width - x. In a 100-point picture the
        // dot at 38 lands at 62 and the arcs open to the left, with no second set of coordinates.
        p.translate(r.width(), 0);
        p.scale(-1, 1);
    }
    // The 12 to the left balances the arcs, which reach 18 to the right. In the 36-point side
    // marks the dot is at x 6 and the last arc at 24, so the wave still fits.
    const QPointF origin(r.width() / 2 - 12, r.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(origin, 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(strokePen(c, 2.2));
    for (int i = 1; i <= arcs; ++i) {
        const qreal radius = 6.0 * i;
        // The arc runs from -50 to 50 degrees, evenly about the horizontal, at radii of 6, 12 and
        // 18.
        p.drawArc(QRectF(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius),
            -50 * 16, 100 * 16);
    }
    p.restore();
}

// A contact's wave is orange and opens to the right; one's own is white and opens to the left.
// Frames 1 to 4 show 3, 1, 2 and 3 arcs, so playing them in order makes the wave grow from one
// arc, and frame 1 looks like frame 4.
Picture waveFrame(const char *name, int frame, bool own)
{
    return { name, { 100, 40 }, [frame, own](QPainter &p, const QRectF &r) {
                // The first frame is also the resting picture: every arc.
                wave(
                    p, r, own ? QColor(Qt::white) : kVoiceOrange, frame == 1 ? 3 : frame - 1, !own);
            } };
}

const PictureSet inputBar {
    tool("icon_voice_normal", microphone, kIdle),
    tool("icon_voice_selected", microphone, kPicked),
    tool("icon_camera_normal", camera, kIdle),
    tool("icon_camera_selected", camera, kPicked),
    tool("icon_emotion_normal", face, kIdle),
    tool("icon_emotion_selected", face, kPicked),
    tool("icon_redPacket_normal", packet, QColor("#E8543E")),
    tool("icon_redPacket_selected", packet, kPicked),
    tool("icon_gift_normal", giftBox, kIdle),
    tool("icon_gift_selected", giftBox, kPicked),
    tool("icon_at_normal", atSign, kIdle),
    tool("icon_at_selected", atSign, kPicked),
    tool("icon_live_normal", live, kIdle),
    tool("icon_live_selected", live, kPicked),
    // The bar chat's broadcast switch, off and on.
    { "bar_self", { 38, 26 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, 13, QColor("#D5D6D8"));
            glyph(p, r, QStringLiteral("弹幕"), QColor("#6B6C6E"), 10);
        } },
    { "bar_broadcast", { 38, 26 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, 13, kPicked);
            glyph(p, r, QStringLiteral("广播"), Qt::white, 10);
        } },
    { "bar_diamond", { 14, 14 },
        [](QPainter &p, const QRectF &) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FF6C8F"));
            // The points ignore the rectangle and fill the 14-point width from edge to edge, so
            // they hold for this size alone.
            p.drawPolygon(QPolygonF(
                { QPointF(3, 2), QPointF(11, 2), QPointF(14, 6), QPointF(7, 13), QPointF(0, 6) }));
        } },
    // The voice bubbles (stretched by their middle) and their buttons.
    { "message_bg_other", { 40, 40 },
        [](QPainter &p, const QRectF &r) { bubble(p, r, Qt::white, QColor("#E2E2E2")); } },
    { "icon_text_bg_self_right", { 40, 40 },
        [](QPainter &p, const QRectF &r) { bubble(p, r, kVoiceOrange, QColor()); } },
    { "icon_play_orange", { 30, 30 },
        [](QPainter &p, const QRectF &r) { playGlyph(p, r, kVoiceOrange, false); } },
    { "icon_voice_stop_orange", { 30, 30 },
        [](QPainter &p, const QRectF &r) { playGlyph(p, r, kVoiceOrange, true); } },
    { "icon_play_white", { 30, 30 },
        [](QPainter &p, const QRectF &r) { playGlyph(p, r, Qt::white, false); } },
    { "icon_voice_stop_white", { 30, 30 },
        [](QPainter &p, const QRectF &r) { playGlyph(p, r, Qt::white, true); } },
    waveFrame("voice_gif_left_1.tiff", 1, false),
    waveFrame("voice_gif_left_2.tiff", 2, false),
    waveFrame("voice_gif_left_3.tiff", 3, false),
    waveFrame("voice_gif_left_4.tiff", 4, false),
    waveFrame("voice_gif_right_1.tiff", 1, true),
    waveFrame("voice_gif_right_2.tiff", 2, true),
    waveFrame("voice_gif_right_3.tiff", 3, true),
    waveFrame("voice_gif_right_4.tiff", 4, true),
    // The password bubble: a card with a point down to the bar.
    { "icon_password_tip_bg", { 180, 80 },
        [](QPainter &p, const QRectF &r) {
            QPainterPath path;
            // The card stops at y 71.5 of 80 to leave room for the point, whose tip is at (32,
            // 79). The half-point inset keeps the 1-point edge inside the picture. The point's x
            // values are fixed, so it stays near the left end whatever the width.
            path.addRoundedRect(QRectF(0.5, 0.5, r.width() - 1, r.height() - 9), 8, 8);
            path.moveTo(24, r.height() - 9);
            path.lineTo(32, r.height() - 1);
            path.lineTo(40, r.height() - 9);
            p.setPen(QPen(QColor("#F0C040"), 1));
            p.setBrush(QColor("#FFF8E0"));
            p.drawPath(path.simplified());
        } },
    // The hold-to-talk button and its two side marks.
    { "icon_voice_hold_normal", { 110, 110 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(kPicked);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            // Insetting by 25 leaves 60 x 60 in the middle for the microphone. It sets its own pen
            // and brush, so it has to follow the disc.
            microphone(p, r.adjusted(25, 25, -25, -25), Qt::white);
        } },
    { "icon_voice_hold_pressed", { 110, 110 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            // Apart from this darker fill the drawing matches icon_voice_hold_normal; keep the
            // geometry equal so that nothing shifts when the button is pressed.
            p.setBrush(QColor("#E09A00"));
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            microphone(p, r.adjusted(25, 25, -25, -25), Qt::white);
        } },
    { "icon_voice_side_left", { 36, 36 },
        [](QPainter &p, const QRectF &r) { wave(p, r, kIdle, 3, false); } },
    { "icon_voice_side_right", { 36, 36 },
        [](QPainter &p, const QRectF &r) { wave(p, r, kIdle, 3, true); } },
};

} // namespace
} // namespace resgen
