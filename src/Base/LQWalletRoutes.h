#pragma once

#include <functional>

namespace ui
{
class NavigationController;
class ViewController;
} // namespace ui

// The wallet screens a gift panel leads to (recharge, the orange-diamond
// wallet, the mission hall): they live above this layer and the app shell
// fills these in as they land. Each pushes its screen on the navigation
// controller it is given. A route not filled in writes a log line.
struct LQWalletRoutes {
    using Route = std::function<void(ui::NavigationController &navigation)>;

    Route recharge;
    Route orangeDiamond;
    Route missionHall;

    static LQWalletRoutes &shared();
    static void reset();

    // Push on the controller's navigation controller; false (nothing pushed)
    // without a controller, without a navigation controller, or when the
    // route is empty (logged).
    static bool openRecharge(ui::ViewController *from);
    static bool openOrangeDiamond(ui::ViewController *from);
    static bool openMissionHall(ui::ViewController *from);
};
