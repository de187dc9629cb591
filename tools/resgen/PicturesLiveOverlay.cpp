// Pictures of the live room's overlay: the bond badge, the follow guide and
// like marks, the strip's crown and new-user mark, the share platforms (lit
// and dark), the share sheet's title, the broadcast requirements' met row and
// the code of conduct's button.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace resgen
{
namespace
{

QPainterPath heartPath(const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath heart;
    heart.moveTo(r.left() + w / 2, r.top() + h * 0.95);
    heart.cubicTo(r.left() - w * 0.05, r.top() + h * 0.55, r.left() + w * 0.1, r.top() - h * 0.05,
        r.left() + w / 2, r.top() + h * 0.28);
    heart.cubicTo(r.left() + w * 0.9, r.top() - h * 0.05, r.left() + w * 1.05, r.top() + h * 0.55,
        r.left() + w / 2, r.top() + h * 0.95);
    return heart;
}

// A round platform mark: a coloured disc with a letter or a shape; the dark
// form is a grey disc for a platform that is not chosen.
void shareMark(QPainter &p, const QRectF &r, const QColor &color, const QString &letter, bool lit)
{
    const QRectF disc = r.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? color : QColor(0, 0, 0, 110));
    p.drawEllipse(disc);
    if (!lit) {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    glyph(p, disc, letter, lit ? QColor(Qt::white) : QColor(255, 255, 255, 170),
        disc.height() * 0.42, "DejaVu Sans");
}

const QColor kQQ("#12B7F5");
const QColor kWechat("#2DC100");
const QColor kZone("#FBC02D");
const QColor kCircle("#5FBF3C");
const QColor kWeibo("#E6162D");
const QColor kOrange("#FF6600");

const PictureSet kLiveOverlay {
    // The bond badge: a gold coin in the 40-point left cap, a rounded end in
    // the 20-point right cap, stretched between.
    { "Live_Bonds", { 70, 22 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor(0, 0, 0, 110));
            g.setColorAt(1, QColor(0, 0, 0, 80));
            roundedFill(p, r, r.height() / 2, g);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FFC400"));
            p.drawEllipse(QRectF(3, 3, 16, 16));
            glyph(
                p, QRectF(3, 3, 16, 16), QStringLiteral("¥"), QColor("#A65E00"), 9, "DejaVu Sans");
            glyph(p, QRectF(20, 0, 20, r.height()), QStringLiteral("羁绊"), Qt::white, 8);
        } },
    // The follow guide: a yellow bubble pointing up at the follow button.
    { "live_focus_guide", { 150, 44 },
        [](QPainter &p, const QRectF &r) {
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(0, 8, r.width(), r.height() - 8), 8, 8);
            QPainterPath tip;
            tip.moveTo(r.width() - 30, 9);
            tip.lineTo(r.width() - 22, 0);
            tip.lineTo(r.width() - 14, 9);
            tip.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#F9C20A"));
            p.drawPath(bubble.united(tip));
            glyph(p, QRectF(0, 8, r.width(), r.height() - 8), QStringLiteral("喜欢就关注主播吧"),
                Qt::white, 12);
        } },
    { "Live_Like", { 24, 24 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(heartPath(r.adjusted(3, 4, -3, -2)));
        } },
    { "Live_already_liked", { 24, 24 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FF4D6D"));
            p.drawPath(heartPath(r.adjusted(3, 4, -3, -2)));
        } },
    // The guardian's crown over a head in the strip.
    { "live_guard_crown", { 16, 12 },
        [](QPainter &p, const QRectF &r) {
            QPainterPath crown;
            crown.moveTo(1, r.height() - 2);
            crown.lineTo(1, 3);
            crown.lineTo(5, 7);
            crown.lineTo(8, 1);
            crown.lineTo(11, 7);
            crown.lineTo(15, 3);
            crown.lineTo(15, r.height() - 2);
            crown.closeSubpath();
            p.setPen(QPen(QColor("#B06F00"), 0.8));
            p.setBrush(QColor("#FFC400"));
            p.drawPath(crown);
        } },
    // The new-user mark under a head.
    { "live_icon_newuser", { 22, 10 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, r.height() / 2, QColor("#3BC45B"));
            glyph(p, r, QStringLiteral("新人"), Qt::white, 7);
        } },
    { "Share_Live_QQ", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kQQ, "Q", true); } },
    { "Share_Live_Wechat", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kWechat, "W", true); } },
    { "Share_Live_Zone", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kZone, "★", true); } },
    { "Share_Live_Circle", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kCircle, "◎", true); } },
    { "Share_Live_Weibo", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kWeibo, "微", true); } },
    { "Share_Live_Black_QQ", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kQQ, "Q", false); } },
    { "Share_Live_Black_Wechat", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kWechat, "W", false); } },
    { "Share_Live_Black_Circle", { 40, 40 },
        [](QPainter &p, const QRectF &r) { shareMark(p, r, kCircle, "◎", false); } },
    // "分享到" between two thin lines.
    { "live_chat_share_title", { 225, 20 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
            p.drawLine(QPointF(10, r.center().y()), QPointF(r.center().x() - 34, r.center().y()));
            p.drawLine(QPointF(r.center().x() + 34, r.center().y()),
                QPointF(r.width() - 10, r.center().y()));
            glyph(p, r, QStringLiteral("分享到"), Qt::white, 13);
        } },
    // A met requirement: an orange tick and a white rounded box behind the row.
    { "video_acthor_succees", { 18, 18 },
        [](QPainter &p, const QRectF &r) {
            p.setPen(Qt::NoPen);
            p.setBrush(kOrange);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            QPainterPath tick;
            tick.moveTo(5, 9.5);
            tick.lineTo(8, 12.5);
            tick.lineTo(13.5, 6);
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } },
    { "video_acthor_box_white", { 40, 40 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r.adjusted(1, 1, -1, -1), 8, Qt::white);
        } },
    { "video_protocol_btn_gray", { 60, 40 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r.adjusted(1, 1, -1, -1), 19, QColor("#9A9A9A"));
        } },
    { "video_protocol_btn_orange", { 60, 40 },
        [](QPainter &p, const QRectF &r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor("#FF9A2E"));
            g.setColorAt(1, kOrange);
            roundedFill(p, r.adjusted(1, 1, -1, -1), 19, g);
        } },
};

} // namespace
} // namespace resgen
