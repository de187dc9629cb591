/*
 * Sends a user's room requests and turns each reply into a model, a map or a bare completion call.
 * Entering a room goes through a binary GET, the rest through postToApi, with the caller's success
 * wrapped so that an empty one is skipped and most failures adapted by LQRequestCallbacks. The
 * balance refresher is the one piece of state the requests share; it is looked up when a reply
 * arrives, so it has to be installed by then to take effect.
 */
#include "LQVevOzevChatHttpHelper.h"

#include "LQNotificationCenter.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

const QString LQVevOzevChatHttpHelper::kFollowRefreshNotification
    = QStringLiteral("FocuseVevOzevRefresh");

namespace
{

// The function-local static is built on first use, so the refresher can be installed at any point
// of start-up without depending on static initialisation order. The reference lets the setter
// replace it in place.
std::function<void()> &userInfosRefresher()
{
    static std::function<void()> refresher;
    return refresher;
}

// Requests are given this function rather than a copy of the stored refresher, so one installed or
// replaced while a request is under way is the one that runs.
void refreshUserInfos()
{
    if (userInfosRefresher())
        userInfosRefresher()();
}

// A call through a function pointer cannot use default arguments, so each call spells out the
// path, the parameters and both callbacks.
constexpr auto postToApi = &LQHttpHelper::postToApi;

// Drops the reply and runs the caller's success first, then the follow-up step.
LQHttpHelper::Success done(
    LQVevOzevChatHttpHelper::DoneSuccess success, std::function<void()> after = {})
{
    return [success = std::move(success), after = std::move(after)](const QVariantMap &, int) {
        if (success)
            success();
        // Checked separately from success, so the follow-up still runs for a caller that passed no
        // callback.
        if (after)
            after();
    };
}

// The check inside the wrapper is needed because calling an empty std::function throws.
LQHttpHelper::Success replyAndCode(LQVevOzevChatHttpHelper::ReplySuccess success)
{
    return [success = std::move(success)](const QVariantMap &reply, int code) {
        if (success)
            success(reply, code);
    };
}

const QString kBadArguments = QStringLiteral("参数错误");

} // namespace

// Replaces any earlier refresher; passing an empty function turns the refresh off.
void LQVevOzevChatHttpHelper::setUserInfosRefresher(std::function<void()> refresher)
{
    userInfosRefresher() = std::move(refresher);
}

void LQVevOzevChatHttpHelper::getRoomServerScoketWithRoomId(
    const QString &roomId, StreamSuccess success, Failure failure)
{
    // The stream model is filled from the whole reply, not from one of its keys.
    LQHttpHelper::getRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("room/enter.html")), { { "roomId", roomId } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(LQBaseModel::initWithJsonDict<LQStreamModel>(reply));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::sendBroadcastWithContent(
    const QString &content, const QString &roomId, DoneSuccess success, Failure failure)
{
    postToApi(QStringLiteral("room/sendRadio.html"),
        { { "content", content }, { "roomId", roomId } },
        done(std::move(success), refreshUserInfos),
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::getSubscribeUserListWithPageIndex(
    int page, int pageSize, SubscribersSuccess success, Failure failure)
{
    postToApi(
        QStringLiteral("room/likeme.html"), { { "page", page }, { "pageSize", pageSize } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            // "users" that is not a list gives no users.
            QList<std::shared_ptr<LQFriendInfosTableModel>> users;
            const QVariant records = reply.value("users");
            // The exact type is tested because toList() would also convert other types, such as a
            // string list. A missing "users" fails the test too, and success then still runs with
            // an empty list.
            if (records.typeId() == QMetaType::QVariantList) {
                for (const QVariant &record : records.toList())
                    users << LQBaseModel::initWithJsonDict<LQFriendInfosTableModel>(record);
            }
            if (success)
                success(users, reply.value("totalPage").toInt());
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::getRoomInfoWithSuccess(RoomInfoSuccess success, Failure failure)
{
    postToApi(
        QStringLiteral("room/info.html"), {},
        [success = std::move(success)](const QVariantMap &reply, int) {
            if (success)
                success(LQBaseModel::initWithJsonDict<LQRoomInfoModel>(reply.value("room")));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::getOnlineUserInfoWithUserID(
    const QString &uid, const QString &roomId, UserCardSuccess success, Failure failure)
{
    // Neither callback runs here, so a caller must not wait for one. The request itself spells its
    // key "roomid", while the others that name a room use "roomId".
    if (uid.isEmpty() || roomId.isEmpty())
        return;
    postToApi(
        QStringLiteral("room/user.html"), { { "fid", uid }, { "roomid", roomId } },
        [uid, success = std::move(success)](const QVariantMap &reply, int) {
            auto card = LQBaseModel::initWithJsonDict<LQRoomUserInfoModel>(reply.value("user"));
            // The card takes the nested "user" first and the top level second, so the order
            // decides which value stays where both carry the same field.
            card->setValueWithDict(reply);
            // Set last, so the card bears the uid that was asked for whatever the reply held.
            card->uid = uid;
            if (success)
                success(card);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::likeRoomWithRoomId(
    const QString &roomId, DoneSuccess success, Failure failure)
{
    postToApi(QStringLiteral("room/like.html"), { { "roomId", roomId } }, done(std::move(success)),
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::unlikeRoomWithRoomId(
    const QString &roomId, DoneSuccess success, Failure failure)
{
    // Unlike the like request, this one has a follow-up step: the notification goes out on success
    // even when the caller passed no callback.
    postToApi(QStringLiteral("room/unlike.html"), { { "roomId", roomId } },
        done(std::move(success),
            [] { LQNotificationCenter::sendNotificationWithName(kFollowRefreshNotification); }),
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::inviteUsersWithUidArray(
    const QStringList &uids, const QString &roomId, DoneSuccess success, Failure failure)
{
    // Uids "10" and "20" travel as "10,20"; an empty list is still sent, with an empty "users".
    postToApi(QStringLiteral("room/inv.html"),
        { { "roomId", roomId }, { "users", uids.join(',') } }, done(std::move(success)),
        LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::sendGiftToFid(const QString &fid, const QString &giftId,
    const QString &number, const QString &liveType, GiftSuccess success, Failure failure)
{
    // This refusal happens before anything is sent and does not refresh the balances; only a
    // failed request does.
    if (fid.isEmpty() || giftId.isEmpty() || number.isEmpty())
        return LQRequestCallbacks::refuse(failure, QStringLiteral("数据为空"),
            QStringLiteral("%1->Line:%2\n---> 发送礼物失败，数据为空")
                .arg(Q_FUNC_INFO)
                .arg(__LINE__));
    // An empty live type goes out as "0", so "linvingType" is present in each request. Success
    // does not refresh the balances but hands over the "changed" map.
    postToApi(
        QStringLiteral("gift/send.html"),
        { { "fid", fid }, { "gift", giftId }, { "num", number }, { "atRoom", "1" },
            { "linvingType", liveType.isEmpty() ? QStringLiteral("0") : liveType } },
        [success = std::move(success)](const QVariantMap &reply, int) {
            // "cv" that is not a dictionary gives an empty change.
            if (success)
                success(reply.value("cv").toMap().value("changed").toMap());
        },
        [failure = LQRequestCallbacks::forward(std::move(failure))](
            const QVariantMap &reply, int code) {
            // The refresh is started before the caller hears of the failure.
            refreshUserInfos();
            failure(reply, code);
        });
}

void LQVevOzevChatHttpHelper::requestActivityWithRoomId(
    const QString &roomId, ReplySuccess success, DictFailure failure)
{
    // This failure takes a reply map instead of a message, so the refusal is written out here
    // rather than left to refuse(). The map is empty, and the code is all the caller can go by.
    if (roomId.isEmpty()) {
        if (failure)
            failure({}, LQRequestCallbacks::kLocalFailure);
        return;
    }
    postToApi(QStringLiteral("sync/active.html"), { { "roomId", roomId } },
        replyAndCode(std::move(success)),
        [failure = std::move(failure)](const QVariantMap &reply, int code) {
            if (failure)
                failure(reply, code);
        });
}

void LQVevOzevChatHttpHelper::openActivityRedPacketWithBagid(
    const QString &bagId, const QString &roomId, ReplySuccess success, Failure failure)
{
    // Both ids are checked before sending, so a refusal reaches only the failure callback. The bag
    // id is sent under the lower-case key "bagid", next to "roomId".
    if (bagId.isEmpty() || roomId.isEmpty())
        return LQRequestCallbacks::refuse(failure, kBadArguments);
    postToApi(QStringLiteral("gift/redbag.html"), { { "bagid", bagId }, { "roomId", roomId } },
        replyAndCode(std::move(success)), LQRequestCallbacks::forward(std::move(failure)));
}

void LQVevOzevChatHttpHelper::requestRedPacketDetailWithBid(
    const QString &bagId, const QString &roomId, ReplySuccess success, Failure failure)
{
    // Same check and same parameters as opening the bag; only the endpoint differs, so a change to
    // one set of keys probably concerns both.
    if (bagId.isEmpty() || roomId.isEmpty())
        return LQRequestCallbacks::refuse(failure, kBadArguments);
    postToApi(QStringLiteral("gift/redbagdetail.html"),
        { { "bagid", bagId }, { "roomId", roomId } }, replyAndCode(std::move(success)),
        LQRequestCallbacks::forward(std::move(failure)));
}
