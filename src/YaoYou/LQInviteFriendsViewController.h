#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQNotificationObserver.h"
#include "ScrollViewDelegate.h"

#include <QStringList>

namespace ui
{
class Button;
class ScrollView;
} // namespace ui
class InviteFriendsTableView;
class MyFriendsTableView;

// "邀请入房": invites people into the room the opener names. The first page
// reaches people outside the friend list; the second chooses friends, and
// its button sends one invitation for the choice. An accepted invitation
// files a room-invitation record into the user's chat with each invitee and
// brings that conversation to the top of the list, then the screen closes.
class LQInviteFriendsViewController : public LQBaseViewController, private ui::ScrollViewDelegate
{
public:
    static inline const QString kInvitationText
        = QStringLiteral("我在这个包房凑热闹，快点过来一起嗨！");
    static inline const QString kInvitationKind = QStringLiteral("2012");

    LQInviteFriendsViewController();
    ~LQInviteFriendsViewController() override;

    QString roomId;
    QString roomName;
    QString faceimg;

    struct Room {
        QString roomId;
        QString roomName;
        QString faceimg;
    };
    // The record in the chat with uid and the conversation row over it; only
    // a decimal uid is filed.
    static void fileInvitation(const Room &room, const QString &uid);

    // Sends nothing while an invitation runs or with nobody chosen.
    void inviteBtnClick();
    void tabBtnClick(int page);

    const QStringList &inviteUidArray() const { return m_inviteUidArray; }
    bool isInviting() const { return m_inviting; }
    ui::Button &inviteBtn() const { return *m_inviteBtn; }
    ui::Button &inviteFriendsBtn() const { return *m_inviteFriendsBtn; }
    ui::Button &myFriendsBtn() const { return *m_myFriendsBtn; }
    ui::View &slideView() const { return *m_slideView; }
    ui::ScrollView &scrollView() const { return *m_scrollView; }
    InviteFriendsTableView &inviteFriendsTableView() const { return *m_inviteFriendsTableView; }
    MyFriendsTableView &myFriendsView() const { return *m_myFriendsView; }

protected:
    void viewDidLoad() override;

private:
    void initTabView();
    void initScrollView();
    void initTableView();
    void initNoti();
    void initInviteBtn();
    void selectTab(int page);

    void scrollViewDidScroll(ui::ScrollView &) override;
    void scrollViewDidEndDecelerating(ui::ScrollView &) override;

    QStringList m_inviteUidArray;
    bool m_inviting = false;
    std::shared_ptr<ui::Button> m_inviteFriendsBtn;
    std::shared_ptr<ui::Button> m_myFriendsBtn;
    std::shared_ptr<ui::View> m_slideView;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<InviteFriendsTableView> m_inviteFriendsTableView;
    std::shared_ptr<MyFriendsTableView> m_myFriendsView;
    std::shared_ptr<ui::Button> m_inviteBtn;
    LQNotificationObserver m_observer;
    platform::Guard m_guard;
};
