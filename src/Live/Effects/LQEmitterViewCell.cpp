#include "LQEmitterViewCell.h"

LQEmitterViewCell::LQEmitterViewCell(const QRectF &frame)
    : ui::View(frame), m_imageView(std::make_shared<ui::ImageView>(bounds()))
{
    addSubview(m_imageView);
}

void LQEmitterViewCell::setFrame(const QRectF &frame)
{
    ui::View::setFrame(frame);
    if (m_imageView)
        m_imageView->setFrame(bounds());
}
