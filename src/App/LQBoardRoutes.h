#pragma once

#include <QString>

#include <memory>

struct LQRouter;
class LQVevOzevBoardView;
class LQVevOzevHomeViewController;
namespace ui
{
class NavigationController;
class ViewController;
} // namespace ui

// The rooms home's rankings page and what its taps open: a user's personal
// space, the neighbourhood of the user's own place, a family's detail.
class LQBoardRoutes
{
public:
    // Builds the page into the home (its view loaded) and answers its callbacks.
    static std::shared_ptr<LQVevOzevBoardView> giveBoardsPage(LQVevOzevHomeViewController &home);
    // Lets the home build it the first time it comes into sight.
    static void offerBoardsPage(LQVevOzevHomeViewController &home);

    // The onlooker page's board for an own-place tap of the tab's kind: 3 the
    // charm neighbourhood (charm tab), 2 the rich one (rich or fans tab), 0 none.
    static int onlookerBoardType(int kind);

    // The board pages others open: by table type (router.board) and
    // yesterday's charm board, on the navigation on top (in a room, the
    // live screen's).
    static void install(LQRouter &router);

    static void openUser(const QString &uid);
    static void openMyRange(int kind, const QString &dataKey);
    // The family's detail for the week, pushed on the home's navigation.
    static void openFamily(
        ui::NavigationController &nav, const QString &fid, const QString &name, bool lastWeek);
    static void pushOnTop(const std::shared_ptr<ui::ViewController> &screen);
};
