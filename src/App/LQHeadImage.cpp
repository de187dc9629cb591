#include "LQHeadImage.h"

#include "ImageView.h"

void LQHeadImage::load(ui::ImageView &view, const QString &faceKey, const QString &placeholder)
{
    Q_UNUSED(faceKey);
    view.setImage(ui::Image::named(placeholder));
}
