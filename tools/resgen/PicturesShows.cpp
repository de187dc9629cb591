// Pictures of the full-screen gift shows: the frame lists of the lobster,
// roast pig, high heel, ring and cupid, the wine scene with its pours, and the
// flowers and hearts their rains drop. A frame list is one drawing function
// called with the frame's phase (0 at the first frame, 1 at the last).
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <deque>

namespace resgen
{
namespace
{

using Phased = std::function<void(QPainter &, const QRectF &, qreal phase)>;

const QColor kLobsterRed("#E0301E");
const QColor kLobsterDark("#9E1B0F");
const QColor kGold("#FFD54A");
const QColor kWine("#8E1030");
const QColor kRose("#FF4F8B");

// Names must outlive the registry, which keeps plain pointers.
const char *keep(const QString &name)
{
    static std::deque<QByteArray> names;
    names.push_back(name.toLatin1());
    return names.back().constData();
}

// Registers "<pattern>" with %1 = first..first+count-1, each frame drawn at its phase.
void addSequence(const QString &pattern, int first, int count, QSizeF size, Phased draw)
{
    for (int i = 0; i < count; ++i) {
        const qreal phase = count > 1 ? qreal(i) / (count - 1) : 0;
        registry().push_back({ keep(pattern.arg(first + i)), size,
            [draw, phase](QPainter &p, const QRectF &r) { draw(p, r, phase); } });
    }
}

void star(QPainter &p, const QPointF &c, qreal radius, const QColor &color)
{
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        const qreal r = i % 2 ? radius * 0.28 : radius;
        const qreal a = M_PI / 4 * i;
        const QPointF pt(c.x() + r * std::sin(a), c.y() - r * std::cos(a));
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(path);
}

// Twinkling stars spread over the rectangle; each star's brightness follows the phase.
void sparkles(QPainter &p, const QRectF &r, qreal phase, int stars, const QColor &color, uint seed)
{
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < stars; ++i) {
        const uint h = (seed + uint(i) * 2654435761u) >> 8;
        const QPointF c(r.left() + r.width() * ((h % 97) / 97.0),
            r.top() + r.height() * (((h / 97) % 89) / 89.0));
        const qreal glow = 0.5 + 0.5 * std::sin(2 * M_PI * (phase + i / qreal(stars)));
        QColor c2 = color;
        c2.setAlphaF(0.25 + 0.75 * glow);
        star(p, c, 4 + 6 * glow, c2);
    }
}

QPainterPath heartPath(const QRectF &r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath heart;
    heart.moveTo(r.left() + w / 2, r.top() + h * 0.95);
    heart.cubicTo(r.left() - w * 0.05, r.top() + h * 0.6, r.left(), r.top() + h * 0.05,
        r.left() + w * 0.3, r.top() + h * 0.05);
    heart.cubicTo(r.left() + w * 0.42, r.top() + h * 0.05, r.left() + w / 2, r.top() + h * 0.18,
        r.left() + w / 2, r.top() + h * 0.25);
    heart.cubicTo(r.left() + w / 2, r.top() + h * 0.18, r.left() + w * 0.58, r.top() + h * 0.05,
        r.left() + w * 0.7, r.top() + h * 0.05);
    heart.cubicTo(r.left() + w, r.top() + h * 0.05, r.left() + w * 1.05, r.top() + h * 0.6,
        r.left() + w / 2, r.top() + h * 0.95);
    return heart;
}

void heart(QPainter &p, const QRectF &r, const QColor &color)
{
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.7);
    g.setColorAt(0, color.lighter(150));
    g.setColorAt(1, color);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(heartPath(r));
}

// --- lobster (180 x 140) ---------------------------------------------------

void lobster(QPainter &p, const QRectF &r, qreal turnDeg, qreal clawOpen)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate(r.center());
    p.rotate(turnDeg);
    const qreal s = std::min(r.width(), r.height()) / 140.0;
    p.scale(s, s);
    p.setPen(QPen(kLobsterDark, 2));
    // antennae
    p.setBrush(Qt::NoBrush);
    p.drawPath([] {
        QPainterPath a;
        a.moveTo(-8, -30);
        a.cubicTo(-30, -70, -70, -60, -85, -40);
        return a;
    }());
    p.drawPath([] {
        QPainterPath a;
        a.moveTo(8, -30);
        a.cubicTo(30, -70, 70, -60, 85, -40);
        return a;
    }());
    // tail segments
    QLinearGradient body(0, -40, 0, 60);
    body.setColorAt(0, kLobsterRed.lighter(120));
    body.setColorAt(1, kLobsterRed);
    p.setBrush(body);
    for (int i = 3; i >= 0; --i)
        p.drawEllipse(QPointF(0, 12 + i * 11), 18 - i * 2, 8);
    p.drawPolygon(QPolygonF({ QPointF(0, 50), QPointF(-18, 64), QPointF(18, 64) }));
    // head
    p.drawEllipse(QPointF(0, -10), 22, 28);
    // claws
    for (int side : { -1, 1 }) {
        p.drawLine(QPointF(side * 16, -12), QPointF(side * 40, -28));
        p.save();
        p.translate(side * 50, -36);
        p.rotate(side * (20 + 25 * clawOpen));
        p.drawEllipse(QPointF(0, 0), 14, 20);
        p.setBrush(kLobsterRed.lighter(110));
        p.drawEllipse(QPointF(side * 6, -14), 6, 12);
        p.restore();
        p.setBrush(body);
        for (int leg = 0; leg < 3; ++leg)
            p.drawLine(QPointF(side * 14, 2 + leg * 8), QPointF(side * 32, 10 + leg * 10));
    }
    // eyes
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(-8, -30), 4, 4);
    p.drawEllipse(QPointF(8, -30), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-7, -31), 1.5, 1.5);
    p.drawEllipse(QPointF(9, -31), 1.5, 1.5);
    p.restore();
}

// --- roast pig (300 x 160) -------------------------------------------------

void platter(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#B0B0B0"), 2));
    p.setBrush(QColor("#F4F4F4"));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.62, r.width() * 0.7,
        r.height() * 0.2));
}

void pig(QPainter &p, const QRectF &r, qreal drop, bool roasted)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin = roasted ? QColor("#C26A1E") : QColor("#FFB3C1");
    const QColor edge = roasted ? QColor("#7A3A08") : QColor("#E07A92");
    p.save();
    p.translate(r.center().x(), r.top() + r.height() * 0.52 - drop);
    p.setPen(QPen(edge, 2));
    QRadialGradient g(-20, -20, 90);
    g.setColorAt(0, skin.lighter(roasted ? 140 : 110));
    g.setColorAt(1, skin);
    p.setBrush(g);
    p.drawEllipse(QPointF(-10, 0), 70, 34); // body
    p.drawEllipse(QPointF(62, -6), 26, 22); // head
    p.drawEllipse(QPointF(84, -2), 9, 8); // snout
    p.drawPolygon(QPolygonF({ QPointF(52, -22), QPointF(58, -40), QPointF(68, -24) })); // ear
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-96, -16, 16, 16), 0, 300 * 16); // tail
    p.setBrush(edge);
    for (qreal x : { -50.0, -20.0, 10.0, 30.0 })
        p.drawRoundedRect(QRectF(x, 26, 10, 14), 4, 4);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(66, -10), 3, 3);
    // an apple in its mouth once roasted
    if (roasted) {
        p.setBrush(QColor("#D9141B"));
        p.drawEllipse(QPointF(94, 8), 9, 9);
        p.setPen(QPen(QColor(255, 255, 255, 170), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(-60, -28, 80, 30), 30 * 16, 100 * 16); // shine
    }
    p.restore();
}

void flames(QPainter &p, const QRectF &r, qreal phase)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal base = r.top() + r.height() * 0.95;
    // grows in, then flickers
    const qreal grow = std::min(1.0, phase * 3);
    for (int i = 0; i < 7; ++i) {
        const qreal x = r.left() + r.width() * (0.2 + 0.1 * i);
        const qreal flick = 0.7 + 0.3 * std::sin(2 * M_PI * (phase * 3 + i * 0.37));
        const qreal h = r.height() * 0.32 * grow * flick;
        QPainterPath f;
        f.moveTo(x - 14, base);
        f.cubicTo(x - 16, base - h * 0.5, x - 2, base - h * 0.7, x, base - h);
        f.cubicTo(x + 2, base - h * 0.7, x + 16, base - h * 0.5, x + 14, base);
        f.closeSubpath();
        QLinearGradient g(0, base, 0, base - h);
        g.setColorAt(0, QColor("#FF3D00"));
        g.setColorAt(0.6, QColor("#FF9100"));
        g.setColorAt(1, QColor(255, 235, 59, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(f);
    }
}

// --- high heel (120 x 120) -------------------------------------------------

void shoe(QPainter &p, const QRectF &r, qreal turnDeg, qreal gleam)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate(r.center());
    p.rotate(turnDeg);
    const qreal s = r.width() / 120.0;
    p.scale(s, s);
    QPainterPath body;
    body.moveTo(-44, -20);
    body.cubicTo(-30, -24, -10, 10, 20, 14);
    body.lineTo(46, 16);
    body.cubicTo(52, 18, 52, 28, 44, 28);
    body.lineTo(-6, 28);
    body.cubicTo(-20, 20, -34, 6, -40, 2);
    body.closeSubpath();
    QLinearGradient g(-44, -20, 46, 28);
    g.setColorAt(0, QColor("#FF1744"));
    g.setColorAt(1, QColor("#B0002A"));
    p.setPen(QPen(QColor("#6D0018"), 1.5));
    p.setBrush(g);
    p.drawPath(body);
    p.drawPolygon(QPolygonF(
        { QPointF(-44, -20), QPointF(-40, 2), QPointF(-46, 40), QPointF(-50, 40) })); // heel
    p.setBrush(QColor("#2B0008"));
    p.drawEllipse(QPointF(-20, 2), 14, 6); // opening
    if (gleam > 0) {
        QLinearGradient shine(-50 + gleam * 100, 0, -30 + gleam * 100, 0);
        shine.setColorAt(0, QColor(255, 255, 255, 0));
        shine.setColorAt(0.5, QColor(255, 255, 255, 200));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        p.drawPath(body);
    }
    p.restore();
}

// --- ring (240 x 200) ------------------------------------------------------

void ring(QPainter &p, const QRectF &r, qreal flare)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(r.center().x(), r.top() + r.height() * 0.58);
    if (flare > 0) {
        QRadialGradient glow(c.x(), c.y() - 42, 90);
        glow.setColorAt(0, QColor(255, 255, 255, int(220 * flare)));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(c.x(), c.y() - 42), 90, 90);
    }
    p.setPen(QPen(kGold, 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 46, 40);
    p.setPen(QPen(QColor("#FFF3B0"), 2));
    p.drawEllipse(c, 42, 36);
    QPolygonF gem({ QPointF(c.x() - 24, c.y() - 52), QPointF(c.x() + 24, c.y() - 52),
        QPointF(c.x() + 34, c.y() - 40), QPointF(c.x(), c.y() - 16),
        QPointF(c.x() - 34, c.y() - 40) });
    QLinearGradient g(0, c.y() - 52, 0, c.y() - 16);
    g.setColorAt(0, QColor("#E0F7FF"));
    g.setColorAt(1, QColor("#4FC3F7"));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(g);
    p.drawPolygon(gem);
    p.drawLine(QPointF(c.x() - 34, c.y() - 40), QPointF(c.x() + 34, c.y() - 40));
    if (flare > 0)
        star(p, QPointF(c.x() + 12, c.y() - 46), 10 + 22 * flare, QColor(255, 255, 255, 230));
}

// --- cupid (120 x 120) -----------------------------------------------------

void cupid(QPainter &p, const QRectF &r, qreal phase)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = r.width() / 120.0;
    p.save();
    p.scale(s, s);
    const QColor skin("#FFD7B5");
    p.setPen(QPen(QColor("#C98B63"), 1.5));
    p.setBrush(skin);
    p.drawEllipse(QPointF(60, 78), 20, 22); // body
    p.drawEllipse(QPointF(60, 44), 18, 18); // head
    p.setBrush(QColor("#FFE27A"));
    p.setPen(Qt::NoPen);
    p.drawChord(QRectF(42, 24, 36, 30), 20 * 16, 140 * 16); // curls
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(54, 46), 2, 2.5);
    p.drawEllipse(QPointF(66, 46), 2, 2.5);
    p.setPen(QPen(QColor("#D0506A"), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(55, 48, 10, 6), 200 * 16, 140 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawChord(QRectF(40, 78, 40, 26), 180 * 16, 180 * 16); // cloth
    // the bow, drawn back as the phase goes on
    const qreal pull = 6 + 10 * std::sin(M_PI * phase);
    p.setPen(QPen(QColor("#8D5524"), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(76, 52, 28, 44), -80 * 16, 160 * 16);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(92, 54), QPointF(92 - pull, 74));
    p.drawLine(QPointF(92 - pull, 74), QPointF(92, 94));
    p.setPen(QPen(skin.darker(120), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, 72), QPointF(92 - pull, 74)); // arm
    p.restore();
}

void wings(QPainter &p, const QRectF &r, qreal phase)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = r.width() / 120.0;
    const qreal beat = std::sin(2 * M_PI * phase); // one flap per cycle
    p.save();
    p.scale(s, s);
    for (int side : { -1, 1 }) {
        p.save();
        p.translate(60 + side * 12, 66);
        p.rotate(side * (-20 + 30 * beat));
        QPainterPath wing;
        wing.moveTo(0, 0);
        wing.cubicTo(side * 20, -36, side * 50, -34, side * 44, -10);
        wing.cubicTo(side * 40, 0, side * 20, 6, 0, 0);
        p.setPen(QPen(QColor("#C9D6E8"), 1.5));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPath(wing);
        p.restore();
    }
    p.restore();
}

// --- wine scene (180 x 180) ------------------------------------------------

void rack(QPainter &p, const QRectF &r, bool front)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor wood = front ? QColor("#8D5A2B") : QColor("#6B3F1D");
    p.setPen(QPen(wood.darker(130), 1.5));
    p.setBrush(wood);
    const qreal w = r.width();
    const qreal h = r.height();
    if (front) {
        p.drawRoundedRect(QRectF(0.12 * w, 0.72 * h, 0.66 * w, 0.06 * h), 3, 3);
        p.drawRect(QRectF(0.14 * w, 0.55 * h, 0.04 * w, 0.3 * h));
        p.drawRect(QRectF(0.72 * w, 0.55 * h, 0.04 * w, 0.3 * h));
    } else {
        p.drawRoundedRect(QRectF(0.1 * w, 0.5 * h, 0.7 * w, 0.05 * h), 3, 3);
        p.drawRoundedRect(QRectF(0.1 * w, 0.84 * h, 0.7 * w, 0.05 * h), 3, 3);
    }
}

void bottle(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath b;
    b.moveTo(0.42 * w, 0.02 * h);
    b.lineTo(0.58 * w, 0.02 * h);
    b.lineTo(0.58 * w, 0.3 * h);
    b.cubicTo(0.8 * w, 0.36 * h, 0.8 * w, 0.42 * h, 0.8 * w, 0.48 * h);
    b.lineTo(0.8 * w, 0.96 * h);
    b.lineTo(0.2 * w, 0.96 * h);
    b.lineTo(0.2 * w, 0.48 * h);
    b.cubicTo(0.2 * w, 0.42 * h, 0.2 * w, 0.36 * h, 0.42 * w, 0.3 * h);
    b.closeSubpath();
    QLinearGradient g(0.2 * w, 0, 0.8 * w, 0);
    g.setColorAt(0, QColor("#2E0A14"));
    g.setColorAt(0.35, QColor("#6B1A30"));
    g.setColorAt(1, QColor("#1C050B"));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(b);
    p.setBrush(kGold);
    p.drawRect(QRectF(0.42 * w, 0.02 * h, 0.16 * w, 0.08 * h)); // foil
    p.setBrush(QColor("#F5ECD7"));
    p.drawRect(QRectF(0.24 * w, 0.56 * h, 0.52 * w, 0.24 * h)); // label
    glyph(
        p, QRectF(0.24 * w, 0.56 * h, 0.52 * w, 0.24 * h), QStringLiteral("红酒"), kWine, 0.12 * w);
}

// A wine glass with its fill (0..1) at x (share of the width).
void glass(QPainter &p, const QRectF &r, qreal cx, qreal fill)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    const qreal h = r.height();
    const QRectF bowl(cx * w - 0.09 * w, 0.5 * h, 0.18 * w, 0.2 * h);
    if (fill > 0) {
        p.save();
        p.setClipRect(QRectF(
            bowl.left(), bowl.bottom() - bowl.height() * fill, bowl.width(), bowl.height() * fill));
        p.setPen(Qt::NoPen);
        p.setBrush(kWine);
        p.drawChord(bowl.adjusted(0, -bowl.height(), 0, 0), 180 * 16, 180 * 16);
        p.restore();
    }
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawChord(bowl.adjusted(0, -bowl.height(), 0, 0), 180 * 16, 180 * 16);
    p.drawLine(QPointF(cx * w, bowl.bottom()), QPointF(cx * w, 0.84 * h));
    p.drawLine(QPointF(cx * w - 0.06 * w, 0.84 * h), QPointF(cx * w + 0.06 * w, 0.84 * h));
}

// The pour frames: two glasses, a stream while pouring, the glasses filling.
// fillA/fillB at the end of the frame; stream into the glass at streamX (0: none).
void pour(QPainter &p, const QRectF &r, qreal fillA, qreal fillB, qreal streamX)
{
    const qreal w = r.width();
    const qreal h = r.height();
    if (streamX > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kWine, 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath s;
        s.moveTo((streamX - 0.1) * w, 0.3 * h);
        s.quadTo(streamX * w, 0.34 * h, streamX * w, 0.62 * h);
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
    }
    glass(p, r, 0.62, fillA);
    glass(p, r, 0.86, fillB);
}

const PictureSet kShowStills {
    { "roast_pig_roasted", { 300, 160 },
        [](QPainter &p, const QRectF &r) {
            platter(p, r);
            pig(p, r, 0, true);
        } },
    { "cupid_arrow", { 60, 20 },
        [](QPainter &p, const QRectF &r) {
            // Flies to the upper left: the head on the left.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kGold, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, r.center().y()), QPointF(54, r.center().y()));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor("#FF8AB0"));
            p.drawPolygon(
                QPolygonF({ QPointF(50, 4), QPointF(58, 10), QPointF(50, 16), QPointF(46, 10) }));
            heart(p, QRectF(0, 2, 16, 16), kRose);
        } },
    { "cupid_heart", { 30, 28 },
        [](QPainter &p, const QRectF &r) { heart(p, r.adjusted(1, 1, -1, -1), kRose); } },
    { "hongjiu_jiujia2", { 180, 180 }, [](QPainter &p, const QRectF &r) { rack(p, r, false); } },
    { "hongjiu_jiujia1", { 180, 180 }, [](QPainter &p, const QRectF &r) { rack(p, r, true); } },
    { "hongjiu_jiuping", { 96, 104 }, [](QPainter &p, const QRectF &r) { bottle(p, r); } },
    { "hongjiu_hua", { 180, 180 },
        [](QPainter &p, const QRectF &r) {
            // Roses at the rack's foot.
            for (int i = 0; i < 4; ++i) {
                const QPointF c(r.width() * (0.16 + 0.06 * i), r.height() * (0.9 - 0.03 * (i % 2)));
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(QColor("#2E7D32"), 2));
                p.drawLine(c, c + QPointF(4, 10));
                p.setPen(Qt::NoPen);
                p.setBrush(QColor("#D81B60"));
                p.drawEllipse(c, 7, 6);
                p.setBrush(QColor("#F06292"));
                p.drawEllipse(c + QPointF(-1, -1), 3.5, 3);
            }
        } },
    { "flower1", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 5; ++i) {
                p.save();
                p.translate(r.center());
                p.rotate(72 * i);
                p.setBrush(QColor("#F48FB1"));
                p.drawEllipse(QPointF(0, -8), 5.5, 8);
                p.restore();
            }
            p.setBrush(kGold);
            p.drawEllipse(r.center(), 4, 4);
        } },
    { "flower2", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            // A red rose from above.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor("#7F0000"), 1));
            for (int ring = 3; ring >= 1; --ring) {
                p.setBrush(QColor("#C62828").lighter(100 + 15 * (3 - ring)));
                p.drawEllipse(r.center(), 4.5 * ring, 4.2 * ring);
            }
        } },
    { "flower3", { 30, 30 },
        [](QPainter &p, const QRectF &r) {
            // A single petal.
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath petal;
            petal.moveTo(6, 26);
            petal.cubicTo(0, 10, 14, 2, 26, 4);
            petal.cubicTo(26, 16, 18, 28, 6, 26);
            QLinearGradient g(6, 26, 26, 4);
            g.setColorAt(0, QColor("#E91E63"));
            g.setColorAt(1, QColor("#FFC1D6"));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(petal);
            (void)r;
        } },
};

// Frame lists. Counts are ours: each list starts at 1.
const struct ShowSequences {
    ShowSequences()
    {
        const QSizeF lobsterSize(180, 140);
        addSequence("lobster_fall_sequence_%1", 1, 20, lobsterSize,
            [](QPainter &p, const QRectF &r, qreal t) {
                // drops from above, bounces on landing
                const qreal drop
                    = t < 0.7 ? (1 - t / 0.7) * r.height() : std::sin((t - 0.7) / 0.3 * M_PI) * 10;
                lobster(p, r.translated(0, -drop), 0, 0);
            });
        addSequence("lobster_shake_sequence_%1", 1, 12, lobsterSize,
            [](QPainter &p, const QRectF &r, qreal t) {
                lobster(p, r, 10 * std::sin(4 * M_PI * t), 0.5 + 0.5 * std::sin(4 * M_PI * t));
            });
        addSequence("lobster_light_sequence_%1", 1, 8, lobsterSize,
            [](QPainter &p, const QRectF &r, qreal t) { sparkles(p, r, t, 9, kGold, 11); });

        const QSizeF pigSize(300, 160);
        addSequence("roast_pig_fall_%1", 1, 12, pigSize, [](QPainter &p, const QRectF &r, qreal t) {
            platter(p, r);
            pig(p, r, (1 - t) * r.height() * 0.8, false);
        });
        addSequence("roast_pig_fire_%1", 1, 18, pigSize,
            [](QPainter &p, const QRectF &r, qreal t) { flames(p, r, t); });
        addSequence("roast_pig_light_%1", 1, 8, pigSize, [](QPainter &p, const QRectF &r, qreal t) {
            sparkles(p, r.adjusted(40, 0, -40, -40), t, 10, kGold, 5);
        });

        const QSizeF heelSize(120, 120);
        addSequence("high_heel_shake_sequence_%1", 1, 12, heelSize,
            [](QPainter &p, const QRectF &r, qreal t) {
                shoe(p, r, 12 * std::sin(4 * M_PI * t), 0);
            });
        addSequence("high_heel_bling_sequence_%1", 1, 8, heelSize,
            [](QPainter &p, const QRectF &r, qreal t) { sparkles(p, r, t, 6, Qt::white, 3); });
        addSequence("high_heel_light_sequence_%1", 1, 12, heelSize,
            [](QPainter &p, const QRectF &r, qreal t) { shoe(p, r, 0, t); });

        const QSizeF ringSize(240, 200);
        addSequence("ring_light_sequence_%1", 1, 16, ringSize,
            [](QPainter &p, const QRectF &r, qreal t) { ring(p, r, std::sin(M_PI * t)); });
        addSequence(
            "ring_star_sequence_%1", 1, 8, ringSize, [](QPainter &p, const QRectF &r, qreal t) {
                sparkles(p, r, t, 8, QColor("#FFF59D"), 7);
            });

        const QSizeF cupidSize(120, 120);
        addSequence("cupid_movement_sequence_%1", 1, 16, cupidSize,
            [](QPainter &p, const QRectF &r, qreal t) { cupid(p, r, t); });
        addSequence("cupid_wave_sequence_%1", 1, 8, cupidSize,
            [](QPainter &p, const QRectF &r, qreal t) { wings(p, r, t); });

        // The pours: the first fills the near glass a third, the second fills
        // the far glass, the third tops the near one up and clinks.
        const QSizeF wineSize(180, 180);
        addSequence("wine_%1", 0, 13, wineSize, [](QPainter &p, const QRectF &r, qreal t) {
            pour(p, r, 0.5 * t, 0, t > 0 ? 0.62 : 0);
        });
        addSequence("wine_%1", 48, 14, wineSize,
            [](QPainter &p, const QRectF &r, qreal t) { pour(p, r, 0.5, 0.8 * t, 0.86); });
        addSequence("wine_%1", 80, 34, wineSize, [](QPainter &p, const QRectF &r, qreal t) {
            pour(p, r, 0.5 + 0.3 * std::min(1.0, t * 2), 0.8, t < 0.5 ? 0.62 : 0);
            if (t >= 0.5)
                sparkles(p,
                    QRectF(0.6 * r.width(), 0.3 * r.height(), 0.3 * r.width(), 0.25 * r.height()),
                    t * 2, 5, kGold, 9);
        });
    }
} kShowSequences;

} // namespace
} // namespace resgen
