// The frames of the pull-to-refresh header: a ring and arrow that grow with
// the pull, a spinner that loops while the list reloads and a tick that is
// drawn when the reload succeeds.
#include "Picture.h"

#include <QPainterPath>
#include <QtMath>

#include <deque>

namespace resgen
{
namespace
{

constexpr int kPullFrames = 18;
constexpr int kSpinFrames = 31;
constexpr int kSuccessFrames = 14;
constexpr qreal kSide = 30;
const QColor kAccent("#FF6600");
const QColor kTrack("#E0E0E0");

QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Pulling: the ring closes around an arrow that grows to full size.
void pullFrame(QPainter &p, const QRectF &r, int index)
{
    const qreal progress = qreal(index + 1) / kPullFrames;
    const QPointF c = r.center();
    const qreal radius = 4 + 9 * progress;
    p.setPen(roundPen(kTrack, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius, radius);
    p.setPen(roundPen(kAccent, 2));
    p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 90 * 16,
        -int(360 * 16 * progress));
    const qreal arrow = radius * 0.6;
    p.drawLine(c + QPointF(0, -arrow), c + QPointF(0, arrow));
    p.drawPolyline(QPolygonF({ c + QPointF(-arrow * 0.55, arrow * 0.4), c + QPointF(0, arrow),
        c + QPointF(arrow * 0.55, arrow * 0.4) }));
}

// Refreshing: a three-quarter arc with a bright head, one step of a turn per frame.
void spinFrame(QPainter &p, const QRectF &r, int index)
{
    const QPointF c = r.center();
    const qreal radius = 11;
    const QRectF ring(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    p.setPen(roundPen(kTrack, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    const qreal startDeg = 90 - 360.0 * index / kSpinFrames;
    for (int i = 0; i < 6; ++i) {
        QColor tail = kAccent;
        tail.setAlphaF(0.25 + 0.15 * i);
        p.setPen(roundPen(tail, 2.5));
        // The tail trails behind the head, fading away from it.
        p.drawArc(ring, int((startDeg + 45 * (5 - i)) * 16), 45 * 16);
    }
    const qreal head = qDegreesToRadians(startDeg);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(c + QPointF(std::cos(head), -std::sin(head)) * radius, 2.2, 2.2);
}

// Success: the disc fills in, then the tick is drawn stroke by stroke.
void successFrame(QPainter &p, const QRectF &r, int index)
{
    constexpr int kFillFrames = 6;
    const QPointF c = r.center();
    const qreal fill = std::min(1.0, qreal(index + 1) / kFillFrames);
    const qreal radius = 11 * (0.6 + 0.4 * fill);
    QColor disc = kAccent;
    disc.setAlphaF(0.3 + 0.7 * fill);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(c, radius, radius);
    if (index < kFillFrames)
        return;
    const qreal tick = qreal(index - kFillFrames + 1) / (kSuccessFrames - kFillFrames);
    QPainterPath path;
    const QPointF a = c + QPointF(-5.5, 0.5), b = c + QPointF(-1.5, 4.5),
                  e = c + QPointF(5.5, -3.5);
    const qreal first = QLineF(a, b).length(), second = QLineF(b, e).length();
    const qreal drawn = tick * (first + second);
    path.moveTo(a);
    path.lineTo(drawn <= first ? a + (b - a) * (drawn / first) : b);
    if (drawn > first)
        path.lineTo(b + (e - b) * ((drawn - first) / second));
    p.setPen(roundPen(Qt::white, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The frames are numbered pictures, so they are registered in a loop.
void addFrames(const char *pattern, int count, void (*draw)(QPainter &, const QRectF &, int))
{
    static std::deque<QByteArray> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(QString::asprintf(pattern, i).toLatin1());
        registry().push_back({ names.back().constData(), { kSide, kSide },
            [draw, i](QPainter &p, const QRectF &r) { draw(p, r, i); } });
    }
}

const bool kRegistered = [] {
    addFrames("pull_down%02d", kPullFrames, pullFrame);
    addFrames("release_refresh_%02d", kSpinFrames, spinFrame);
    addFrames("loadsuc_%02d", kSuccessFrames, successFrame);
    return true;
}();

} // namespace
} // namespace resgen
