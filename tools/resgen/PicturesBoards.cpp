// Pictures of the boards: the podium's pedestals (one colour per board
// family, the place number on the front, the first place the tallest), the
// family logo's stand-in and the three marks of a family's place change.
#include "Picture.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace resgen
{
namespace
{

// Paints the podium blocks, the default family shield and the place change marks, and lists them
// in kBoards. The blocks come from pedestalPicture, which picks the size from the place and binds
// colour and place into the painting function, so a new board family needs only a colour and three
// entries. The shield, arrows and dash are laid out around the centre of their rectangle and sized
// mainly as shares of it.
const QColor kRichGold("#F5B82E");
const QColor kCharmPink("#FF6F91");
const QColor kFansBlue("#4FA3F7");
const QColor kFamilyGreen("#35C28A");
const QColor kRiseOrange("#FF6600");
const QColor kCalmGrey("#C0C0D4");
constexpr QSizeF kPedestalFirst(113, 58);
constexpr QSizeF kPedestalOthers(113, 42);
constexpr QSizeF kArrow(12, 12);

// A block with a lighter top face and the place number on its front.
void pedestal(QPainter &p, const QRectF &r, const QColor &color, int place)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The depth of the top face is fixed, so the extra height of the first place goes wholly to
    // the front: 48 points against 32 for the others.
    const qreal top = 10;
    QPainterPath face;
    face.moveTo(r.left() + 6, r.top());
    face.lineTo(r.right() - 6, r.top());
    face.lineTo(r.right(), r.top() + top);
    face.lineTo(r.left(), r.top() + top);
    face.closeSubpath();
    p.fillPath(face, color.lighter(135));
    // The gradient starts where the front does, not at the top of r, so the front begins in the
    // board's plain colour just under the lighter face.
    QLinearGradient front(0, r.top() + top, 0, r.bottom());
    front.setColorAt(0, color);
    front.setColorAt(1, color.darker(115));
    p.fillRect(QRectF(r.left(), r.top() + top, r.width(), r.height() - top), front);
    // The number is sized from the front's height, giving 26.4 for the first place and 17.6 for
    // the others.
    glyph(p, QRectF(r.left(), r.top() + top, r.width(), r.height() - top), QString::number(place),
        Qt::white, (r.height() - top) * 0.55, "DejaVu Serif");
}

Picture pedestalPicture(const char *name, const QColor &color, int place)
{
    // A place other than 1 gets the lower block, which is 16 points shorter at the same width.
    // Colour and place are captured by copy, since the arguments are gone by the time the picture
    // is painted.
    return { name, place == 1 ? kPedestalFirst : kPedestalOthers,
        [color, place](QPainter &p, const QRectF &r) { pedestal(p, r, color, place); } };
}

// A shield with a small crown: a family without a logo.
void familyDefault(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#EAF7F1"));
    p.drawEllipse(r);
    const QPointF c = r.center();
    const qreal s = r.width();
    QPainterPath shield;
    shield.moveTo(c.x() - s * 0.24, c.y() - s * 0.18);
    shield.lineTo(c.x() + s * 0.24, c.y() - s * 0.18);
    shield.lineTo(c.x() + s * 0.24, c.y() + s * 0.04);
    // The two curves meet in the point at the bottom, 0.3 of the width below the centre, or 14.7
    // on the 49 point picture. The second one mirrors the first, so their control points must
    // change together.
    shield.quadTo(c.x() + s * 0.2, c.y() + s * 0.24, c.x(), c.y() + s * 0.3);
    shield.quadTo(c.x() - s * 0.2, c.y() + s * 0.24, c.x() - s * 0.24, c.y() + s * 0.04);
    shield.closeSubpath();
    p.fillPath(shield, kFamilyGreen);
    QPainterPath crown;
    crown.moveTo(c.x() - s * 0.14, c.y() + s * 0.08);
    crown.lineTo(c.x() - s * 0.14, c.y() - s * 0.08);
    crown.lineTo(c.x() - s * 0.06, c.y() - s * 0.01);
    crown.lineTo(c.x(), c.y() - s * 0.11);
    crown.lineTo(c.x() + s * 0.06, c.y() - s * 0.01);
    crown.lineTo(c.x() + s * 0.14, c.y() - s * 0.08);
    crown.lineTo(c.x() + s * 0.14, c.y() + s * 0.08);
    crown.closeSubpath();
    // Painted after the shield because it lies on top of it; its corners stay within the shield's
    // outline.
    p.fillPath(crown, Qt::white);
}

void arrow(QPainter &p, const QRectF &r, bool up)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    const qreal h = r.height() * 0.4;
    // Painter coordinates grow downwards, so an arrow pointing up needs the negative sign. One
    // outline serves both directions, as only the vertical offsets are multiplied by it.
    const qreal dir = up ? -1 : 1;
    QPainterPath head;
    // With a 12 point box h is 4.8. The upward arrow then has its tip at y 1.2, its widest corners
    // at 6 and the end of its shaft at 10.8, and the shaft is 0.8 of h, or 3.84, wide.
    head.moveTo(c.x(), c.y() + dir * h);
    head.lineTo(c.x() + h, c.y());
    head.lineTo(c.x() + h * 0.4, c.y());
    head.lineTo(c.x() + h * 0.4, c.y() - dir * h);
    head.lineTo(c.x() - h * 0.4, c.y() - dir * h);
    head.lineTo(c.x() - h * 0.4, c.y());
    head.lineTo(c.x() - h, c.y());
    head.closeSubpath();
    p.fillPath(head, up ? kRiseOrange : kCalmGrey);
}

void noChange(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    // The 1.25 is half of the bar's height and 0.35 half of its width share, which keeps it
    // centred: 8.4 by 2.5 points in a 12 point box.
    p.fillRect(QRectF(c.x() - r.width() * 0.35, c.y() - 1.25, r.width() * 0.7, 2.5), kCalmGrey);
}

const PictureSet kBoards {
    pedestalPicture("VevOzev_board_rich_top1", kRichGold, 1),
    pedestalPicture("VevOzev_board_rich_top2", kRichGold, 2),
    pedestalPicture("VevOzev_board_rich_top3", kRichGold, 3),
    pedestalPicture("VevOzev_board_popularity_top1", kCharmPink, 1),
    pedestalPicture("VevOzev_board_popularity_top2", kCharmPink, 2),
    pedestalPicture("VevOzev_board_popularity_top3", kCharmPink, 3),
    pedestalPicture("VevOzev_board_fans_top1", kFansBlue, 1),
    pedestalPicture("VevOzev_board_fans_top2", kFansBlue, 2),
    pedestalPicture("VevOzev_board_fans_top3", kFansBlue, 3),
    pedestalPicture("VevOzev_board_family_top1", kFamilyGreen, 1),
    pedestalPicture("VevOzev_board_family_top2", kFamilyGreen, 2),
    pedestalPicture("VevOzev_board_family_top3", kFamilyGreen, 3),
    { "VevOzev_board_family_default", { 49, 49 }, familyDefault },
    { "VevOzev_board_family_up", kArrow, [](QPainter &p, const QRectF &r) { arrow(p, r, true); } },
    { "VevOzev_board_family_down", kArrow,
        [](QPainter &p, const QRectF &r) { arrow(p, r, false); } },
    { "VevOzev_board_family_noChange", kArrow, noChange },
};

} // namespace
} // namespace resgen
