// Pictures of the message centre: the fixed rows' heads, the official mark
// and the drop menu's background, highlights and separator.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kOrange("#FF6600");
const QColor kBlue("#3D8BFF");
const QColor kGreen("#2DBE60");
const QColor kMenuHighlight("#EDEDED");

// A coloured disc with a white glyph in its middle.
void discWith(QPainter &p, const QRectF &r, const QColor &color, const QString &text)
{
    // With no pen the disc has no outline, and the one-point inset keeps its smoothed edge inside
    // the picture.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    // glyph sets its own pen, so the missing one above does not matter here. On the 60-point head
    // the size is 60 * 0.42 = 25.2, which glyph cuts to 25.
    glyph(p, r, text, Qt::white, r.width() * 0.42);
}

// A bell: the notifications' head.
void bell(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    // The shape is laid out on a 60 by 60 grid and s scales it to r, so the 60-point entry gives s
    // = 1 and another size keeps the proportions.
    const qreal s = r.width() / 60;
    QPainterPath body;
    body.moveTo(r.x() + 18 * s, r.y() + 40 * s);
    body.cubicTo(r.x() + 22 * s, r.y() + 34 * s, r.x() + 18 * s, r.y() + 16 * s, r.x() + 30 * s,
        r.y() + 16 * s);
    // This curve mirrors the first one about x = 30; a change to one side needs the same change
    // here, or the bell leans.
    body.cubicTo(r.x() + 42 * s, r.y() + 16 * s, r.x() + 38 * s, r.y() + 34 * s, r.x() + 42 * s,
        r.y() + 40 * s);
    body.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(body);
    // The clapper uses the white brush still set from the body. Its centre at 44 and radius of 3.5
    // put its top at 40.5, just under the bell's lower edge at 40.
    p.drawEllipse(QPointF(r.x() + 30 * s, r.y() + 44 * s), 3.5 * s, 3.5 * s);
}

// A headset: the service account's head.
void headset(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const qreal s = r.width() / 60;
    p.setPen(QPen(Qt::white, 3.5 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so 0
    // and 180 * 16 draw the upper half: from x = 44 over the top to x = 16, both ends at y = 28.
    p.drawArc(QRectF(r.x() + 16 * s, r.y() + 14 * s, 28 * s, 28 * s), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The ear pads are filled, so the band's pen has to be off by now. They start at y = 27 and
    // span 13 to 21 and 39 to 47, which covers the band's two ends.
    p.drawRoundedRect(QRectF(r.x() + 13 * s, r.y() + 27 * s, 8 * s, 13 * s), 3 * s, 3 * s);
    p.drawRoundedRect(QRectF(r.x() + 39 * s, r.y() + 27 * s, 8 * s, 13 * s), 3 * s, 3 * s);
}

// The half-point inset keeps the smoothed edge inside the small square; at 16 points the character
// is 11.2, cut to 11.
void officialMark(QPainter &p, const QRectF &r)
{
    roundedFill(p, r.adjusted(0.5, 0.5, -0.5, -0.5), 3, kOrange);
    glyph(p, r, QStringLiteral("官"), Qt::white, r.height() * 0.7);
}

// The menu: a white rounded panel with a small arrow at its top right.
void menuBackground(QPainter &p, const QRectF &r)
{
    QPainterPath panel;
    panel.addRoundedRect(r.adjusted(1, 6, -1, -1), 4, 4);
    QPainterPath arrow;
    // On the 95-point menu the arrow's base runs from x = 77 to 89 at y = 6, the panel's top edge.
    // The panel ends at 94 and its corner takes 4, so the base stays on the straight part; a
    // larger radius or a smaller offset would run into the curve.
    arrow.moveTo(r.right() - 18, r.top() + 6);
    arrow.lineTo(r.right() - 12, r.top());
    arrow.lineTo(r.right() - 6, r.top() + 6);
    arrow.closeSubpath();
    p.setPen(QPen(QColor("#D8D8D8"), 0.5));
    p.setBrush(Qt::white);
    // Uniting the two paths gives one outline around both. Drawn apart, the grey border would also
    // cross the foot of the arrow.
    p.drawPath(panel.united(arrow));
}

// Two people, one behind the other: the older message centre's friends button.
void twoPeople(QPainter &p, const QRectF &r)
{
    const qreal s = r.width() / 24;
    p.setPen(Qt::NoPen);
    // The person behind is drawn first and half transparent, so that the solid white one drawn
    // afterwards covers it where they meet.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(r.x() + 16 * s, r.y() + 8 * s), 3.5 * s, 3.5 * s);
    // A chord from 0 to 180 degrees fills only the upper half of its ellipse, which makes the
    // shoulders: this box is 12 high from 12.5, so the flat edge lies at 18.5.
    p.drawChord(QRectF(r.x() + 10 * s, r.y() + 12.5 * s, 12 * s, 12 * s), 0, 180 * 16);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(r.x() + 9 * s, r.y() + 9 * s), 4 * s, 4 * s);
    p.drawChord(QRectF(r.x() + 2 * s, r.y() + 14 * s, 14 * s, 14 * s), 0, 180 * 16);
}

// A microphone on a purple disc: the group's broadcasting member without a picture.
void voiceFace(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#8E5CF7"));
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    const qreal s = r.width() / 70;
    p.setBrush(Qt::white);
    // The radius of 6 is half the width of 12, so the microphone's ends are full half circles.
    p.drawRoundedRect(QRectF(r.x() + 29 * s, r.y() + 16 * s, 12 * s, 24 * s), 6 * s, 6 * s);
    p.setPen(QPen(Qt::white, 3 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starting at 180 degrees and turning 180 more draws the lower half, a cradle open at the top.
    // Its lowest point is y = 22 + 24 = 46, where the stem below begins; move one and the other
    // must follow.
    p.drawArc(QRectF(r.x() + 23 * s, r.y() + 22 * s, 24 * s, 24 * s), 180 * 16, 180 * 16);
    p.drawLine(QPointF(r.x() + 35 * s, r.y() + 46 * s), QPointF(r.x() + 35 * s, r.y() + 53 * s));
}

// Each entry gives a file name without its suffix, a size in points and the function that draws
// it. The menu's height of 94 equals the arrow's 6 plus twice the highlights' 44, so these sizes
// should change together.
const PictureSet kYaoXinPictures {
    { "YaoXin_Nav_YaoYou", { 24, 24 }, twoPeople },
    { "icon_voice_btn", { 70, 70 }, voiceFace },
    { "YaoXin_Cell_Official", { 60, 60 },
        [](QPainter &p, const QRectF &r) { discWith(p, r, kOrange, "耀"); } },
    { "YaoXin_Cell_Notification", { 60, 60 }, bell },
    { "YaoXin_Cell_My_Service", { 60, 60 }, headset },
    { "YaoXin_Cell_Official_Mark", { 16, 16 }, officialMark },
    { "groupchat_down_menu_bg", { 95, 94 }, menuBackground },
    { "groupchat_up_selected_bg", { 95, 44 },
        [](QPainter &p, const QRectF &r) { p.fillRect(r, kMenuHighlight); } },
    { "groupchat_down_selected_bg", { 95, 44 },
        [](QPainter &p, const QRectF &r) { p.fillRect(r, kMenuHighlight); } },
    { "groupchat_down_menu_seperate", { 75, 1 },
        [](QPainter &p, const QRectF &r) { p.fillRect(r, QColor("#E5E5E5")); } },
};

} // namespace
} // namespace resgen
