// Pictures of the mission hall: the claim button as a yellow pill "领取", its
// look when there is nothing to claim (not done yet, or paid) as the same
// word greyed, and the coin beside a coin award.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const QColor kClaimYellow("#FFC62E");
const QColor kNothingToClaimGrey("#D5D5D5");
const QColor kNothingToClaimText("#8E8E8E");
const QString kClaimWord = QStringLiteral("领取");
const QColor kCoinRim("#E89B0C");
const QColor kCoinFace("#FFCF3A");

void pill(
    QPainter &p, const QRectF &r, const QColor &fill, const QString &text, const QColor &textColor)
{
    const QRectF body = r.adjusted(1, 1, -1, -1);
    roundedFill(p, body, body.height() / 2, fill);
    glyph(p, body, text, textColor, body.height() * 0.5);
}

void coin(QPainter &p, const QRectF &r)
{
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kCoinRim);
    p.drawEllipse(outer);
    const qreal rim = outer.width() * 0.12;
    p.setBrush(kCoinFace);
    p.drawEllipse(outer.adjusted(rim, rim, -rim, -rim));
    glyph(p, outer, QStringLiteral("耀"), kCoinRim, outer.height() * 0.55);
}

const PictureSet kMissionPictures {
    { "Task_btn_Get", { 64, 28 },
        [](QPainter &p, const QRectF &r) { pill(p, r, kClaimYellow, kClaimWord, Qt::white); } },
    // One look serves both states the row cannot tell apart, so it claims neither.
    { "Task_btn_Geted", { 64, 28 },
        [](QPainter &p, const QRectF &r) {
            pill(p, r, kNothingToClaimGrey, kClaimWord, kNothingToClaimText);
        } },
    { "Task_icon_coin", { 14, 14 }, coin },
};

} // namespace
} // namespace resgen
