/*
 * Looks the window up afresh on each call; the result may be null.
 */
#include "OverlayHost.h"

#include "Window.h"

namespace ui
{

Window *overlayWindow()
{
    if (Window *key = Window::keyWindow())
        return key;
    const auto all = Window::windows();
    return all.empty() ? nullptr : all.front();
}

} // namespace ui
