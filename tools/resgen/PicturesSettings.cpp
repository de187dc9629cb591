// Pictures of the settings screens: the report screen's add cell, and the
// accounts strip's platform heads with the bound badge.
#include "Picture.h"

namespace resgen
{
namespace
{

const QColor kAddBorder("#CCCCCC");
const QColor kAddCross("#AAAAAA");
const QColor kAddFill("#FAFAFA");
const QColor kBadgeGreen("#2DBE60");

// A dashed square with a plus in its middle.
void addCell(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(r, kAddFill);
    p.setPen(QPen(kAddBorder, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(QPen(kAddCross, 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = r.center();
    const qreal arm = r.width() / 6;
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

// A platform head: a coloured disc with the platform's short name.
void head(QPainter &p, const QRectF &r, const QColor &color, const QString &name)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    glyph(p, r, name, Qt::white, name.size() > 2 ? 9 : 11);
}

// A green disc with a white tick: the account is bound.
void badge(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(kBadgeGreen);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal w = r.width();
    QPolygonF tick { { r.left() + w * 0.28, r.top() + w * 0.52 },
        { r.left() + w * 0.44, r.top() + w * 0.68 }, { r.left() + w * 0.74, r.top() + w * 0.36 } };
    p.drawPolyline(tick);
}

const PictureSet kSettings {
    { "zone_report_add_img", { 80, 80 }, addCell },
    { "setting_account_qq", { 30, 30 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#12B7F5"), "QQ"); } },
    { "setting_account_wechat", { 30, 30 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#2DC100"), "微信"); } },
    { "setting_account_weibo", { 30, 30 },
        [](QPainter &p, const QRectF &r) { head(p, r, QColor("#E6162D"), "微博"); } },
    { "setting_account_badge", { 12, 12 }, badge },
};

} // namespace
} // namespace resgen
