#pragma once

#include "LQLiveRoomSlots.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace ui
{
class View;
}
class LQFamilyView;
class LQLiveChatCamera;
class LQLiveFunctionView;
class LQLiveMainViewController;
class LQLiveUserInfoView;
class LQPushStreamView;
class LQVideoEndView;
class LQVideoEndedView;
class N_LQLiveActivityView;

// The views that sit on the live screen, joined to it through its RoomParts:
// the overlay (fed by the users manager), the user card a tapped head or
// nickname opens, and the end views of a normal end (the viewer's and the
// broadcaster's). One per screen, made with it; the screen's parts hold it.
class LQLiveRoomParts : public std::enable_shared_from_this<LQLiveRoomParts>
{
public:
    static inline const QString kShareDone = QStringLiteral("分享成功");

    static std::shared_ptr<LQLiveRoomParts> install(
        const std::shared_ptr<LQLiveMainViewController> &screen);
    ~LQLiveRoomParts();

    LQLiveFunctionView &functionView() const { return *m_functionView; }
    LQLiveUserInfoView &userInfoView() const { return *m_userInfoView; }
    LQVideoEndedView *playEndView() const { return m_playEndView.get(); }
    LQVideoEndView *pushEndView() const { return m_pushEndView.get(); }
    // The parts other features make (LQLiveRoomSlots), while their makers are filled.
    N_LQLiveActivityView &activityView() const { return *m_activity.corner; }
    LQFamilyView &familyView() const { return *m_family.panel; }
    ui::View &familyColumn() const { return *m_family.column; }

    void enterRoom(ui::View &screenView);
    void showUserCard(const QString &uid);
    void showEndView(bool isPush, const QVariantMap &info, bool liked);
    void clearAllData();
    // The broadcast's publisher for the tool bar's camera menu; none takes it back.
    void setPublisher(const std::shared_ptr<LQPushStreamView> &publisher);
    // The family column for the room on show: hidden in a private family live
    // and in a room without a family, else asked for and shown.
    void updateFamily();
    // A tapped family anchor: a viewer moves to a live anchor's other room;
    // the broadcaster is told to end first; otherwise the user's card (the
    // own uid is asked to start a live).
    void familyAnchorTapped(bool live, const QString &uid, const QString &face);

private:
    explicit LQLiveRoomParts(const std::shared_ptr<LQLiveMainViewController> &screen);
    void setupUserCard();
    // The gift panel from the tool bar; received and own diamond gifts on the
    // gift displays above the overlay.
    void setupGifts();
    // The room's shares through the app's share service, a toast on success.
    void setupShare();
    // The activity corner on the overlay's second page, its pushes and its page.
    void setupActivity();
    // The family column at the right edge of the overlay's second page.
    void setupFamily();
    void endViewClicked(int tag);
    void followFromEndView();
    void hideEndViews();

    std::weak_ptr<LQLiveMainViewController> m_screen;
    std::shared_ptr<LQLiveFunctionView> m_functionView;
    std::shared_ptr<LQLiveUserInfoView> m_userInfoView;
    std::shared_ptr<LQVideoEndedView> m_playEndView;
    std::shared_ptr<LQVideoEndView> m_pushEndView;
    std::unique_ptr<LQLiveChatCamera> m_camera;
    LQLiveRoomSlots::ActivityCorner m_activity;
    LQLiveRoomSlots::FamilyPanel m_family;
};
