/*
 * Builds views that belong to other features and hands each back as a struct of closures, so that
 * a host screen can drive them without knowing their classes. The install functions put the
 * factories into the shared slots; a host later calls one with its frame and gets the view and its
 * operations. The struct shares ownership of the view, while the closures hold it weakly and do
 * nothing once it is gone. A closure kept elsewhere therefore never prolongs a view's life.
 */
#include "LQPluggedParts.h"

#include "LQBaseModel.h"
#include "LQBoardSlots.h"
#include "LQFamilyView.h"
#include "LQGuardianListView.h"
#include "LQLiveActivityServices.h"
#include "LQLiveRoomSlots.h"
#include "LQRoomInfoManager.h"
#include "LQVevOzevFamilyBoardView.h"
#include "LQVevOzevFamilyHeadView.h"
#include "LQVevOzevHomeTableView.h"
#include "N_LQLiveActivityView.h"
#include "N_LQLiveProgressActivityModel.h"
#include "Screen.h"
#include "TableView.h"

namespace
{

LQLiveRoomSlots::ActivityCorner makeActivityCorner(const QRectF &frame)
{
    // The services are shared, so each new corner sets these closures again. They capture nothing
    // and ask the room manager at the moment of the call, so a change of room needs no update
    // here.
    auto &services = LQLiveActivityServices::shared();
    services.currentRoomId
        = [] { return LQRoomInfoManager::shareManager()->roomInfoModel()->roomId; };
    services.isLiving = [] { return LQRoomInfoManager::shareManager()->isLiving(); };
    auto corner = std::make_shared<N_LQLiveActivityView>(frame);
    const std::weak_ptr<N_LQLiveActivityView> weak = corner;
    return {
        .corner = corner,
        .view = corner,
        .load =
            [weak] {
                if (const auto shown = weak.lock())
                    shown->loadActivityData();
            },
        .update =
            [weak](const QVariantMap &activity) {
                // An update reaches only a corner that already had a progress activity; the model
                // is not even built from the map otherwise.
                if (const auto shown = weak.lock(); shown && shown->hadProgressActivity())
                    shown->updateProgressViewWithModel(
                        LQBaseModel::initWithJsonDict<N_LQLiveProgressActivityModel>(activity));
            },
        .open =
            [weak](const QString &url) {
                if (const auto shown = weak.lock())
                    shown->openActivityPage(url);
            },
        .clean =
            [weak] {
                if (const auto shown = weak.lock())
                    shown->cleanActivity();
            },
    };
}

LQLiveRoomSlots::FamilyPanel makeFamilyPanel(
    const QRectF &column, LQLiveRoomSlots::FamilyAnchorTapped tapped)
{
    // The panel takes only the column's size, while the fading column gets the whole rectangle. A
    // column at (300, 80) of 75 x 400 gives a panel at (0, 0) of 75 x 400.
    auto panel = std::make_shared<LQFamilyView>(QRectF(QPointF(), column.size()));
    panel->setHidden(true);
    auto fading = LQFamilyView::fadingColumn(column, panel);
    // The panel reports four values and the host's callback takes three, so the last is dropped
    // here.
    panel->familyAnchor = [tapped = std::move(tapped)](
                              bool live, const QString &uid, const QString &face, const QString &) {
        if (tapped)
            tapped(live, uid, face);
    };
    panel->dismissFamilyList();
    const std::weak_ptr<LQFamilyView> weak = panel;
    // Runs op on the panel while it lives.
    const auto onPanel = [weak](auto op) {
        // The lock keeps the panel alive until op returns, even if op makes the host let go of it.
        // Arguments are forwarded as they come, so the one wrapper serves operations with none,
        // one or two of them.
        return [weak, op](auto &&...args) {
            if (const auto shown = weak.lock())
                op(*shown, std::forward<decltype(args)>(args)...);
        };
    };
    return {
        .panel = panel,
        .view = panel,
        .column = fading,
        .setRoom = onPanel([](LQFamilyView &p, const QString &roomId, bool isPush) {
            p.setCurrentRoomId(roomId);
            p.setIsPush(isPush);
        }),
        .load = onPanel([](LQFamilyView &p, const QString &roomId) {
            p.getRecommendAnchorWithRoomId(roomId);
            p.getFamilyListWithRoomId(roomId);
        }),
        .showRecommendAnchor = onPanel([](LQFamilyView &p, const QString &roomId, bool live) {
            p.setCurrentRoomId(roomId);
            p.showRecommendAnchor(live);
        }),
        .isShowingList =
            [weak] {
                // Written out because the onPanel wrapper returns nothing; a panel that is gone
                // counts as not showing its list.
                const auto shown = weak.lock();
                return shown && shown->isShowFamilyList();
            },
        .dismissList = onPanel([](LQFamilyView &p) { p.dismissFamilyList(); }),
        .clear = onPanel([](LQFamilyView &p) { p.clearData(); }),
    };
}

LQLiveRoomSlots::GuardianPopup showGuardianList(
    ui::View &over, const QString &uid, std::function<void(const QString &uid)> tapped)
{
    // The popup is sized to the screen's bounds, not to those of the view it is shown over.
    auto popup = std::make_shared<LQGuardianListView>(ui::Screen::main().bounds());
    popup->setUid(uid);
    popup->clickBlock = std::move(tapped);
    popup->showViewWithSuperView(over);
    const std::weak_ptr<LQGuardianListView> weak = popup;
    // The popup pointer shares ownership with the caller; dismiss alone would not keep the popup
    // alive.
    return { .popup = popup, .dismiss = [weak] {
                if (const auto shown = weak.lock())
                    shown->dismissView();
            } };
}

LQBoardSlots::FamilyBoard makeFamilyBoard(const QRectF &frame, LQBoardSlots::FamilyClicked clicked)
{
    auto board = std::make_shared<LQVevOzevFamilyBoardView>(frame);
    const std::weak_ptr<LQVevOzevFamilyBoardView> weak = board;
    // The board stores this handler itself, so it must capture the board weakly: a shared pointer
    // would form a cycle and the board would never be freed.
    board->familyClickHandler
        = [weak, clicked = std::move(clicked)](const QString &fid, const QString &name) {
              // The selected type is read at the click, not when the board is made, so the flag is
              // true only if LastWeek is current at that moment.
              const auto shown = weak.lock();
              if (shown && clicked)
                  clicked(fid, name,
                      shown->headView().currentType() == LQVevOzevFamilyHeadView::LastWeek);
          };
    // The table is a plain address that keeps nothing alive, so it may be used only while the
    // board is held.
    return { .board = board, .view = board, .table = &board->tableView(), .reloadData = [weak] {
                if (const auto shown = weak.lock())
                    shown->reloadData();
            } };
}

LQBoardSlots::FollowedRooms makeFollowedRooms(const QRectF &frame, const QString &uid)
{
    auto table = std::make_shared<LQVevOzevHomeTableView>(frame, ui::TableView::Style::Plain, uid);
    const std::weak_ptr<LQVevOzevHomeTableView> weak = table;
    return { .table = table,
        .view = table,
        .load = [weak](const QString &user, int pageSize, bool fromFirstPage) {
            const auto shown = weak.lock();
            if (!shown)
                return;
            // The page is set back before the request goes out; without the flag the request runs
            // with the table's page as it stands.
            if (fromFirstPage)
                shown->page = 1;
            shown->getFocusedVevOzevWithUID(user, pageSize);
        } };
}

} // namespace

void LQPluggedParts::installLiveRoomParts()
{
    auto &parts = LQLiveRoomSlots::shared();
    parts.activityCorner = makeActivityCorner;
    parts.familyPanel = makeFamilyPanel;
    parts.guardianList = showGuardianList;
}

void LQPluggedParts::installBoardParts()
{
    auto &parts = LQBoardSlots::shared();
    parts.familyBoard = makeFamilyBoard;
    parts.followedRooms = makeFollowedRooms;
}
