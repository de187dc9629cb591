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

    // Screen captures at the main screen's scale. The whole picture (of the
    // owning screen's root view, or of the given view) is saved to the photo
    // album and nowhere else, as a new file named by the time; the answer is
    // the crop in pixels (the view's place on its screen, or the rectangle
    // in the view's points), with the picture's scale. A denied or missing
    // album is logged and the crop is answered all the same. A view on no
    // screen gives a null image.
    static ui::Image screenCaptureFromView(ui::View &view);
    static ui::Image screenCapture(ui::View &view) { return screenCaptureFromView(view); }
    static ui::Image screenCapture(const QRectF &rect, ui::View &view);

    static void setShapeWithImage(ui::View &view, const ui::Image &image);
    static void setShapeWithImage(
        ui::View &view, const ui::Image &image, const ui::Image &original);
    static void setShapeWithPath(ui::View &view, const QPainterPath &path);

    // The system font of the current size times min(1, screen height / 667),
    // then the label sizes itself to fit.
    static void sizeToFitScreen(ui::Label &label);
};
