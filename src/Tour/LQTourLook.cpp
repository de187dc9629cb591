/*
 * Finds views and users for the tour's steps and taps views through their window. Each lookup
 * starts again from the shared helpers and keeps nothing, so a check can poll it while screens
 * come and go. A link missing on the way gives null, or an empty uid, and a tap on a null view or
 * one outside a window does nothing.
 */
#include "LQTourLook.h"

#include "Button.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQRoomUsersManager.h"
#include "LQVevOzevHomeViewController.h"
#include "Window.h"

#include <memory>

void tourTap(const ui::View *view)
{
    ui::Window *window = view ? view->window() : nullptr;
    if (window)
        window->tap(view->convertPointTo(view->bounds().center(), window));
}

LQVevOzevHomeViewController *tourRoomsHome()
{
    const auto &root = LQMainViewControllerHelper::defaultHelper().vevOzevVC();
    if (!root)
        return nullptr;
    for (const auto &child : root->childViewControllers()) {
        if (auto *home = dynamic_cast<LQVevOzevHomeViewController *>(child.get()))
            return home;
    }
    return nullptr;
}

LQLiveFunctionView *tourRoomOverlay()
{
    const auto &screen = LQLiveHelper::getInstance().liveVC;
    return screen ? tourShown<LQLiveFunctionView>(*screen->view()) : nullptr;
}

ui::Button *tourRoomTool(int type)
{
    LQLiveFunctionView *overlay = tourRoomOverlay();
    if (!overlay)
        return nullptr;
    const LQLiveChatInputView &bar = overlay->chatInputView();
    // The left tools are searched before the right ones, and the first button with the tag wins.
    for (const auto *tools : { &bar.leftBtnArr(), &bar.rightBtnArr() })
        for (const auto &button : *tools)
            if (button->tag() == type)
                return button.get();
    return nullptr;
}

QString tourFirstOtherOnline(const QString &me)
{
    for (const auto &user : LQRoomUsersManager::getOnlineUsersArray())
        if (user->uid != me)
            return user->uid;
    return {};
}

TourTappedCard tourTappedCard(std::function<QString()> pick,
    std::function<void(const QString &uid)> open, std::function<bool(const QString &uid)> shows)
{
    // Both closures share this string, so the check asks about the user who was tapped. If the
    // action picked 10002 and 10003 now heads the audience, the check still asks for 10002. An
    // empty pick is passed to open as well, but the check then stays false.
    const auto tapped = std::make_shared<QString>();
    return { [tapped, pick = std::move(pick), open = std::move(open)] {
                *tapped = pick();
                open(*tapped);
            },
        [tapped, shows = std::move(shows)] { return !tapped->isEmpty() && shows(*tapped); } };
}
