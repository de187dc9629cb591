#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace ui
{
class View;
}
class LQFamilyView;
class LQGuardianListView;
class N_LQLiveActivityView;

// The live room's parts that other features make, plugged in by the app at
// start-up: the activity corner (src/Activity), the family panel
// (src/Family) and the guardian popup (src/Board). Each maker returns the
// part with the operations the room drives it by; the room's callers reach
// the part itself through the typed handle. A room whose maker is missing
// writes a log line and goes without that part. Tests fill what they need
// and reset() afterwards.
struct LQLiveRoomSlots {
    struct ActivityCorner {
        std::shared_ptr<N_LQLiveActivityView> corner;
        std::shared_ptr<ui::View> view;
        // The room's activity list, asked for once the room is entered.
        std::function<void()> load;
        // A progress frame of the room on show.
        std::function<void(const QVariantMap &activity)> update;
        // An activity's page from a link in the chat.
        std::function<void(const QString &url)> open;
        std::function<void()> clean;
    };
    std::function<ActivityCorner(const QRectF &frame)> activityCorner;

    // tapped(live, uid, face): an anchor of the family list.
    using FamilyAnchorTapped
        = std::function<void(bool live, const QString &uid, const QString &face)>;
    struct FamilyPanel {
        std::shared_ptr<LQFamilyView> panel;
        std::shared_ptr<ui::View> view;
        // The column at the overlay's edge that holds the panel and fades it.
        std::shared_ptr<ui::View> column;
        std::function<void(const QString &roomId, bool isPush)> setRoom;
        // The room's recommended anchors and family list.
        std::function<void(const QString &roomId)> load;
        std::function<void(const QString &roomId, bool live)> showRecommendAnchor;
        std::function<bool()> isShowingList;
        std::function<void()> dismissList;
        std::function<void()> clear;
    };
    // column: the column's frame; the panel fills it.
    std::function<FamilyPanel(const QRectF &column, FamilyAnchorTapped tapped)> familyPanel;

    struct GuardianPopup {
        std::shared_ptr<LQGuardianListView> popup;
        std::function<void()> dismiss;
    };
    // The guardians of uid over `over`; tapped runs with a tapped row's uid.
    std::function<GuardianPopup(
        ui::View &over, const QString &uid, std::function<void(const QString &uid)> tapped)>
        guardianList;

    static LQLiveRoomSlots &shared();
    static void reset();

    // The part, or an empty one (and a log line) while its maker is missing.
    static ActivityCorner makeActivityCorner(const QRectF &frame);
    static FamilyPanel makeFamilyPanel(const QRectF &column, FamilyAnchorTapped tapped);
    static GuardianPopup showGuardianList(
        ui::View &over, const QString &uid, std::function<void(const QString &uid)> tapped);
};
