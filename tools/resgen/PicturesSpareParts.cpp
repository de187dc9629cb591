// Pictures of the spare parts: the older gift bubbles' send button (twelve
// frames of a round "送" button whose glow ring breathes, and twelve of its
// pressed look) and the spare grid card's flame.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace resgen
{
namespace
{

constexpr int kSendFrames = 12;

// One frame: the ring's width and glow follow a sine over the twelve frames.
void sendButtonFrame(QPainter &p, const QRectF &r, int frame, bool pressed)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal phase = std::sin(frame * 2 * M_PI / kSendFrames);
    const qreal ring = r.width() * (0.06 + 0.03 * phase);
    QRadialGradient glow(r.center(), r.width() / 2);
    glow.setColorAt(0.7, QColor(255, 79, 139, pressed ? 200 : 120));
    glow.setColorAt(1, QColor(255, 79, 139, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(r);
    const QRectF button = r.adjusted(ring + 4, ring + 4, -ring - 4, -ring - 4);
    QRadialGradient body(button.center() - QPointF(0, button.height() / 4), button.width());
    body.setColorAt(0, pressed ? QColor("#FFB36B") : QColor("#FF8AB3"));
    body.setColorAt(1, pressed ? QColor("#FF8A1F") : QColor("#E8336D"));
    p.setBrush(body);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    p.drawEllipse(button);
    glyph(p, button, QStringLiteral("送"), Qt::white, button.height() * 0.38);
}

struct SendButtonFrames {
    SendButtonFrames()
    {
        static QByteArray names[2][kSendFrames];
        for (int pressed = 0; pressed < 2; ++pressed) {
            for (int i = 0; i < kSendFrames; ++i) {
                names[pressed][i] = QByteArray(pressed ? "send_gifts_button_highlight_gif"
                                                       : "send_gifts_button_gif")
                    + QByteArray::number(i + 1);
                registry().push_back({ names[pressed][i].constData(), { 70, 70 },
                    [i, pressed](QPainter &p, const QRectF &r) {
                        sendButtonFrame(p, r, i, pressed != 0);
                    } });
            }
        }
    }
} kSendButtonFrames;

const PictureSet kSparePictures {
    // The heat's flame.
    { "VevOzev_icon_fire", { 14, 14 },
        [](QPainter &p, const QRectF &r) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath flame;
            flame.moveTo(r.center().x(), r.top() + 0.5);
            flame.cubicTo(r.right() + 1, r.top() + r.height() * 0.45, r.right() - 1, r.bottom(),
                r.center().x(), r.bottom() - 0.5);
            flame.cubicTo(r.left() + 1, r.bottom(), r.left() - 1, r.top() + r.height() * 0.45,
                r.center().x(), r.top() + 0.5);
            QLinearGradient fill(0, r.top(), 0, r.bottom());
            fill.setColorAt(0, QColor("#FFD23F"));
            fill.setColorAt(1, QColor("#FF5A1F"));
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPath(flame);
        } },
};

} // namespace
} // namespace resgen
