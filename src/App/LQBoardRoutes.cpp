#include "LQBoardRoutes.h"

#include "LQRouter.h"
#include "LQVevOzevBoardView.h"
#include "LQVevOzevFamilyDetailViewController.h"
#include "LQVevOzevHomeViewController.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"

std::shared_ptr<LQVevOzevBoardView> LQBoardRoutes::giveBoardsPage(LQVevOzevHomeViewController &home)
{
    const QRectF screen = ui::Screen::main().bounds();
    auto page = std::make_shared<LQVevOzevBoardView>(QRectF(screen.width(), 0, screen.width(),
        screen.height() - LQVevOzevHomeViewController::kTabBarHeight));
    page->onClickUser = [](const QString &uid) { openUser(uid); };
    page->onClickMyRank = [](int kind, const QString &dataKey) { openMyRange(kind, dataKey); };
    const std::weak_ptr<ui::ViewController> weakHome = home.weak_from_this();
    page->onClickFamily = [weakHome](const QString &fid, const QString &name, bool lastWeek) {
        if (const auto shown = weakHome.lock(); shown && shown->navigationController())
            openFamily(*shown->navigationController(), fid, name, lastWeek);
    };
    home.setBoardView(page);
    return page;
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
    // The board pages are not built yet: the neighbourhood page is only named.
    LQLog(QStringLiteral("围观榜页面尚未实现: type %1, datakey %2").arg(boardType).arg(dataKey));
}

void LQBoardRoutes::openFamily(
    ui::NavigationController &nav, const QString &fid, const QString &name, bool lastWeek)
{
    if (fid.isEmpty())
        return;
    nav.pushViewController(
        std::make_shared<LQVevOzevFamilyDetailViewController>(fid, name, lastWeek), true);
}
