#pragma once

#include "Control.h"
#include "Image.h"

#include <QString>

namespace ui
{
class Button;
}

// Pictures by relative key on a button: its image or background picture for
// a state (normal unless given). No options, no completion; only the latest
// load per state lands.
class LQButtonWebImage
{
public:
    static void setWebImageWithSubURLString(
        ui::Button &button, const QString &key, const ui::Image &placeholder);
    static void setWebImageWithSubURLString(ui::Button &button, const QString &key,
        unsigned controlState, const ui::Image &placeholder);
    static void setWebBackgroundImageWithSubURLString(ui::Button &button, const QString &key);
    static void setWebBackgroundImageWithSubURLString(
        ui::Button &button, const QString &key, const ui::Image &placeholder);
    static void setWebBackgroundImageWithSubURLString(ui::Button &button, const QString &key,
        unsigned controlState, const ui::Image &placeholder);
};
