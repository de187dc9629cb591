#pragma once

namespace ui
{

class Window;

// Where process-wide overlays (alerts, sheets, toasts, progress) go: the key
// window, else the first window, else none.
Window *overlayWindow();

} // namespace ui
