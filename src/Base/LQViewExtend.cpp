#include "LQViewExtend.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "Snapshot.h"
#include "View.h"

namespace
{
constexpr qreal kDesignScreenHeight = 667;
}

ui::Responder *LQViewExtend::getViewController(const ui::View *view)
{
    return view ? view->owningViewController() : nullptr;
}

bool LQViewExtend::isDisplayedInScreenWithView(const ui::View *view)
{
    if (!view || view->isHidden() || !view->superview())
        return false;
    const QRectF rect = view->convertRectTo(view->bounds(), nullptr);
    if (rect.isEmpty())
        return false;
    return !(rect & ui::Screen::main().bounds()).isEmpty();
}

ui::Image LQViewExtend::getImageFromView(ui::View &view)
{
    return ui::Image(ui::snapshot(view, 1.0), 1.0);
}

void LQViewExtend::setShapeWithImage(ui::View &view, const ui::Image &image)
{
    auto mask = std::make_shared<ui::ImageView>(view.bounds());
    mask->setImage(image);
    view.setMaskView(mask);
    view.setClipsToBounds(true);
}

void LQViewExtend::setShapeWithImage(ui::View &view, const ui::Image &, const ui::Image &original)
{
    setShapeWithImage(view, original);
}

void LQViewExtend::setShapeWithPath(ui::View &view, const QPainterPath &path)
{
    view.setMaskPath(path);
    view.setClipsToBounds(true);
}

void LQViewExtend::sizeToFitScreen(ui::Label &label)
{
    const qreal factor = std::min(1.0, ui::Screen::main().size().height() / kDesignScreenHeight);
    label.setFont(ui::Font::system(ui::Font::pointSize(label.font()) * factor));
    label.sizeToFit();
}
