#pragma once

#include "Image.h"

#include <QPainterPath>

namespace ui
{
class Label;
class Responder;
class View;
} // namespace ui

// View utilities: the screen that owns a view, whether a view is on the
// screen, a picture of a view, masks and a font scaled to the screen.
class LQViewExtend
{
public:
    static ui::Responder *getViewController(const ui::View *view);
    static ui::Responder *getControllerFromView(const ui::View *view)
    {
        return getViewController(view);
    }

    static bool isDisplayedInScreenWithView(const ui::View *view);
    static bool isDisplayedInScreen(const ui::View *view)
    {
        return isDisplayedInScreenWithView(view);
    }

    // The view's bounds at scale 1.
    static ui::Image getImageFromView(ui::View &view);

    static void setShapeWithImage(ui::View &view, const ui::Image &image);
    static void setShapeWithImage(
        ui::View &view, const ui::Image &image, const ui::Image &original);
    static void setShapeWithPath(ui::View &view, const QPainterPath &path);

    // The system font of the current size times min(1, screen height / 667),
    // then the label sizes itself to fit.
    static void sizeToFitScreen(ui::Label &label);
};
