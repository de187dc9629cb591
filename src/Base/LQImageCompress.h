#pragma once

#include "Image.h"

// Pictures made smaller before upload: scaled down towards a size, then
// encoded as JPEG at falling quality until the data fits a length.
class LQImageCompress
{
public:
    static ui::Image compressImage(
        const ui::Image &image, const QSizeF &targetSize, qint64 targetLength);
    static ui::Image compressImage(const ui::Image &image, const QSizeF &targetSize);
    static ui::Image compressImage(const ui::Image &image, qint64 targetLength);
    // The JPEG data of the last step (what is uploaded).
    static QByteArray jpegData(const ui::Image &image, qreal quality);
};
