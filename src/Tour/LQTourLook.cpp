#include "LQTourLook.h"

#include "Button.h"
#include "LQLiveChatInputView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "Window.h"

void tourTap(const ui::View *view)
{
    ui::Window *window = view ? view->window() : nullptr;
    if (window)
        window->tap(view->convertPointTo(view->bounds().center(), window));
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
    for (const auto *tools : { &bar.leftBtnArr(), &bar.rightBtnArr() })
        for (const auto &button : *tools)
            if (button->tag() == type)
                return button.get();
    return nullptr;
}
