// Pictures of the gifts: the combo banner (background, the word "送", the
// count's digits), the sender strip of the shows, the global banner's flying
// gifts, the combo send button, the panel's buttons, balances and placeholder.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace resgen
{
namespace
{

const QColor kGold("#F9C20A");
const QColor kOrange("#FF8A1F");
// The first colour stops of send_gifts_bg repeat kDeepPink and this colour as plain numbers, (232,
// 51, 109) and (255, 79, 139), to give them an alpha. A change of either constant has to be
// carried over there by hand.
const QColor kPink("#FF4F8B");
const QColor kDeepPink("#E8336D");

// A digit or "x" of the combo count: gold with a dark outline, slanted.
void countGlyph(QPainter &p, const QRectF &r, const QString &text)
{
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size follows the height and is cut to a whole number of pixels: a digit in its 26-point
    // box gets int(24.7) = 24, and the "x", whose box is lowered by 6 to a height of 20, gets 19.
    // The "x" is therefore smaller and sits lower than the digits beside it.
    font.setPixelSize(int(r.height() * 0.95));
    font.setBold(true);
    font.setItalic(true);
    QPainterPath path;
    // The tight rectangle is measured from the text's baseline, so its top is negative.
    // Subtracting its centre puts the ink, not the font's line box, in the middle of r: ink from
    // -18 to 0 has its centre at -9, which puts the baseline at 13 + 9 = 22 in a 26-point box.
    const QRectF bounds = QFontMetricsF(font).tightBoundingRect(text);
    path.addText(
        r.center().x() - bounds.center().x(), r.center().y() - bounds.center().y(), font, text);
    // The pen is centred on the glyph's edge, so 1.1 of the outline lies outside the letter and
    // 1.1 covers the fill.
    p.setPen(QPen(QColor("#7A2E00"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The gradient spans the box and not the glyph, so a given height has the same colour in all
    // ten digits and the number reads as one piece.
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, QColor("#FFF27A"));
    fill.setColorAt(1, kOrange);
    p.setBrush(fill);
    p.drawPath(path);
}

// A gift box: body, lid and ribbon, in the given colours.
void giftBox(QPainter &p, const QRectF &r, const QColor &box, const QColor &ribbon)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    // The parts are fractions of r. At 60 x 60 the body runs from y 25.2 to 52.8 and the lid from
    // 18 to 26.4, so they overlap by 1.2 and no gap opens at the joint. With translucent colours
    // that strip shows a little denser.
    const QRectF body(r.left() + 0.18 * w, r.top() + 0.42 * h, 0.64 * w, 0.46 * h);
    const QRectF lid(r.left() + 0.12 * w, r.top() + 0.30 * h, 0.76 * w, 0.14 * h);
    p.setPen(Qt::NoPen);
    p.setBrush(box);
    p.drawRoundedRect(body, 0.04 * w, 0.04 * w);
    // lighter() keeps the alpha and cannot brighten white, so for the white placeholder the lid
    // has the body's colour; with a darker colour it stands out.
    p.setBrush(box.lighter(115));
    p.drawRoundedRect(lid, 0.03 * w, 0.03 * w);
    p.setBrush(ribbon);
    // The vertical ribbon is drawn over both lid and body, which is why it comes after them. The
    // two loops of the bow mirror each other about the centre, from 0.24 to 0.48 and from 0.52 to
    // 0.76 of the width, and dip 0.02 of the height into the lid.
    p.drawRect(QRectF(r.center().x() - 0.06 * w, lid.top(), 0.12 * w, body.bottom() - lid.top()));
    p.drawEllipse(QRectF(r.center().x() - 0.26 * w, r.top() + 0.14 * h, 0.24 * w, 0.18 * h));
    p.drawEllipse(QRectF(r.center().x() + 0.02 * w, r.top() + 0.14 * h, 0.24 * w, 0.18 * h));
}

// The combo button's countdown digit.
void countdownDigit(QPainter &p, const QRectF &r, const QString &digit)
{
    glyph(p, r, digit, Qt::white, 36, "DejaVu Sans");
}

// A diamond of the panel's balance row.
void diamond(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    // The corners use the width and height but not the position of r, so r has to start at the
    // origin. At 23 x 23 the flat top lies at y 5.06, the widest points at 9.66 and the tip at
    // 20.7.
    QPolygonF gem({ QPointF(0.22 * w, 0.22 * h), QPointF(0.78 * w, 0.22 * h),
        QPointF(0.95 * w, 0.42 * h), QPointF(0.5 * w, 0.9 * h), QPointF(0.05 * w, 0.42 * h) });
    // The gradient runs between the gem's own top and tip, so both end colours are reached inside
    // the shape.
    QLinearGradient g(0, 0.22 * h, 0, 0.9 * h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(g);
    p.drawPolygon(gem);
    // This line joins the two widest corners with the outline's pen and splits the gem into crown
    // and lower part. Its 0.42 must stay equal to the one in the polygon.
    p.drawLine(QPointF(0.05 * w, 0.42 * h), QPointF(0.95 * w, 0.42 * h));
}

// An entry ties a name and a size to the function that paints it. Several painters use fixed
// coordinates that suit the size given beside them, so a new size means new coordinates too.
const PictureSet kGift {
    // The combo banner's band: a pink-to-clear pill.
    { "send_gifts_bg", { 230, 47 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor(232, 51, 109, 220));
            // The stop at 0.7 falls at x 161. From there to the right end red, green and blue stay
            // the same and the alpha alone drops from 120 to 0, so the band fades without changing
            // its hue.
            g.setColorAt(0.7, QColor(255, 79, 139, 120));
            g.setColorAt(1, QColor(255, 79, 139, 0));
            // The band is inset by 4 above and below, which leaves 39 of 47, and the radius of
            // 19.5 is half of that, giving fully round ends. The 8 is twice the inset and has to
            // change with it.
            roundedFill(p, r.adjusted(0, 4, 0, -4), (r.height() - 8) / 2, g);
        } },
    { "send_gifts_give", { 24, 24 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kGold);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            glyph(p, r, QStringLiteral("送"), QColor("#8A3B00"), 14);
        } },
    { "send_gifts_x", { 14, 26 },
        [](QPainter &p, const QRectF &r) { countGlyph(p, r.adjusted(0, 6, 0, 0), "x"); } },
    // The sender strip of the shows: a dark pill, stretched between 20-point caps.
    { "gift_animation_userInfo_bg", { 60, 32 },
        [](QPainter &p, const QRectF &r) {
            // The radius of 16 is half the height and smaller than the 20-point caps, so the
            // curves stay inside the parts that are not stretched.
            roundedFill(p, r, 16, QColor(0, 0, 0, 120));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(255, 210, 90, 160), 1));
            p.setBrush(Qt::NoBrush);
            // Half a point of inset keeps the 1-point line wholly inside the pill, and the radius
            // shrinks by the same half so that the rim follows the fill's edge.
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
        } },
    { "gift_animation_userInfo_face_bg", { 32, 32 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#D8D8D8"));
            p.drawEllipse(r);
            p.setBrush(QColor("#B0B0B0"));
            p.drawEllipse(QRectF(11, 6, 10, 10));
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this
            // is the upper half of the ellipse: shoulders from y 18 down to a flat edge at y 27,
            // where they still fit inside the disc.
            p.drawChord(QRectF(6, 18, 20, 18), 0, 180 * 16);
        } },
    // The global banner's flying gifts.
    { "gift_icon_global_cupid", { 80, 80 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath heart;
            // The outline starts at the lower tip, climbs the left side to the notch at (40, 26)
            // and returns down the right. The right half is the left one mirrored by x -> 80 - x,
            // for example 8 to 72 and 30 to 50; move points in pairs to keep it even.
            heart.moveTo(40, 68);
            heart.cubicTo(8, 46, 10, 16, 30, 16);
            heart.cubicTo(36, 16, 40, 22, 40, 26);
            heart.cubicTo(40, 22, 44, 16, 50, 16);
            heart.cubicTo(70, 16, 72, 46, 40, 68);
            QRadialGradient g(QPointF(32, 30), 40);
            g.setColorAt(0, QColor("#FF9BBF"));
            g.setColorAt(1, kDeepPink);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(heart);
            p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
            // The arrow is drawn after the heart so that it crosses in front. Its shaft ends at
            // (72, 14), inside the triangle of the head, so the two join without a gap.
            p.drawLine(QPointF(8, 64), QPointF(72, 14));
            p.setBrush(kGold);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({ QPointF(74, 12), QPointF(62, 14), QPointF(70, 22) }));
            (void)r;
        } },
    { "gift_icon_global_wine", { 80, 80 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath glass;
            glass.moveTo(22, 10);
            glass.lineTo(58, 10);
            glass.cubicTo(60, 36, 50, 46, 40, 46);
            glass.cubicTo(30, 46, 20, 36, 22, 10);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawPath(glass);
            QPainterPath wine;
            // The wine is painted over the translucent glass and kept 2 points inside it at the
            // rim's sides and at the bottom, 44 against 46, so the white outline stays visible.
            wine.moveTo(24, 24);
            wine.lineTo(56, 24);
            wine.cubicTo(54, 38, 48, 44, 40, 44);
            wine.cubicTo(32, 44, 26, 38, 24, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#A1123A"));
            p.drawPath(wine);
            p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(40, 46), QPointF(40, 66));
            // The foot's 3-point line covers y 66.5 to 69.5, and the stem's round end reaches
            // 67.5, so they touch.
            p.drawLine(QPointF(28, 68), QPointF(52, 68));
        } },
    // The combo send button: an orange disc, its countdown ring, "连送" and the digits.
    { "send_gift_btn_bg", { 120, 120 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            // The bright spot lies up and left at (46, 46). The far edge of the disc is about 70
            // away from it, less than the radius of 80, so the shading is still short of full
            // orange there.
            QRadialGradient g(r.center() - QPointF(14, 14), 80);
            g.setColorAt(0, QColor("#FFC15E"));
            g.setColorAt(1, kOrange);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(r.adjusted(10, 10, -10, -10));
        } },
    { "send_gift_btn_ani", { 120, 120 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor("#FFF3A0"), 6));
            p.setBrush(Qt::NoBrush);
            // The ring's middle has a radius of 55 and its pen is 6 wide, so it covers 52 to 58.
            // The disc of send_gift_btn_bg ends at 50 in a box of the same size, which leaves a
            // 2-point gap when one is laid centred on the other.
            p.drawEllipse(r.adjusted(5, 5, -5, -5));
        } },
    { "send_gift_btn_word", { 120, 18 },
        [](QPainter &p, const QRectF &r) { glyph(p, r, QStringLiteral("连送"), Qt::white, 15); } },
    { "send_gift_btn_time_1", { 120, 42 },
        [](QPainter &p, const QRectF &r) { countdownDigit(p, r, "1"); } },
    { "send_gift_btn_time_2", { 120, 42 },
        [](QPainter &p, const QRectF &r) { countdownDigit(p, r, "2"); } },
    { "send_gift_btn_time_3", { 120, 42 },
        [](QPainter &p, const QRectF &r) { countdownDigit(p, r, "3"); } },
    // The panel's send button, the charge arrow and the balances.
    { "chat_gift_btn_send", { 60, 30 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, kPink);
            g.setColorAt(1, kOrange);
            roundedFill(p, r, 15, g);
            glyph(p, r, QStringLiteral("发送"), Qt::white, 14);
        } },
    { "chat_gift_btn_arrow", { 8, 14 },
        [](QPainter &p, const QRectF &) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kGold, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({ QPointF(2, 2), QPointF(6, 7), QPointF(2, 12) }));
        } },
    { "common_assets_diamond_23x23", { 23, 23 },
        [](QPainter &p, const QRectF &r) { diamond(p, r, QColor("#FFD08A"), kOrange); } },
    { "common_assets_gold_23x23", { 23, 23 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            // The farthest point of the coin is about 13.7 from this offset centre, just beyond
            // the radius of 13, so the lower right rim reaches the full dark gold.
            QRadialGradient g(r.center() - QPointF(3, 3), 13);
            g.setColorAt(0, QColor("#FFF1A6"));
            g.setColorAt(1, QColor("#E0A800"));
            p.setPen(QPen(QColor("#B98500"), 1));
            p.setBrush(g);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            glyph(p, r, QStringLiteral("耀"), QColor("#9A6A00"), 11);
        } },
    { "icon_gift_placehold", { 60, 60 },
        [](QPainter &p, const QRectF &r) {
            giftBox(p, r, QColor(255, 255, 255, 70), QColor(255, 255, 255, 110));
        } },
    // The chosen cell's frame in the panel.
    { "gift_cell_selected_bg", { 75, 105 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kGold, 1.5));
            // This is kGold written out with an alpha of 30, a faint tint under the frame.
            p.setBrush(QColor(249, 194, 10, 30));
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
        } },
    // The banner's face placeholder.
    { "VevOzev_icon_mi", { 47, 47 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFE3EC"));
            p.drawEllipse(r);
            glyph(p, r, QStringLiteral("耀"), kPink, 22);
        } },
};

// The count's ten digits.
struct CountDigits {
    // The digits differ in name and text alone, so a loop adds them to registry() instead of ten
    // table entries. It runs when kCountDigits is constructed, at static initialization; the
    // object has no other purpose.
    CountDigits()
    {
        // The array is static so that the pointers taken with constData() still point to live text
        // after the constructor returns. A name's position is the digit it stands for.
        static const QByteArray names[10] = { "send_gifts_number0", "send_gifts_number1",
            "send_gifts_number2", "send_gifts_number3", "send_gifts_number4", "send_gifts_number5",
            "send_gifts_number6", "send_gifts_number7", "send_gifts_number8",
            "send_gifts_number9" };
        // The digit is captured by value because the painter runs after the loop has ended: d = 7
        // registers send_gifts_number7, which draws "7".
        for (int d = 0; d < 10; ++d)
            registry().push_back({ names[d].constData(), { 18, 26 },
                [d](QPainter &p, const QRectF &r) { countGlyph(p, r, QString::number(d)); } });
    }
} kCountDigits;

} // namespace
} // namespace resgen
