// Pictures of the navigation bar.
#include "Picture.h"

#include <QPainterPath>

namespace resgen
{
namespace
{

const PictureSet kNavigation {
    // The white back arrow: a chevron pointing left, drawn at the left of its box.
    { "common_navigation_back_white", { 21, 21 },
        [](QPainter &p, const QRectF &r) {
            QPainterPath chevron;
            chevron.moveTo(r.left() + 12, r.top() + 2.5);
            chevron.lineTo(r.left() + 3.5, r.center().y());
            chevron.lineTo(r.left() + 12, r.bottom() - 2.5);
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(chevron);
        } },
};

} // namespace
} // namespace resgen
