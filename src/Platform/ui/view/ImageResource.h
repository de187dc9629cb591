#pragma once

#include <QString>

namespace ui
{

class Image;

// A picture's file under the resource folder's images, found by the name the
// client's code uses ("name@2x.png", "name@3x.png", "name.png" or
// "name.jpg"), and its scale (pixels per point) from that name.
struct ImageResource {
    QString path; // empty when there is none
    qreal scale = 1;

    static ImageResource find(const QString &name);
    // The picture decoded, premultiplied; a null image when there is none.
    // Touches no shared state: any thread may read.
    Image read() const;
};

} // namespace ui
