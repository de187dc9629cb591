// Pictures of the families: the trophy cup of the family detail, the title of
// its member list, and the live room's family button and anchor badges.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kFamilyGold("#F5B82E");
const QColor kFamilyDeepGold("#C98A12");
const QColor kFamilyRed("#FF4F6E");
const QColor kFamilyBrown("#858175");

// A cup with two handles on a short stem and base.
void cup(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    QLinearGradient gold(r.topLeft(), r.topRight());
    gold.setColorAt(0, kFamilyGold.lighter(120));
    gold.setColorAt(1, kFamilyDeepGold);
    p.setPen(QPen(kFamilyDeepGold, w * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(r.left() + w * 0.08, r.top() + h * 0.18, w * 0.3, h * 0.3), 90 * 16, 180 * 16);
    p.drawArc(
        QRectF(r.right() - w * 0.38, r.top() + h * 0.18, w * 0.3, h * 0.3), 270 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    QPainterPath bowl;
    bowl.moveTo(r.left() + w * 0.22, r.top() + h * 0.12);
    bowl.lineTo(r.right() - w * 0.22, r.top() + h * 0.12);
    bowl.cubicTo(r.right() - w * 0.22, r.top() + h * 0.5, r.center().x() + w * 0.1,
        r.top() + h * 0.62, r.center().x(), r.top() + h * 0.62);
    bowl.cubicTo(r.center().x() - w * 0.1, r.top() + h * 0.62, r.left() + w * 0.22,
        r.top() + h * 0.5, r.left() + w * 0.22, r.top() + h * 0.12);
    p.drawPath(bowl);
    p.drawRect(QRectF(r.center().x() - w * 0.05, r.top() + h * 0.6, w * 0.1, h * 0.16));
    p.drawRoundedRect(QRectF(r.left() + w * 0.28, r.top() + h * 0.76, w * 0.44, h * 0.12), 2, 2);
}

// The member list's title: "家族魅力榜" between two short gold rules.
void charmRankTitle(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal y = r.center().y();
    p.fillRect(QRectF(r.left(), y - 0.5, r.width() * 0.18, 1), kFamilyGold);
    p.fillRect(QRectF(r.right() - r.width() * 0.18, y - 0.5, r.width() * 0.18, 1), kFamilyGold);
    glyph(p, r, QStringLiteral("家族魅力榜"), kFamilyBrown, r.height() * 0.62);
}

// The live room's family button: a round gold badge with "家族".
void familyButton(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc
        = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
    QLinearGradient fill(disc.topLeft(), disc.bottomRight());
    fill.setColorAt(0, kFamilyGold.lighter(115));
    fill.setColorAt(1, kFamilyDeepGold);
    p.setPen(QPen(Qt::white, r.width() * 0.04));
    p.setBrush(fill);
    p.drawEllipse(disc);
    glyph(p, disc, QStringLiteral("家族"), Qt::white, disc.height() * 0.3);
}

// A small rounded tag with a word on it (anchor badges).
void tag(QPainter &p, const QRectF &r, const QColor &color, const QString &word)
{
    roundedFill(p, r, r.height() / 2, color);
    glyph(p, r, word, Qt::white, r.height() * 0.62);
}

} // namespace

const PictureSet kFamily {
    { "VevOzev_icon_cup", { 30, 30 }, cup },
    { "icon_family_charm_rank", { 120, 22 }, charmRankTitle },
    { "Live_Family", { 60, 60 }, familyButton },
    { "Live_Host", { 30, 14 },
        [](QPainter &p, const QRectF &r) { tag(p, r, kFamilyDeepGold, QStringLiteral("族长")); } },
    { "Live_Icon_1", { 30, 14 },
        [](QPainter &p, const QRectF &r) { tag(p, r, kFamilyRed, QStringLiteral("直播")); } },
};

} // namespace resgen
