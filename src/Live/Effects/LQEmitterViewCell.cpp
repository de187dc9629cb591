#include "LQEmitterViewCell.h"

LQEmitterViewCell::LQEmitterViewCell(const QRectF &frame)
    : ui::ImageView(frame)
{
    // A cell catches touches as any view does; a plain image view lets them through.
    setUserInteractionEnabled(true);
}
