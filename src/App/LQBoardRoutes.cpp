#include "LQBoardRoutes.h"

#include "LQBoardPages.h"
#include "LQBoardRichMenController.h"
#include "LQCharmYesterdayViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQOnlookerBoardViewController.h"
#include "LQRouter.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevFamilyDetailViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{
std::shared_ptr<LQVevOzevBoardView> boardsPageFor(LQVevOzevHomeViewController &home)
{
    const QRectF screen = ui::Screen::main().bounds();
    auto page = std::make_shared<LQVevOzevBoardView>(QRectF(screen.width(), 0, screen.width(),
        screen.height() - LQVevOzevHomeViewController::kTabBarHeight));
    page->onClickUser = [](const QString &uid) { LQBoardRoutes::openUser(uid); };
    page->onClickMyRank
        = [](int kind, const QString &dataKey) { LQBoardRoutes::openMyRange(kind, dataKey); };
    const std::weak_ptr<ui::ViewController> weakHome = home.weak_from_this();
    page->onClickFamily = [weakHome](const QString &fid, const QString &name, bool lastWeek) {
        if (const auto shown = weakHome.lock(); shown && shown->navigationController())
            LQBoardRoutes::openFamily(*shown->navigationController(), fid, name, lastWeek);
    };
    return page;
}
} // namespace

std::shared_ptr<LQVevOzevBoardView> LQBoardRoutes::giveBoardsPage(LQVevOzevHomeViewController &home)
{
    auto page = boardsPageFor(home);
    home.setBoardView(page);
    return page;
}

void LQBoardRoutes::offerBoardsPage(LQVevOzevHomeViewController &home)
{
    // The home keeps the maker: it never outlives the home it captures.
    home.setBoardsPageMaker([&home] { return boardsPageFor(home); });
}

int LQBoardRoutes::onlookerBoardType(int kind)
{
    switch (kind) {
    case LQVevOzevBoardView::Charm:
        return 3;
    case LQVevOzevBoardView::Rich:
    case LQVevOzevBoardView::Fans:
        return 2;
    default:
        return 0;
    }
}

void LQBoardRoutes::openUser(const QString &uid)
{
    if (uid.isEmpty())
        return LQLog(QStringLiteral("uid 为空"));
    LQRouter::openZone(uid);
}

void LQBoardRoutes::openMyRange(int kind, const QString &dataKey)
{
    const int boardType = onlookerBoardType(kind);
    if (boardType == 0)
        return;
    auto near = std::make_shared<LQOnlookerBoardViewController>(boardType, true);
    near->setDataKey(dataKey);
    pushOnTop(near);
}

void LQBoardRoutes::install(LQRouter &router)
{
    LQBoardPages::install(router);
    router.board = [](int kind, const QString &uid) {
        pushOnTop(std::make_shared<LQBoardRichMenController>(kind, uid));
    };
    router.charmYesterdayBoard
        = [] { pushOnTop(std::make_shared<LQCharmYesterdayViewController>()); };
}

void LQBoardRoutes::pushOnTop(const std::shared_ptr<ui::ViewController> &screen)
{
    ui::NavigationController *nav
        = LQMainViewControllerHelper::defaultHelper().topNavigationController();
    if (!nav)
        return LQLog(QStringLiteral("榜单页面: 没有导航"));
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void LQBoardRoutes::openFamily(
    ui::NavigationController &nav, const QString &fid, const QString &name, bool lastWeek)
{
    if (fid.isEmpty())
        return;
    nav.pushViewController(
        std::make_shared<LQVevOzevFamilyDetailViewController>(fid, name, lastWeek), true);
}
