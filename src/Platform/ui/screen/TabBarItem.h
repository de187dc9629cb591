#pragma once

#include <QImage>
#include <QString>

namespace ui
{

// What a screen shows in the tab bar: title, images, a badge and a tag.
struct TabBarItem {
    QString title;
    QImage image;
    QImage selectedImage;
    QString badgeValue; // empty: no badge
    int tag = 0;
};

} // namespace ui
