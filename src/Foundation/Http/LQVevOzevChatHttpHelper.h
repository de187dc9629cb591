#pragma once

#include "LQFriendInfosTableModel.h"
#include "LQRoomInfoModel.h"
#include "LQRoomUserInfoModel.h"
#include "LQStreamModel.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// What a user does in and around an anchor's room: the user card, following
// and unfollowing a room, a gift sent in a room, the room's activity and red
// bags, and a few older operations. Class-level operations; callbacks run on
// the main thread, either may be empty.
class LQVevOzevChatHttpHelper
{
public:
    using Failure = std::function<void(const QString &msg, int code)>;
    using DictFailure = std::function<void(const QVariantMap &reply, int code)>;
    using DoneSuccess = std::function<void()>;
    using StreamSuccess = std::function<void(const std::shared_ptr<LQStreamModel> &stream)>;
    using RoomInfoSuccess = std::function<void(const std::shared_ptr<LQRoomInfoModel> &room)>;
    using UserCardSuccess = std::function<void(const std::shared_ptr<LQRoomUserInfoModel> &user)>;
    using SubscribersSuccess = std::function<void(
        const QList<std::shared_ptr<LQFriendInfosTableModel>> &users, int totalPage)>;
    using GiftSuccess = std::function<void(const QVariantMap &changed)>;
    using ReplySuccess = std::function<void(const QVariantMap &reply, int code)>;

    static const QString kFollowRefreshNotification; // "FocuseVevOzevRefresh"

    // Reloads the signed-in user's details and balances from the server. The
    // storage layer sits above this one, so the app installs it at start-up;
    // without it the refresh does nothing.
    static void setUserInfosRefresher(std::function<void()> refresher);

    // GET "room/enter.html" (no caller; the live room uses LQLiveHttpHelper's).
    static void getRoomServerScoketWithRoomId(
        const QString &roomId, StreamSuccess success, Failure failure);
    // "room/sendRadio.html"; a success refreshes the user's balances afterwards.
    static void sendBroadcastWithContent(
        const QString &content, const QString &roomId, DoneSuccess success, Failure failure);
    // "room/likeme.html": the users of "users" and "totalPage" (0 when missing).
    static void getSubscribeUserListWithPageIndex(
        int page, int pageSize, SubscribersSuccess success, Failure failure);
    // "room/info.html": the reply's "room".
    static void getRoomInfoWithSuccess(RoomInfoSuccess success, Failure failure);
    // "room/user.html": the card from "user", then the reply's top level, with
    // the asked uid. An empty uid or room id answers nothing.
    static void getOnlineUserInfoWithUserID(
        const QString &uid, const QString &roomId, UserCardSuccess success, Failure failure);
    // "room/like.html".
    static void likeRoomWithRoomId(const QString &roomId, DoneSuccess success, Failure failure);
    // "room/unlike.html"; a success posts "FocuseVevOzevRefresh" after the callback.
    static void unlikeRoomWithRoomId(const QString &roomId, DoneSuccess success, Failure failure);
    // "room/inv.html": "users" is the uids joined with ",".
    static void inviteUsersWithUidArray(
        const QStringList &uids, const QString &roomId, DoneSuccess success, Failure failure);
    // "gift/send.html" in a room. Success gets "cv"."changed". An empty
    // receiver, gift or count fails with "数据为空" and -1000; any other
    // failure refreshes the balances before the failure callback.
    static void sendGiftToFid(const QString &fid, const QString &giftId, const QString &number,
        const QString &liveType, GiftSuccess success, Failure failure);
    // "sync/active.html". An empty room id fails with no reply and -1000.
    static void requestActivityWithRoomId(
        const QString &roomId, ReplySuccess success, DictFailure failure);
    // "gift/redbag.html". An empty bag or room id fails with "参数错误" and -1000.
    static void openActivityRedPacketWithBagid(
        const QString &bagId, const QString &roomId, ReplySuccess success, Failure failure);
    // "gift/redbagdetail.html". An empty bag or room id fails with "参数错误" and -1000.
    static void requestRedPacketDetailWithBid(
        const QString &bagId, const QString &roomId, ReplySuccess success, Failure failure);
};
