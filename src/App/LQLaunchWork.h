#pragma once

#include <functional>

namespace ui
{
class HostWindow;
}

// Start-up work that nobody sees (the window's icon, the splash's copy for
// the next start, the launch's requests and analytics) waits until the page
// a person uses is drawn: the start page with its buttons uncovered, or any
// other page (after an automatic sign-in), or at the latest kLatestMs after
// the first frame. It would otherwise hold back the frame that draws the
// start page's buttons.
class LQLaunchWork
{
public:
    static constexpr int kLatestMs = 1000;

    // The host whose frames count; without one (the tour, tests) the work
    // runs after the first frame, as any other.
    static void watch(ui::HostWindow &host);
    static void afterPageFrame(std::function<void()> work);
};
