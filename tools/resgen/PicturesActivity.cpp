// Pictures of the live room's activity: the five red bag states (each with
// its wording; the client adds only the bag's name and the amount), the close
// icon, the full ring's slogan, the grabbers' card and its list mask, the
// corner's default picture, and the stand-in's activity pictures.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace resgen
{
namespace
{

const QColor kBagRed("#E8412F");
const QColor kBagDeep("#C8231B");
const QColor kBagGold("#F6D27A");

// The packet: a red card 170 x 196 in the middle of the 250 x 200 picture,
// its flap curving down to the seal.
void bagCard(QPainter &p, qreal sealY)
{
    // All coordinates are fixed, so the painter's origin has to be the picture's top left corner.
    // The card covers x 40 to 210 and y 2 to 198.
    const QRectF card(40, 2, 170, 196);
    QLinearGradient body(card.topLeft(), card.bottomLeft());
    body.setColorAt(0, kBagRed);
    body.setColorAt(1, kBagDeep);
    roundedFill(p, card, 14, body);
    QPainterPath flap;
    // The flap starts 14 below the top edge and bends in by 14, matching the radius given to the
    // card, so its upper corners follow the card's.
    flap.moveTo(card.left(), card.top() + 14);
    flap.quadTo(card.left(), card.top(), card.left() + 14, card.top());
    flap.lineTo(card.right() - 14, card.top());
    flap.quadTo(card.right(), card.top(), card.right(), card.top() + 14);
    flap.lineTo(card.right(), sealY - 28);
    // The control point is not on the curve: the flap's lowest point is halfway between its sides
    // and that point, which is sealY - 5. With sealY 96 the sides end at 68, the control point is
    // at 114 and the middle reaches 91.
    flap.quadTo(card.center().x(), sealY + 18, card.left(), sealY - 28);
    flap.closeSubpath();
    p.fillPath(flap, QColor("#F05A43"));
}

void seal(QPainter &p, const QPointF &centre, const QString &text)
{
    // The gradient's radius is 26 and the disc's 24, so the rim stops just short of the darker
    // gold.
    QRadialGradient gold(centre, 26);
    gold.setColorAt(0, QColor("#FFE9A8"));
    gold.setColorAt(1, QColor("#E9B949"));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(centre, 24, 24);
    glyph(p, QRectF(centre.x() - 24, centre.y() - 24, 48, 48), text, kBagDeep, 22);
}

void wording(QPainter &p, qreal y, const QString &text, qreal sizePt = 14)
{
    // Each row is as wide as the card and 24 high from y, so rows closer than 24 overlap.
    glyph(p, QRectF(40, y, 170, 24), text, kBagGold, sizePt);
}

// The layout shared by the bags that can't be grabbed. The two rows meet exactly, 62 + 24 = 86,
// and end at 110, above the flap's lowest point at 115.
void settledBag(QPainter &p, const QString &first, const QString &second)
{
    bagCard(p, 120);
    wording(p, 62, first);
    wording(p, 86, second);
    wording(p, 168, QStringLiteral("看看大家的手气 >"), 11);
}

void closeIcon(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // In the 22 pt icon the cross spans 7 to 15 both ways, inside a disc from 1 to 21.
    const QRectF x = r.adjusted(7, 7, -7, -7);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
}

// Nothing here reads this object: constructing it during static initialisation adds the entries to
// registry(). It must therefore stay, though it looks unused.
const PictureSet kActivityPictures {
    { "live_activity_redpacket_bg_open", { 250, 200 },
        [](QPainter &p, const QRectF &) {
            bagCard(p, 96);
            wording(p, 18, QStringLiteral("房间红包"), 13);
            // The seal covers y 56 to 104, so it hides the flap's lowest point at 91.
            seal(p, QPointF(125, 80), QStringLiteral("抢"));
            wording(p, 160, QStringLiteral("点击抢红包"), 12);
        } },
    { "live_activity_redpacket_bg_unaviliable", { 250, 200 },
        [](QPainter &p, const QRectF &) {
            settledBag(p, QStringLiteral("这个红包"), QStringLiteral("你暂时不能领取"));
        } },
    { "live_activity_redpacket_bg_late", { 250, 200 },
        [](QPainter &p, const QRectF &) {
            settledBag(p, QStringLiteral("手慢了"), QStringLiteral("红包已被抢完"));
        } },
    { "live_activity_redpacket_bg_money", { 250, 200 },
        [](QPainter &p, const QRectF &) {
            // The lower flap, down to 125 in the middle, leaves room: the rows take y 36 to 60 and
            // 110 to 134, and nothing is written between them.
            bagCard(p, 130);
            wording(p, 36, QStringLiteral("恭喜你抢到"), 13);
            wording(p, 110, QStringLiteral("已存入你的橙钻"), 11);
            wording(p, 168, QStringLiteral("看看大家的手气 >"), 11);
        } },
    { "live_activity_redpacket_bg_opened_by_myself", { 250, 200 },
        [](QPainter &p, const QRectF &) {
            settledBag(p, QStringLiteral("你已经抢过"), QStringLiteral("这个红包了"));
        } },
    { "live_activity_redpacket_icon_close", { 22, 22 }, closeIcon },
    { "live_activity_redpacket_icon_slogan", { 60, 30 },
        [](QPainter &p, const QRectF &) {
            // The gradient runs over the pill's own height, y 5 to 25, and the radius 10 is half
            // of that height, which makes the ends round.
            QLinearGradient pill(QPointF(0, 5), QPointF(0, 25));
            pill.setColorAt(0, QColor("#FF6A3D"));
            pill.setColorAt(1, kBagDeep);
            roundedFill(p, QRectF(2, 5, 56, 20), 10, pill);
            glyph(p, QRectF(2, 5, 56, 20), QStringLiteral("红包来袭"), QColor("#FFE9A8"), 11);
        } },
    { "live_activity_redpacket_bg_list", { 274, 289 },
        [](QPainter &p, const QRectF &) {
            const QRectF card(8, 6, 258, 280);
            roundedFill(p, card, 16, QColor("#FFF4E2"));
            QLinearGradient head(QPointF(0, 6), QPointF(0, 84));
            head.setColorAt(0, kBagRed);
            head.setColorAt(1, kBagDeep);
            QPainterPath top;
            top.addRoundedRect(card, 16, 16);
            QPainterPath band;
            band.addRect(QRectF(card.left(), card.top(), card.width(), 46));
            // Cutting the band with the rounded card keeps the head inside the card's top corners;
            // a plain rectangle would stick out of them.
            p.fillPath(top.intersected(band), head);
            QPainterPath arc;
            arc.moveTo(card.left(), 52);
            // The head bulges to y 68 in the middle, halfway between 52 and 84. The arc reaches
            // back up to 40, over the band that ends at 52, so no seam shows; both use the same
            // gradient in the same coordinates, so the overlap doesn't either.
            arc.quadTo(137, 84, card.right(), 52);
            arc.lineTo(card.right(), 40);
            arc.lineTo(card.left(), 40);
            arc.closeSubpath();
            p.fillPath(arc, head);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFE9A8"));
            // Centred on the card: 43.84 + 186.32 / 2 = 137, half of the 274 width. It ends at y
            // 70, just below the head's bulge.
            p.drawRoundedRect(QRectF(43.84, 40, 186.32, 30), 15, 15);
        } },
    { "live_activity_redpacket_list_mask", { 196, 238 },
        [](QPainter &p, const QRectF &r) {
            // Opaque in the middle, fading at the top and bottom edges.
            QLinearGradient fade(r.topLeft(), r.bottomLeft());
            fade.setColorAt(0, QColor(0, 0, 0, 0));
            // Each fade takes 6% of the height, about 14 pt of 238. Only the alpha changes; the
            // colour stays black.
            fade.setColorAt(0.06, QColor(0, 0, 0, 255));
            fade.setColorAt(0.94, QColor(0, 0, 0, 255));
            fade.setColorAt(1, QColor(0, 0, 0, 0));
            roundedFill(p, r, 8, fade);
        } },
    { "live_activity_default", { 60, 60 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor("#FF9A3D"));
            g.setColorAt(1, QColor("#E8412F"));
            roundedFill(p, r.adjusted(2, 2, -2, -2), 12, g);
            glyph(p, r.adjusted(0, 0, 0, 0), QStringLiteral("活动"), Qt::white, 16);
        } },
};

// These go to serviceRegistry(), apart from the client's pictures above, and are found by key. The
// set takes a vector, hence the parentheses around the braces.
const ServicePictureSet kActivityServicePictures({
    { QStringLiteral("activity/static"), { 60, 60 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor("#7B5CFF"));
            g.setColorAt(1, QColor("#FF4FA3"));
            roundedFill(p, r.adjusted(2, 2, -2, -2), 12, g);
            // The two text boxes overlap by 2 pt, y 8 to 32 and 30 to 52, which draws the lines
            // close together.
            glyph(p, QRectF(0, 8, 60, 24), QStringLiteral("周末"), Qt::white, 15);
            glyph(p, QRectF(0, 30, 60, 22), QStringLiteral("狂欢夜"), QColor("#FFE9A8"), 12);
        } },
    { QStringLiteral("activity/ring"), { 44, 44 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFD24A"));
            p.drawEllipse(r);
            p.setBrush(kBagRed);
            // The packet is centred on the disc at (22, 22). Its corners lie about 17 from there,
            // within the radius of 22, so gold shows all round it.
            p.drawRoundedRect(QRectF(12, 8, 20, 28), 3, 3);
            glyph(p, QRectF(12, 12, 20, 20), QStringLiteral("福"), QColor("#FFD24A"), 12);
        } },
});

} // namespace
} // namespace resgen
