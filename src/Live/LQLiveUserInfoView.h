/*
 * Declares a card that is made once and reused: the screen sets the Services, then shows the card
 * for one uid after another and dismisses it in between. The shown uid changes at once while the
 * record follows with the reply, so for a time the card knows whom it shows but has no data on
 * them. Role, buttons and late replies are all judged against that state.
 */
#pragma once

#include "Guard.h"
#include "View.h"

#include <QVariantMap>

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui
class LQNameLevelView;
class LQRoomUserInfoModel;
class LQUserHeaderView;

// The card of a person tapped in a live room: head, name and level, followers,
// followed rooms, charm and wealth, and the actions the signed-in user's role
// allows. The live screen wires what the card needs from outside (the current
// room, the requests, the room commands, the screens it opens) as Services.
class LQLiveUserInfoView : public ui::View
{
public:
    // Handed to btnClick as plain integers, so the owner's handler depends on these values.
    enum Action { Report = 0, Chat = 1, Like = 2, Zone = 3, Close = 4 };
    // Two pairs, each setting and lifting one state; the value goes to sendRoomCommand unchanged.
    enum RoomCommand { SetControl = 10040, CancelControl = 10042, Gag = 10016, CancelGag = 10029 };
    // roleFor does not return None; setButtonsByRole treats it like Viewer.
    enum class Role { None, Self, Broadcaster, Controller, Viewer };
    static constexpr qreal kSlideSec = 0.35;

    struct Room {
        // Doubles as the host's uid. While it is empty no record is fetched.
        QString roomId;
        // True while the signed-in user is the one broadcasting; it outranks liveControl.
        bool isPush = false;
        bool liveControl = false;
    };
    using Failure = std::function<void(const QString &message)>;
    // A function may be left empty: the card tests each one before calling it and skips that step.
    struct Services {
        std::function<Room()> currentRoom;
        // "room/user.html" {"fid", "roomid"}: the reply's dictionary or a message.
        std::function<void(const QString &uid, const QString &roomId,
            std::function<void(const QVariantMap &)>, Failure)>
            fetchUser;
        // "room/like.html" (follow) or "room/unlike.html" {"roomId"}.
        std::function<void(const QString &roomId, bool follow, std::function<void()>, Failure)>
            likeRoom;
        std::function<void(int command, const QString &toUid)> sendRoomCommand;
        // Called after a successful follow or unfollow, and only when that person hosts the
        // current room.
        std::function<void(bool liked)> setCurrentRoomLiked;
        std::function<void()> quitPlay;
        std::function<void(const QString &uid, const QString &nickname)> openReport;
        std::function<void(const QString &uid)> openChat;
        std::function<void(const QString &uid)> openZone;
    };

    explicit LQLiveUserInfoView(const QRectF &frame = {});

    void setServices(Services services) { m_services = std::move(services); }
    void showUserInfoViewWithUid(const QString &uid);
    void dismissViewWithAnimated(bool animated);

    // Which role button the signed-in user gets on a card, before review mode.
    static Role roleFor(const QString &shownUid, const QString &myUid, const Room &room);

    // Runs before the card's own action and may destroy the card. The role button does not report
    // here.
    std::function<void(int action)> btnClick;

    const std::shared_ptr<LQRoomUserInfoModel> &roomUserInfoModel() const
    {
        // Null from the start of a showing until its reply, and still null if the request fails.
        return m_roomUserInfoModel;
    }
    QString shownUid() const { return m_shownUid; }
    LQUserHeaderView &headerLevelView() const { return *m_headerLevelView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }
    ui::Label &fansLabel() const { return *m_fansLabel; }
    ui::Label &likeLabel() const { return *m_likeLabel; }
    ui::Label &popLabel() const { return *m_popLabel; }
    ui::Label &richLabel() const { return *m_richLabel; }
    ui::Button &likeBtn() const { return *m_likeBtn; }
    ui::Button &chatBtn() const { return *m_chatBtn; }
    ui::Button &reportBtn() const { return *m_reportBtn; }
    ui::Button &controlBtn() const { return *m_controlBtn; }
    ui::Button &zoneBtn() const { return *m_zoneBtn; }
    ui::Button &closeBtn() const { return *m_closeBtn; }

    void layoutSubviews() override;

private:
    void buildCard();
    void clearCard();
    void setButtonsByRole();
    void showReply(const QVariantMap &reply, const QString &uid);
    void setLikeLook(bool liked);
    bool startAction(Action action);
    void reportClick();
    void chatClick();
    void likeClick();
    void zoneClick();
    void manageBtnClick();
    void gagClick();
    void blockInReviewMode(const QString &uid);
    void send(int command, const QString &uid) const;

    Services m_services;
    // Shared because the callback of a follow request keeps the record it was started for.
    std::shared_ptr<LQRoomUserInfoModel> m_roomUserInfoModel;
    QString m_shownUid;
    // Number of the latest showing; replies asked for under an earlier one are ignored.
    quint64 m_showing = 0;
    // What the role button does for the person on show; empty when the role gives no button.
    std::function<void()> m_roleAction;
    std::shared_ptr<ui::View> m_panel;
    std::shared_ptr<LQUserHeaderView> m_headerLevelView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_fansLabel;
    std::shared_ptr<ui::Label> m_likeLabel;
    std::shared_ptr<ui::Label> m_popLabel;
    std::shared_ptr<ui::Label> m_richLabel;
    std::vector<std::shared_ptr<ui::Label>> m_captions;
    std::shared_ptr<ui::Button> m_likeBtn;
    std::shared_ptr<ui::Button> m_chatBtn;
    std::shared_ptr<ui::Button> m_reportBtn;
    std::shared_ptr<ui::Button> m_controlBtn;
    std::shared_ptr<ui::Button> m_zoneBtn;
    std::shared_ptr<ui::Button> m_closeBtn;
    std::shared_ptr<ui::Button> m_backgroundBtn;
    // Callbacks hold its tokens to learn whether the card still exists. Being declared last, it is
    // destroyed before the other members.
    platform::Guard m_guard;
};
