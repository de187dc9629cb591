#pragma once

#include <QByteArray>
#include <QSize>

namespace ui
{
class HostWindow;
class Window;
} // namespace ui

// LQ_EXIT_AFTER_START_PAGE: the client tells a measuring process when the
// start page is there for a person: a frame has drawn its sign-in buttons
// (the splash over them no longer opaque, or gone) and a tap on them reaches
// them. It prints "start-page WxH" (the window's size) once and exits once
// the work that waited for that frame is done (LQLaunchWork).
class LQStartPageSignal
{
public:
    static constexpr const char *kEnv = "LQ_EXIT_AFTER_START_PAGE";
    static constexpr const char *kLine = "start-page";

    // Starts watching when the environment asks for it.
    static void watch(ui::HostWindow &host);
    static QByteArray line(const QSize &windowSize);

    // Whether a frame drawn now shows the start page's buttons through
    // whatever lies over them.
    static bool buttonsUncovered(const ui::Window &window);
    // Whether a tap on the login button reaches it.
    static bool buttonsTakeTaps(ui::Window &window);
};
