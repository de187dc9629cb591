// Pictures shared by many screens: placeholders and the sex badge.
#include "Picture.h"

#include <QRadialGradient>

namespace resgen
{
namespace
{

const PictureSet kCommon {
    // Centre button of the tab bar: a warm disc with a camera lens.
    { "tabImage", { 60, 60 },
        [](QPainter &p, const QRectF &r) {
            QRadialGradient g(r.center() - QPointF(8, 8), r.width() * 0.7);
            g.setColorAt(0, QColor("#FFB347"));
            g.setColorAt(1, QColor("#FF6600"));
            p.setBrush(g);
            p.setPen(QPen(Qt::white, 3));
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(17, 22, 26, 18), 4, 4);
            p.setBrush(QColor("#FF6600"));
            p.drawEllipse(r.center() + QPointF(0, 1), 5.5, 5.5);
        } },
    // Placeholder of a picture that has not arrived.
    { "icon_vevozev_default", { 100, 100 },
        [](QPainter &p, const QRectF &r) {
            p.fillRect(r, QColor("#E6E6E6"));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#C8C8C8"));
            p.drawEllipse(QRectF(35, 22, 30, 30));
            p.drawRoundedRect(QRectF(22, 58, 56, 30), 15, 15);
        } },
    { "common_sex_background_pink", { 30, 14 },
        [](QPainter &p, const QRectF &r) { roundedFill(p, r, 2, QColor("#FF7BAC")); } },
    { "common_sex_background_purple", { 30, 14 },
        [](QPainter &p, const QRectF &r) { roundedFill(p, r, 2, QColor("#A98BFF")); } },
    { "common_iocn_sex_girl", { 10, 10 },
        [](QPainter &p, const QRectF &r) {
            glyph(p, r, QStringLiteral("\u2640"), Qt::white, 10, "DejaVu Sans");
        } },
    { "common_iocn_sex_boy", { 10, 10 },
        [](QPainter &p, const QRectF &r) {
            glyph(p, r, QStringLiteral("\u2642"), Qt::white, 10, "DejaVu Sans");
        } },
};

} // namespace
} // namespace resgen
