/*
 * Static helpers that read a view's place and pixels or change how it is clipped and sized. Both
 * screen captures end in captureAndSave, which renders one view, hands the whole picture to the
 * album and returns only a crop. They differ in which view is rendered and in whose coordinates
 * the rectangle stands.
 */
#include "LQViewExtend.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Log.h"
#include "PhotoLibrary.h"
#include "Screen.h"
#include "Snapshot.h"
#include "View.h"
#include "ViewController.h"

namespace
{
constexpr qreal kDesignScreenHeight = 667;

// Draws the view at the screen's scale, saves the whole picture to the album
// and answers the crop of rect (points of the view).
ui::Image captureAndSave(ui::View &view, const QRectF &rect)
{
    const qreal scale = ui::Screen::main().scale();
    QImage picture = ui::snapshot(view, scale);
    // Answers outlive any screen: the album's answer is only logged.
    static const auto albumAnswerGuard = std::make_shared<int>();
    platform::PhotoLibrary::shared().writeImageDataToSavedPhotosAlbum(
        picture, {}, albumAnswerGuard, [](const QString &, const QString &error) {
            if (!error.isEmpty())
                LQLog(QStringLiteral("--->截图保存到相册失败：%1").arg(error));
        });
    // The rectangle is in points and the picture in pixels: at scale 2, (10, 20, 100, 50) becomes
    // (20, 40, 200, 100).
    const QRect pixels(qRound(rect.x() * scale), qRound(rect.y() * scale),
        qRound(rect.width() * scale), qRound(rect.height() * scale));
    QImage crop = picture.copy(pixels);
    crop.setDevicePixelRatio(scale);
    return ui::Image(std::move(crop), scale);
}

} // namespace

ui::Responder *LQViewExtend::getViewController(const ui::View *view)
{
    return view ? view->owningViewController() : nullptr;
}

bool LQViewExtend::isDisplayedInScreenWithView(const ui::View *view)
{
    if (!view || view->isHidden() || !view->superview())
        return false;
    // Converting to a null view gives the frame that is compared with the screen's bounds below.
    const QRectF rect = view->convertRectTo(view->bounds(), nullptr);
    if (rect.isEmpty())
        return false;
    // A partial overlap is enough; a view that only touches the screen's edge shares no area and
    // counts as not displayed.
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
    // A height of 568 gives about 0.85, so a 14 point font becomes about 11.9; 667 and above leave
    // it unchanged. The factor applies to the current font, so a second call shrinks it again.
    const qreal factor = std::min(1.0, ui::Screen::main().size().height() / kDesignScreenHeight);
    label.setFont(ui::Font::system(ui::Font::pointSize(label.font()) * factor));
    label.sizeToFit();
}

ui::Image LQViewExtend::screenCaptureFromView(ui::View &view)
{
    auto *screen = dynamic_cast<ui::ViewController *>(getViewController(&view));
    const ui::View::Ptr root = screen ? screen->view() : nullptr;
    if (!root)
        return {};
    // The rectangle must be in the root's coordinates, because the root is what gets drawn and
    // cropped.
    return captureAndSave(*root, view.convertRectTo(view.bounds(), root.get()));
}

ui::Image LQViewExtend::screenCapture(const QRectF &rect, ui::View &view)
{
    return captureAndSave(view, rect);
}
