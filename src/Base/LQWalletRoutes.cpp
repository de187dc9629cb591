/*
 * Keeps one process-wide set of route callbacks and runs the one asked for on the caller's
 * navigation controller. The three public openers differ only in the route and the log name they
 * pass to the shared helper.
 */
#include "LQWalletRoutes.h"

#include "Log.h"
#include "ViewController.h"

namespace
{

bool open(const LQWalletRoutes::Route &route, ui::ViewController *from, const char *screen)
{
    // Checked before the route, so a caller without navigation gets false with no log line.
    ui::NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return false;
    if (!route) {
        LQLog(QStringLiteral("the %1 screen is not built yet").arg(QLatin1String(screen)));
        return false;
    }
    route(*navigation);
    return true;
}

} // namespace

LQWalletRoutes &LQWalletRoutes::shared()
{
    static LQWalletRoutes routes;
    return routes;
}

void LQWalletRoutes::reset()
{
    shared() = {};
}

bool LQWalletRoutes::openRecharge(ui::ViewController *from)
{
    return open(shared().recharge, from, "recharge");
}

bool LQWalletRoutes::openOrangeDiamond(ui::ViewController *from)
{
    return open(shared().orangeDiamond, from, "orange-diamond wallet");
}

bool LQWalletRoutes::openMissionHall(ui::ViewController *from)
{
    return open(shared().missionHall, from, "mission hall");
}
