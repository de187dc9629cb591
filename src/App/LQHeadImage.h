#pragma once

#include <QString>

namespace ui
{
class ImageView;
}

// Puts a user's face (a relative image key) into an image view, showing the
// placeholder until the picture is there. Pictures by key are not loaded
// yet, so the placeholder is what shows.
class LQHeadImage
{
public:
    static void load(ui::ImageView &view, const QString &faceKey, const QString &placeholder);
};
