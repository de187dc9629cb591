// Pictures of the sign-in screens: the login button's backgrounds, the
// password eye, the field icons and the social-platform buttons; the profile
// set-up's head placeholder and sex marks; the default share picture.
#include "Picture.h"

#include <QPainterPath>

#include <algorithm>

namespace resgen
{
namespace
{

// The start page's accent, so both sign-in buttons are one orange.
const QColor kButtonOrange("#FF6600");
const QColor kGray("#CCCCCC");
const QColor kIcon("#9B9B9B");

// A stretchable pill: 20 pt caps at both ends hold the whole curve, the
// middle repeats.
void pill(QPainter &p, const QRectF &r, const QColor &color)
{
    roundedFill(p, r, std::min(r.height() / 2, 20.0), color);
}

// An eye outline; `open` adds the pupil, otherwise a slash crosses it.
void eye(QPainter &p, const QRectF &r, bool open)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kIcon, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box = r.adjusted(2, 5, -2, -5);
    QPainterPath path;
    path.moveTo(box.left(), box.center().y());
    path.quadTo(box.center().x(), box.top() - 4, box.right(), box.center().y());
    path.quadTo(box.center().x(), box.bottom() + 4, box.left(), box.center().y());
    p.drawPath(path);
    if (open) {
        p.setBrush(kIcon);
        p.drawEllipse(box.center(), 2.6, 2.6);
    } else {
        p.drawLine(QPointF(r.left() + 4, r.bottom() - 4), QPointF(r.right() - 4, r.top() + 4));
    }
}

// A social-platform button: a coloured disc with the platform's short name.
void platformDisc(QPainter &p, const QRectF &r, const QColor &color, const QString &name)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    glyph(p, r, name, Qt::white, name.size() > 1 && name.at(0).unicode() > 0x2E80 ? 13 : 15);
}

const PictureSet kAccount {
    { "login_login_btn_orange", { 60, 44 },
        [](QPainter &p, const QRectF &r) { pill(p, r, kButtonOrange); } },
    { "login_login_btn_gray", { 60, 44 }, [](QPainter &p, const QRectF &r) { pill(p, r, kGray); } },
    { "login_regist_pwd_visible", { 24, 24 },
        [](QPainter &p, const QRectF &r) { eye(p, r, true); } },
    { "login_regist_pwd_invisible", { 24, 24 },
        [](QPainter &p, const QRectF &r) { eye(p, r, false); } },
    // Field icons: a phone and a padlock.
    { "login_icon_phone", { 20, 20 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kIcon, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(5, 1.5, 10, 17), 2, 2);
            p.setBrush(kIcon);
            p.drawEllipse(QPointF(10, 15.5), 1, 1);
        } },
    { "login_icon_password", { 20, 20 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kIcon, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(6, 2, 8, 10), 0, 180 * 16);
            p.drawLine(QPointF(6, 7), QPointF(6, 9));
            p.drawLine(QPointF(14, 7), QPointF(14, 9));
            p.drawRoundedRect(QRectF(3.5, 9, 13, 9.5), 2, 2);
            p.setBrush(kIcon);
            p.drawEllipse(QPointF(10, 13.5), 1.3, 1.3);
        } },
    { "login_third_qq", { 44, 44 },
        [](QPainter &p, const QRectF &r) {
            platformDisc(p, r, QColor("#12B7F5"), QStringLiteral("QQ"));
        } },
    { "login_third_wechat", { 44, 44 },
        [](QPainter &p, const QRectF &r) {
            platformDisc(p, r, QColor("#2DC100"), QStringLiteral("微信"));
        } },
    { "login_third_weibo", { 44, 44 },
        [](QPainter &p, const QRectF &r) {
            platformDisc(p, r, QColor("#E6162D"), QStringLiteral("微博"));
        } },
    // The head button before a picture is chosen: a gray disc with a figure.
    { "login_upload_head", { 90, 90 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#E6E6E6"));
            p.drawEllipse(r);
            p.setBrush(QColor("#BDBDBD"));
            p.drawEllipse(
                QPointF(r.center().x(), r.height() * 0.38), r.width() * 0.16, r.width() * 0.16);
            QPainterPath body;
            body.addEllipse(
                QRectF(r.width() * 0.22, r.height() * 0.58, r.width() * 0.56, r.height() * 0.5));
            QPainterPath disc;
            disc.addEllipse(r);
            p.drawPath(body.intersected(disc));
        } },
    // The camera mark over a chosen head picture.
    { "login_upload_camera", { 26, 26 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(kButtonOrange);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.6));
            p.drawRoundedRect(QRectF(6.5, 9, 13, 9.5), 2, 2);
            p.drawEllipse(QPointF(13, 13.7), 2.6, 2.6);
            p.drawLine(QPointF(10.5, 9), QPointF(11.5, 7.3));
            p.drawLine(QPointF(11.5, 7.3), QPointF(14.5, 7.3));
            p.drawLine(QPointF(14.5, 7.3), QPointF(15.5, 9));
        } },
    // The sex choice's radio marks: a filled orange ring, an empty gray one.
    { "login_userinfo_select", { 22, 22 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kButtonOrange, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
            p.setPen(Qt::NoPen);
            p.setBrush(kButtonOrange);
            p.drawEllipse(r.adjusted(6, 6, -6, -6));
        } },
    { "login_userinfo_disselect", { 22, 22 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kGray, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.adjusted(2, 2, -2, -2));
        } },
    // What a share shows when the caller has no picture: the app's mark.
    { "LQShareImage", { 120, 120 },
        [](QPainter &p, const QRectF &r) {
            roundedFill(p, r, 24, QColor("#FFCB37"));
            glyph(p, r.adjusted(0, -8, 0, -8), QStringLiteral("耀"), Qt::white, 64);
            glyph(p, QRectF(r.left(), r.bottom() - 34, r.width(), 24), QStringLiteral("耀耀直播"),
                QColor("#7A4B00"), 15);
        } },
};

} // namespace
} // namespace resgen
