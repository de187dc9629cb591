// The live room's loading overlay: a ring of dots whose bright head goes
// round in 26 frames, the picture of a paused live, and the close cross.
#include "Picture.h"

#include <QPainterPath>
#include <QtMath>

#include <deque>

namespace resgen
{
namespace
{

constexpr int kLoadingFrames = 26;
constexpr int kDots = 12;
constexpr qreal kLoadingSide = 60;
const QColor kGlow("#FFFFFF");
const QColor kLiveAccent("#FF6699");

void loadingFrame(QPainter &p, const QRectF &r, int index)
{
    const QPointF c = r.center();
    const qreal radius = r.width() * 0.36;
    const qreal head = 360.0 * index / kLoadingFrames;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const qreal deg = 360.0 * i / kDots;
        // How far this dot trails behind the head, 0 at the head.
        const qreal behind = std::fmod(head - deg + 720.0, 360.0) / 360.0;
        QColor dot = behind < 0.1 ? kLiveAccent : kGlow;
        dot.setAlphaF(0.25 + 0.75 * (1 - behind));
        p.setBrush(dot);
        const qreal a = qDegreesToRadians(deg - 90);
        p.drawEllipse(
            c + QPointF(std::cos(a), std::sin(a)) * radius, 3.2 - behind * 1.4, 3.2 - behind * 1.4);
    }
}

const bool kRegistered = [] {
    static std::deque<QByteArray> names;
    for (int i = 0; i < kLoadingFrames; ++i) {
        names.push_back(QString::asprintf("loading3__%05d", i).toLatin1());
        registry().push_back({ names.back().constData(), { kLoadingSide, kLoadingSide },
            [i](QPainter &p, const QRectF &r) { loadingFrame(p, r, i); } });
    }
    return true;
}();

const PictureSet kLive {
    // Two bars in a soft disc: the anchor is away for a moment.
    { "Live_Pause", { 80, 80 },
        [](QPainter &p, const QRectF &r) {
            QColor disc = kGlow;
            disc.setAlphaF(0.18);
            p.setPen(QPen(kGlow, 2.5));
            p.setBrush(disc);
            p.drawEllipse(r.adjusted(3, 3, -3, -3));
            p.setPen(Qt::NoPen);
            p.setBrush(kGlow);
            const QPointF c = r.center();
            p.drawRoundedRect(QRectF(c.x() - 13, c.y() - 16, 9, 32), 3, 3);
            p.drawRoundedRect(QRectF(c.x() + 4, c.y() - 16, 9, 32), 3, 3);
        } },
    // The close cross of the live screen and its end panels.
    { "Live_Close", { 36, 36 },
        [](QPainter &p, const QRectF &r) {
            QColor disc("#000000");
            disc.setAlphaF(0.35);
            p.setPen(Qt::NoPen);
            p.setBrush(disc);
            p.drawEllipse(r.adjusted(1, 1, -1, -1));
            p.setPen(QPen(kGlow, 2.5, Qt::SolidLine, Qt::RoundCap));
            const QRectF x = r.adjusted(11, 11, -11, -11);
            p.drawLine(x.topLeft(), x.bottomRight());
            p.drawLine(x.topRight(), x.bottomLeft());
        } },
};

} // namespace
} // namespace resgen
