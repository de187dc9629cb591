#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace ui
{
class TableView;
class View;
} // namespace ui
class LQVevOzevFamilyBoardView;
class LQVevOzevHomeTableView;

// What Board's pages show of other features, made by the folders that own
// them and plugged in by the app at start-up: the boards page's weekly family
// board (src/Family) and the followed-rooms page's rooms (src/VevOzev). Each
// comes with the operations the page drives it by. A page whose maker is
// missing writes a log line and goes without it. Tests fill what they need
// and reset() afterwards.
struct LQBoardSlots {
    // clicked(fid, name, lastWeek): a family row of the week on show.
    using FamilyClicked
        = std::function<void(const QString &fid, const QString &name, bool lastWeek)>;
    struct FamilyBoard {
        std::shared_ptr<LQVevOzevFamilyBoardView> board;
        std::shared_ptr<ui::View> view;
        ui::TableView *table = nullptr;
        std::function<void()> reloadData;
    };
    std::function<FamilyBoard(const QRectF &frame, FamilyClicked clicked)> familyBoard;

    // The rooms a user follows; load(uid, pageSize, fromFirstPage).
    struct FollowedRooms {
        std::shared_ptr<LQVevOzevHomeTableView> table;
        std::shared_ptr<ui::View> view;
        std::function<void(const QString &uid, int pageSize, bool fromFirstPage)> load;
    };
    std::function<FollowedRooms(const QRectF &frame, const QString &uid)> followedRooms;

    static LQBoardSlots &shared();
    static void reset();

    // The part, or an empty one (and a log line) while its maker is missing.
    static FamilyBoard makeFamilyBoard(const QRectF &frame, FamilyClicked clicked);
    static FollowedRooms makeFollowedRooms(const QRectF &frame, const QString &uid);
};
