// Pictures of the official messages and the recommended anchors: the card
// background, the picture placeholder, the time pill, the heart of the card
// page, the grid's chosen mark and the grid's two title pictures.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kGold("#F9C20A");
const QColor kHeart("#FF4F6D");
const QColor kCardEdge("#E6E6E6");
const QColor kPlaceholder("#DADDE3");
const QColor kPlaceholderMark("#B5BAC4");
const QColor kTimePill("#CFCFCF");

// A white card with a thin edge; stretched with 5-point caps.
void cardBackground(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kCardEdge, 0.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A grey field with a mountain and a sun, for a picture still loading.
void picturePlaceholder(QPainter &p, const QRectF &r)
{
    p.fillRect(r, kPlaceholder);
    const qreal s = r.height() / 100;
    QPainterPath hills;
    hills.moveTo(r.center().x() - 40 * s, r.center().y() + 22 * s);
    hills.lineTo(r.center().x() - 10 * s, r.center().y() - 14 * s);
    hills.lineTo(r.center().x() + 8 * s, r.center().y() + 6 * s);
    hills.lineTo(r.center().x() + 20 * s, r.center().y() - 4 * s);
    hills.lineTo(r.center().x() + 40 * s, r.center().y() + 22 * s);
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kPlaceholderMark);
    p.drawPath(hills);
    p.drawEllipse(QPointF(r.center().x() + 24 * s, r.center().y() - 22 * s), 8 * s, 8 * s);
}

void timePill(QPainter &p, const QRectF &r)
{
    roundedFill(p, r, r.height() / 2, kTimePill);
}

// A heart on a white disc: the card page's follow button.
void heartButton(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kCardEdge, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const qreal s = r.width() / 60;
    const QPointF c = r.center();
    QPainterPath heart;
    heart.moveTo(c.x(), c.y() + 14 * s);
    heart.cubicTo(
        c.x() - 22 * s, c.y() - 2 * s, c.x() - 12 * s, c.y() - 18 * s, c.x(), c.y() - 8 * s);
    heart.cubicTo(
        c.x() + 12 * s, c.y() - 18 * s, c.x() + 22 * s, c.y() - 2 * s, c.x(), c.y() + 14 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(kHeart);
    p.drawPath(heart);
}

// A gold disc with a white tick: an anchor chosen in the grid.
void chosenMark(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    const qreal s = r.width() / 22;
    QPainterPath tick;
    tick.moveTo(r.x() + 6 * s, r.y() + 11 * s);
    tick.lineTo(r.x() + 9.5 * s, r.y() + 14.5 * s);
    tick.lineTo(r.x() + 16 * s, r.y() + 7.5 * s);
    p.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The grid's title: a gold ribbon with the words, in two sizes.
void titleRibbon(QPainter &p, const QRectF &r, const QString &text, qreal sizePt)
{
    const QRectF band
        = r.adjusted(r.width() * 0.08, r.height() * 0.18, -r.width() * 0.08, -r.height() * 0.18);
    roundedFill(p, band, band.height() / 2, kGold);
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(r.left() + 4, r.center().y()), QPointF(band.left() - 6, r.center().y()));
    p.drawLine(QPointF(band.right() + 6, r.center().y()), QPointF(r.right() - 4, r.center().y()));
    glyph(p, band, text, Qt::white, sizePt);
}

const PictureSet kOfficialPictures {
    { "YaoXin_Official_Card_Bg", { 20, 20 }, cardBackground },
    { "YaoXin_Official_Default", { 327, 196 }, picturePlaceholder },
    { "YaoXin_Official_Time_Bg", { 24, 20 }, timePill },
    { "yaoxin_collection_icon_", { 60, 60 }, heartButton },
    { "YaoXin_Recommended_Chosen", { 22, 22 }, chosenMark },
    { "VevOzev_recommended_title_bg_big", { 300, 50 },
        [](QPainter &p, const QRectF &r) {
            titleRibbon(p, r, QStringLiteral("为你推荐热门主播"), 17);
        } },
    { "VevOzev_recommended_title_bg_small", { 300, 50 },
        [](QPainter &p, const QRectF &r) {
            titleRibbon(p, r, QStringLiteral("关注他们，精彩不错过"), 14);
        } },
};

} // namespace
} // namespace resgen
