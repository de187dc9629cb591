/*
 * Shows a progress HUD with a message on a window or a page and hides it again, with pageOf
 * choosing the same target for showing and hiding.
 */
#include "LQLoadingView.h"

#include "Font.h"
#include "OverlayHost.h"
#include "ProgressHUD.h"
#include "ViewController.h"
#include "Window.h"

namespace
{
void showOn(ui::View *target, const QString &message)
{
    auto hud = ui::ProgressHUD::showHUDAddedTo(target, true);
    if (!hud)
        return;
    hud->setLabelFont(ui::Font::system(LQLoadingView::kLabelFontSize, ui::Font::Weight::Light));
    hud->setLabelText(message);
}
} // namespace

void LQLoadingView::showProgressViewWithMessage(const QString &message)
{
    showOn(ui::overlayWindow(), message);
}

void LQLoadingView::dismissProgressView()
{
    // Goes through all windows, so the HUD is found even if the overlay window has changed since
    // it was shown.
    for (ui::Window *window : ui::Window::windows())
        ui::ProgressHUD::hideAllHUDsForView(window, true);
}

ui::View *LQLoadingView::pageOf(ui::View *view)
{
    if (!view)
        return nullptr;
    auto *screen = dynamic_cast<ui::ViewController *>(view->owningViewController());
    // Without an owning ui::ViewController the view itself is the target.
    return screen ? screen->view().get() : view;
}

void LQLoadingView::showProgressViewWithContentMessage(const QString &message, ui::View *view)
{
    showOn(pageOf(view), message);
}

void LQLoadingView::dismissProgressViewWithView(ui::View *view)
{
    ui::ProgressHUD::hideAllHUDsForView(pageOf(view), true);
}
