// Pictures of the shell: the splash and the start page, the unread badges,
// the head placeholders and the drawer's menu icons.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace resgen
{
namespace
{

// Fills the table kApp, where an entry pairs a picture's name and size with the function that
// paints it. Larger pictures are built from smaller helpers: the splash, the window icon and the
// start logo all go through centreDisc, which ends by calling camera. The helpers leave their pen,
// brush or clip set on the painter, so a later step that needs another state must set it itself.
// The menu icons use fixed offsets in points, while the disc, the camera and the heads scale with
// the width they are given.
const QColor kOrange("#FF6600");
const QColor kWarm("#FFB347");
const QColor kBadgeRed("#FF3B30");
const QColor kMenuIcon("#FF7A1A");

void camera(QPainter &p, const QRectF &r, const QColor &body, const QColor &lens)
{
    // The camera is laid out on a 60 unit wide box. The body spans 17 to 43 across and 22 to 40
    // down, so its middle is (30, 31), and the lens, one unit below the centre of r, lands there
    // only while r is square.
    const qreal s = r.width() / 60;
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(r.x() + 17 * s, r.y() + 22 * s, 26 * s, 18 * s), 4 * s, 4 * s);
    p.setBrush(lens);
    p.drawEllipse(r.center() + QPointF(0, 1 * s), 5.5 * s, 5.5 * s);
}

void centreDisc(QPainter &p, const QRectF &r)
{
    // The light spot sits up and left of the middle. The far rim is about 0.68 of the width away
    // from it, just under the radius of 0.7, so the colour keeps changing right across the disc.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.13, r.width() * 0.13), r.width() * 0.7);
    g.setColorAt(0, kWarm);
    g.setColorAt(1, kOrange);
    p.setBrush(g);
    // The pen is centred on the outline: on a 100 wide disc it is 5 thick with half of that
    // outside the ellipse, which the inset of 2 below mostly absorbs.
    p.setPen(QPen(Qt::white, r.width() / 20));
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    camera(p, r, Qt::white, kOrange);
}

void head(QPainter &p, const QRectF &r, const QColor &background)
{
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(r);
    QPainterPath clip;
    clip.addEllipse(r);
    // The shoulders are an ellipse running from 0.6 to 1.2 of the width, past the bottom of the
    // disc, and this clip trims them to its round edge. Head and shoulders are measured from the
    // painter's origin, not from r, so r has to start at (0, 0) and be square.
    p.setClipPath(clip);
    const qreal s = r.width();
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.33, s * 0.2, s * 0.34, s * 0.34));
    p.drawEllipse(QRectF(s * 0.16, s * 0.6, s * 0.68, s * 0.6));
}

void badge(QPainter &p, const QRectF &r)
{
    // The half point inset takes 1 off the height, so the radius is exactly half of what is left:
    // 18 high gives a 17 high shape with radius 8.5. A square box thus becomes a circle, and a 26
    // or 32 wide one a pill with semicircular ends.
    roundedFill(p, r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2 - 0.5, kBadgeRed);
}

// The drawer's menu icons: orange line drawings on a 22 pt square.
QPen menuPen(qreal width = 1.6)
{
    QPen pen(kMenuIcon, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void diamondIcon(QPainter &p, const QRectF &r)
{
    const qreal x = r.x(), y = r.y();
    QPainterPath d;
    d.moveTo(x + 4, y + 8.5);
    d.lineTo(x + 7.5, y + 4);
    d.lineTo(x + 14.5, y + 4);
    d.lineTo(x + 18, y + 8.5);
    d.lineTo(x + 11, y + 18.5);
    d.closeSubpath();
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(d);
    // The crease joins the two widest corners, and the two facet lines below run from it to the
    // bottom tip at (11, 18.5), so a change to the outline must be carried over to them.
    p.drawLine(QPointF(x + 4, y + 8.5), QPointF(x + 18, y + 8.5));
    p.drawLine(QPointF(x + 9, y + 8.5), QPointF(x + 11, y + 18.5));
    p.drawLine(QPointF(x + 13, y + 8.5), QPointF(x + 11, y + 18.5));
}

void walletIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.x() + 3, r.y() + 6, 16, 12), 2.5, 2.5);
    p.drawLine(QPointF(r.x() + 5, r.y() + 6), QPointF(r.x() + 14, r.y() + 3));
    // The clasp ends at x 19, the same as the wallet's body, so their right edges coincide.
    p.drawRoundedRect(QRectF(r.x() + 13, r.y() + 10, 6, 4), 1.5, 1.5);
}

void missionIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.x() + 4.5, r.y() + 3.5, 13, 16), 2, 2);
    p.drawLine(QPointF(r.x() + 8.5, r.y() + 2.5), QPointF(r.x() + 13.5, r.y() + 2.5));
    QPainterPath tick;
    tick.moveTo(r.x() + 7.5, r.y() + 11.5);
    tick.lineTo(r.x() + 10, r.y() + 14);
    tick.lineTo(r.x() + 14.5, r.y() + 9);
    p.drawPath(tick);
}

void numberIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.x() + 2.5, r.y() + 5, 17, 12), 2, 2);
    p.drawEllipse(QPointF(r.x() + 7.5, r.y() + 10), 1.8, 1.8);
    p.drawLine(QPointF(r.x() + 5, r.y() + 14.5), QPointF(r.x() + 10, r.y() + 14.5));
    p.drawLine(QPointF(r.x() + 12.5, r.y() + 9), QPointF(r.x() + 17, r.y() + 9));
    p.drawLine(QPointF(r.x() + 12.5, r.y() + 12.5), QPointF(r.x() + 16, r.y() + 12.5));
}

void serviceIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
    // 16 is the upper half. The arc ends at half the height of its box, y 10, which is where the
    // two ear pieces begin.
    p.drawArc(QRectF(r.x() + 4, r.y() + 3, 14, 14), 0, 180 * 16);
    p.drawRoundedRect(QRectF(r.x() + 3, r.y() + 10, 3.5, 6), 1.2, 1.2);
    p.drawRoundedRect(QRectF(r.x() + 15.5, r.y() + 10, 3.5, 6), 1.2, 1.2);
    QPainterPath mic;
    // Starts at the bottom middle of the right ear piece: 15.5 plus half of 3.5 is 17.25, and 10
    // plus 6 is 16.
    mic.moveTo(r.x() + 17.25, r.y() + 16);
    mic.quadTo(r.x() + 17, r.y() + 19.5, r.x() + 12, r.y() + 19.5);
    p.drawPath(mic);
}

void storeIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    QPainterPath bag;
    bag.moveTo(r.x() + 4.5, r.y() + 7.5);
    bag.lineTo(r.x() + 17.5, r.y() + 7.5);
    bag.lineTo(r.x() + 16.5, r.y() + 19);
    bag.lineTo(r.x() + 5.5, r.y() + 19);
    bag.closeSubpath();
    p.drawPath(bag);
    // The handle's ends stop at y 7, half a point above the bag's edge at 7.5. The pen's round
    // caps add 0.8, which closes the gap.
    p.drawArc(QRectF(r.x() + 8, r.y() + 3, 6, 8), 0, 180 * 16);
}

void helpIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.center(), 8, 8);
    QPainterPath hook;
    hook.moveTo(r.x() + 8.5, r.y() + 8.5);
    hook.cubicTo(r.x() + 8.5, r.y() + 5.5, r.x() + 13.5, r.y() + 5.5, r.x() + 13.5, r.y() + 8.5);
    // The second curve starts where the first ended and finishes at (11, 13), straight above the
    // dot, leaving a gap of about 0.9 once the round cap is counted.
    hook.cubicTo(r.x() + 13.5, r.y() + 10.5, r.x() + 11, r.y() + 10.5, r.x() + 11, r.y() + 13);
    p.drawPath(hook);
    // The dot is filled, so the outline pen is switched off; otherwise it would add 0.8 to the
    // radius.
    p.setPen(Qt::NoPen);
    p.setBrush(kMenuIcon);
    p.drawEllipse(QPointF(r.x() + 11, r.y() + 15.8), 1.1, 1.1);
}

void gameIcon(QPainter &p, const QRectF &r)
{
    p.setPen(menuPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.x() + 2.5, r.y() + 6.5, 17, 10), 5, 5);
    // Both strokes of the cross are 4 long and meet at (8, 11.5), the middle height of the pad.
    p.drawLine(QPointF(r.x() + 6, r.y() + 11.5), QPointF(r.x() + 10, r.y() + 11.5));
    p.drawLine(QPointF(r.x() + 8, r.y() + 9.5), QPointF(r.x() + 8, r.y() + 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kMenuIcon);
    p.drawEllipse(QPointF(r.x() + 14.5, r.y() + 10), 1.2, 1.2);
    p.drawEllipse(QPointF(r.x() + 16, r.y() + 13), 1.2, 1.2);
}

// The window's icon: the camera disc on an orange rounded square.
void appIcon(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor("#FF9A3C"));
    g.setColorAt(1, QColor("#FF5E3A"));
    roundedFill(p, r, r.width() * 0.22, g);
    // A margin of 14% on each side leaves 72% for the disc: 64 wide gives about 46. The square has
    // to be painted first, as the disc lies on top of it.
    centreDisc(
        p, r.adjusted(r.width() * 0.14, r.width() * 0.14, -r.width() * 0.14, -r.width() * 0.14));
}

void splash(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor("#FF9A3C"));
    g.setColorAt(1, QColor("#FF5E3A"));
    p.fillRect(r, g);
    // The disc keeps its size of 100 while its top follows the height: 667 high puts it at about
    // 200 to 300. Both lines of text hang from its bottom edge, so moving the disc moves them as
    // well.
    const QRectF disc(r.center().x() - 50, r.height() * 0.3, 100, 100);
    centreDisc(p, disc);
    glyph(p, QRectF(0, disc.bottom() + 24, r.width(), 50), QStringLiteral("耀耀"), Qt::white, 40);
    glyph(p, QRectF(0, disc.bottom() + 80, r.width(), 24), QStringLiteral("看直播 · 交朋友"),
        QColor(255, 255, 255, 220), 16);
}

const PictureSet kApp {
    { "START_pagwwe.jpg", { 375, 667 }, splash },
    { "AppIcon", { 64, 64 }, appIcon },
    { "StartPage_Logo", { 120, 120 },
        [](QPainter &p, const QRectF &r) {
            // Takes 20 off both the width and the height, so the disc stays round at 100 by 100
            // and leaves room for the name below it.
            centreDisc(p, r.adjusted(10, 0, -10, -20));
            glyph(p, QRectF(0, 96, 120, 24), QStringLiteral("耀耀"), kOrange, 20);
        } },
    { "YaoXin_Cell_Unread_Circle", { 18, 18 }, badge },
    { "icon_unread_circle", { 18, 18 }, badge },
    { "YaoXin_Cell_Unread_Ellipse", { 26, 18 }, badge },
    { "YaoXin_Cell_Unread_Over_99", { 32, 18 }, badge },
    { "icon_head_boy", { 60, 60 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#7FB2F0")); } },
    { "icon_head_girl", { 60, 60 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#F59AC0")); } },
    { "icon_head_default", { 60, 60 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#C8C8C8")); } },
    { "LeftSlider_Dimond", { 22, 22 }, diamondIcon },
    { "LeftSlider_Wallet", { 22, 22 }, walletIcon },
    { "LeftSlider_Mission", { 22, 22 }, missionIcon },
    { "LeftSlider_Number", { 22, 22 }, numberIcon },
    { "LeftSlider_Service", { 22, 22 }, serviceIcon },
    { "LeftSlider_Store", { 22, 22 }, storeIcon },
    { "LeftSlider_Help", { 22, 22 }, helpIcon },
    { "LeftSlider_Game", { 22, 22 }, gameIcon },
    { "LeftSlider_Settings", { 20, 20 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(QColor("#555555"), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.center(), 4, 4);
            for (int i = 0; i < 8; ++i) {
                // Translation and rotation add up on the painter, so each ray starts again from
                // the saved state. The ray is always drawn pointing up and the rotation places it:
                // i = 2 turns it by 90 degrees, to the right.
                p.save();
                p.translate(r.center());
                p.rotate(i * 45);
                p.drawLine(QPointF(0, -6), QPointF(0, -8.5));
                p.restore();
            }
        } },
    { "LeftSider_Recharge", { 20, 20 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#F5B301"));
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            // Cut out, so the sign still shows when the button tints the picture.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            // Must stay the last step, because the clearing mode remains on and would erase with
            // whatever is drawn next. The white has no effect here; only the shape of the sign
            // counts.
            glyph(p, r, QStringLiteral("¥"), Qt::white, 12, "DejaVu Sans");
        } },
    { "LeftSlider_Balance_Diamond", { 16, 16 },
        [](QPainter &p, const QRectF &r) {
            QPainterPath d;
            d.moveTo(r.x() + 3, r.y() + 5);
            d.lineTo(r.x() + 6, r.y() + 2);
            d.lineTo(r.x() + 10, r.y() + 2);
            d.lineTo(r.x() + 13, r.y() + 5);
            d.lineTo(r.center().x(), r.y() + 14);
            d.closeSubpath();
            p.fillPath(d, QColor("#FF9A3C"));
        } },
    { "LeftSlider_Balance_Gold", { 16, 16 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(QColor("#D99A00"), 1));
            p.setBrush(QColor("#FFD23F"));
            // The inset of 1.5 leaves room for half of the 1 point outline, so the coin's outer
            // edge stays 1 point inside the picture.
            p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        } },
};

} // namespace
} // namespace resgen
