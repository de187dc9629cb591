/*
 * Presents a page once a finder yields a navigation controller, and otherwise tries again later
 * from the main run loop. The list, the finder and the count travel in each delayed closure by
 * value, since the caller's references may be gone by then.
 */
#include "LQRecommendedHostsPresenter.h"

#include "LQMainViewControllerHelper.h"
#include "LQYaoxinRecommendedViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "RunLoop.h"

namespace
{

void attempt(
    const QVariant &list, const LQRecommendedHostsPresenter::Finder &finder, int attemptsLeft)
{
    if (ui::NavigationController *nav = finder ? finder() : nullptr) {
        nav->presentViewController(std::make_shared<ui::NavigationController>(
                                       std::make_shared<LQYaoxinRecommendedViewController>(list)),
            true);
        return;
    }
    // The try just made counts: 20 attempts mean 19 waits of 500 ms, about 9.5 s in all.
    if (attemptsLeft <= 1) {
        LQLog(QStringLiteral("--->推荐主播页: 没有可用的导航控制器"));
        return;
    }
    platform::RunLoop::main()
        .after(LQRecommendedHostsPresenter::kRetryMs,
            [list, finder, attemptsLeft] { attempt(list, finder, attemptsLeft - 1); })
        .detach();
}

} // namespace

void LQRecommendedHostsPresenter::present(const QVariant &list, Finder finder)
{
    attempt(list, finder, kMaxAttempts);
}

void LQRecommendedHostsPresenter::present(const QVariant &list)
{
    present(list,
        [] { return LQMainViewControllerHelper::defaultHelper().currentNavigationController(); });
}
