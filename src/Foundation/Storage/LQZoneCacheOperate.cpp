/*
 * Carries out actions on users' zone records and keeps the local copies in step with the server.
 * An action asks the server first; after its consent the record is loaded, changed in place and
 * passed to storeZoneInfos, which updates both the table and the memory dictionary. Friend actions
 * also change the friend tables and reload the groups before the record is touched. Changes to the
 * user's own data reach the shared user details and the login history too. Where the server has
 * already settled a rename or a sale, a failed refresh is logged and success is still reported.
 */
#include "LQZoneCacheOperate.h"

#include "DeviceInfo.h"
#include "LQCacheDataShare.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginCacheOperate.h"
#include "LQMessageId.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQYaoYouCacheOperate.h"
#include "LQYaoYouDBOperate.h"
#include "LQZoneDBOperate.h"
#include "Log.h"
#include "RunLoop.h"

using Zone = LQZoneCacheOperate;
using ZonePtr = std::shared_ptr<LQZoneInfosModel>;

namespace
{

// Callbacks are optional; calling an empty std::function would throw.
void zoneFail(const Zone::Failure &failure, const QString &msg)
{
    if (failure)
        failure(msg);
}

// The request layer's failure with the message alone.
LQZoneHttpRequest::Failure zoneMessage(Zone::Failure failure)
{
    // The request layer also passes an int, which is dropped here because Failure takes the
    // message alone.
    return [failure = std::move(failure)](const QString &msg, int) { zoneFail(failure, msg); };
}

QString zoneOwnUid()
{
    return LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
}

// Level 1 of the own record, changed and stored, then success(text).
void changeOwnRecord(std::function<void(LQZoneInfosModel &)> change, const QString &text,
    Zone::TextSuccess success, Zone::Failure failure)
{
    // Level 1 tries memory and then the table, so a request is made just when neither holds the
    // record. In that case the change is applied on top of the record the server sent.
    Zone::getMyZoneInfosWithType(
        1,
        [change = std::move(change), text, success = std::move(success)](const ZonePtr &zone) {
            // A record found in memory is the shared object itself, so other holders see the
            // change at once; the store call below carries it to the table.
            change(*zone);
            Zone::storeZoneInfos(zone);
            if (success)
                success(text);
        },
        std::move(failure));
}

// The shared user details get the new face, and the login history with them.
void setDetailsFace(const QString &key)
{
    // Changes the shared object in place, so it must exist by the time a face is set.
    const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
    details->face = key;
    LQHistoryLoginStore::addHistoryLoginInfosWithModel(details);
}

QVariantList photosWithFirst(const QVariantList &photos, const QString &key)
{
    // The parameter is const, so the key goes into a copy; the newest photo comes first.
    QVariantList copy = photos;
    copy.prepend(key);
    return copy;
}

// A count kept as decimal text, moved by delta and never below 0.
QString movedCount(const QString &count, int delta)
{
    // "12" moved by 1 gives "13", and "0" moved by -1 stays "0". Text that is no number reads as
    // 0, so an empty count moved by 1 becomes "1".
    return QString::number(std::max<qint64>(0, count.toLongLong() + delta));
}

void followRoom(
    const QString &roomId, bool follow, Zone::ZoneSuccess success, Zone::Failure failure)
{
    // Refused before any request is made, so neither the server nor the stored counts are touched.
    if (roomId.isEmpty()) {
        LQLog(follow ? QStringLiteral("关注包房失败, roomId为空")
                     : QStringLiteral("取消关注包房失败, roomId为空"));
        return zoneFail(failure, Zone::kBadArgument);
    }
    // Runs after the server has agreed, so a refused request leaves the counts as they were.
    // `failure` is copied, not moved, because the request below needs it as well.
    auto afterServer = [roomId, follow, success = std::move(success), failure]() {
        // The roomId doubles as the uid under which the owner's record is looked up.
        Zone::getOtherZoneInfosWithType(
            1, roomId,
            [follow, success](const ZonePtr &owner) {
                owner->isLike = follow ? QStringLiteral("1") : QStringLiteral("0");
                // Two counts move together: the owner's `follow` here and the user's own `like`
                // below, each up by 1 on following and down by 1 on unfollowing.
                owner->follow = movedCount(owner->follow, follow ? 1 : -1);
                Zone::storeZoneInfos(owner);
                // The own record is a side update: its failure callback is empty, and
                // success(owner) below does not wait for it.
                Zone::getMyZoneInfosWithType(1,
                    [follow](const ZonePtr &own) {
                        own->like = movedCount(own->like, follow ? 1 : -1);
                        Zone::storeZoneInfos(own);
                    },
                    {});
                if (success)
                    success(owner);
            },
            failure);
    };
    // Just one branch runs, so afterServer is moved once.
    if (follow)
        LQVevOzevChatHttpHelper::likeRoomWithRoomId(
            roomId, std::move(afterServer), zoneMessage(failure));
    else
        LQVevOzevChatHttpHelper::unlikeRoomWithRoomId(
            roomId, std::move(afterServer), zoneMessage(failure));
}

// The chat notice of a blacklisting or its removal, posted with its row.
void postBlackNotice(const QString &fid, bool black)
{
    // Without a chat table name there is nowhere to keep the row, so the notification is not sent
    // either.
    if (LQSingleChatDBOperate::tableName(fid).isEmpty()) {
        LQLog(QStringLiteral("--->拉黑提示未写入, uid不是数字"));
        return;
    }
    const auto friendRow = LQYaoYouDBOperate::selectFriendInfosWithUid(fid);
    // The notice falls back to the uid when the user has no details row or an empty nickname.
    const QString name = friendRow && !friendRow->nickname.isEmpty() ? friendRow->nickname : fid;
    auto row = std::make_shared<LQSingleChatMessageModel>();
    row->msgid = LQMessageId::make(zoneOwnUid(), platform::DeviceInfo::advertisingId());
    // Milliseconds since the epoch, kept as text.
    row->time = QString::number(platform::RunLoop::main().epochMs());
    row->isread = QStringLiteral("1");
    // The row belongs to the chat with `fid`, so it carries the other user's uid, while the
    // message id above is made from the own uid.
    row->uid = fid;
    row->cid = black ? Zone::kBlackCid : Zone::kUnblackCid;
    row->content = black ? QStringLiteral("%1已被拉黑，聊天请先取消拉黑").arg(name)
                         : QStringLiteral("已取消拉黑%1，可以正常聊天啦！").arg(name);
    // Written before the notification goes out, so a listener that reads the chat table can find
    // the row. The notification carries the same row object.
    LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(fid, row);
    LQNotificationCenter::sendNotificationWithName(
        black ? Zone::kBlockNotification : Zone::kUnblockNotification, QVariant::fromValue(row));
}

// After the friend tables changed: the groups from the tables, then the
// user's record changed and stored.
void relationDone(const QString &fid, std::function<void(LQZoneInfosModel &)> change,
    Zone::ZoneSuccess success, Zone::Failure failure)
{
    // Level 2 is needed because memory still holds the groups from before the change; level 1
    // would hand those back.
    LQYaoYouCacheOperate::getSetListWithType(
        2,
        [fid, change = std::move(change), success = std::move(success), failure](
            const LQFriendSetList &) {
            // Reached once the groups are reloaded. If either step fails, `failure` is called and
            // the record keeps its old flags.
            Zone::getOtherZoneInfosWithType(
                1, fid,
                [change, success](const ZonePtr &zone) {
                    change(*zone);
                    Zone::storeZoneInfos(zone);
                    if (success)
                        success(zone);
                },
                failure);
        },
        failure);
}

// Answers once, after both refreshes ended: the sale is paid for, so it
// succeeds whatever they do (a failed refresh is logged), and nobody is
// invited to sell the same choice twice.
struct ZoneSaleAnswer {
    // One for the zone record and one for the user details; it must equal the number of refreshes
    // doSellGiftWithExpire starts.
    int pending = 2;
};

// The record at the cached levels (0 and 1 memory, then the table; 2 the
// table), or null. A table row found goes into memory, not back to the table.
ZonePtr cachedZone(quint32 type, const QString &uid)
{
    // Held by reference, so the insert further down goes into the store's own dictionary and not
    // into a copy.
    auto &memory = LQCacheDataShare::shareStore()->zoneInfosDict();
    if (type <= 1) {
        // A missing uid and an entry of another type both come out of the cast as null, and the
        // search goes on to the table.
        const auto zone = std::dynamic_pointer_cast<LQZoneInfosModel>(memory.value(uid));
        if (!LQBaseModel::isNullWithModel(zone))
            return zone;
    }
    if (type <= 2) {
        const auto zone = LQZoneDBOperate::selectZoneInfosTableWithUid(uid);
        if (!LQBaseModel::isNullWithModel(zone)) {
            // A row without a uid is still returned, but it is not put into memory, where it would
            // sit under an empty key.
            if (!zone->uid.isEmpty())
                memory.insert(zone->uid, zone);
            return zone;
        }
    }
    // Level 3 passes both tests and lands here, which makes the callers ask the server.
    return nullptr;
}

// A server record: stored and handed on, or the failure when it holds nothing.
LQZoneHttpRequest::ZoneSuccess fromServer(
    const QString &emptyMsg, Zone::ZoneSuccess success, Zone::Failure failure)
{
    return [emptyMsg, success = std::move(success), failure = std::move(failure)](
               const ZonePtr &zone, int) {
        // An empty reply is turned away before the store call, so the record already held is not
        // overwritten.
        if (LQBaseModel::isNullWithModel(zone))
            return zoneFail(failure, emptyMsg);
        // Stored before success runs, so a callback that asks for the record again at level 1 gets
        // this one.
        Zone::storeZoneInfos(zone);
        if (success)
            success(zone);
    };
}

} // namespace

void LQZoneCacheOperate::storeZoneInfos(const ZonePtr &zone)
{
    LQZoneDBOperate::writeDataToZoneInfosTableWithModel(zone);
    // Memory keeps the pointer itself. A later change to the record shows there at once, but
    // reaches the table with the next store call.
    if (zone && !zone->uid.isEmpty())
        LQCacheDataShare::shareStore()->zoneInfosDict().insert(zone->uid, zone);
}

void LQZoneCacheOperate::getOtherZoneInfosWithType(
    quint32 type, const QString &fid, ZoneSuccess success, Failure failure)
{
    if (type > 3)
        return;
    // A cached record is answered before this function returns, so callers must have their state
    // ready when they call.
    if (const ZonePtr zone = cachedZone(type, fid)) {
        if (success)
            success(zone);
        return;
    }
    // `failure` is copied because two paths need it: a reply without a record and a failed
    // request.
    LQZoneHttpRequest::getOtherZoneInfosWithFid(
        fid, fromServer(kOtherNotFromServer, std::move(success), failure), zoneMessage(failure));
}

void LQZoneCacheOperate::getMyZoneInfosWithType(quint32 type, ZoneSuccess success, Failure failure)
{
    if (type > 3)
        return;
    // The own record shares the dictionary and table with other users' records, found under the
    // own uid. Only the request below differs, as it takes no uid.
    if (const ZonePtr zone = cachedZone(type, zoneOwnUid())) {
        if (success)
            success(zone);
        return;
    }
    LQZoneHttpRequest::getMyZoneInfosSuccess(
        fromServer(kOwnNotFromServer, std::move(success), failure), zoneMessage(failure));
}

// `failure` is reached just when the rename itself is refused; it goes to the request unwrapped
// because it takes the code along with the message.
void LQZoneCacheOperate::updateUserNicknameWithNickname(
    const QString &nickname, TextSuccess success, CodeFailure failure)
{
    LQZoneHttpRequest::updateUserNicknameWithNickname(
        nickname,
        [nickname, success = std::move(success)]() {
            // The rename is paid for: it is reported as done whatever the
            // refreshes do, so nobody is invited to pay twice.
            LQLoginCacheOperate::getUserInfosWithType(
                3,
                [nickname, success](const std::shared_ptr<LQUserInfosModel> &) {
                    // Started after the user details have arrived, so on this path success comes
                    // last, with both refreshes ended.
                    getMyZoneInfosWithType(
                        3,
                        [nickname, success](const ZonePtr &) {
                            if (success)
                                success(nickname);
                        },
                        [nickname, success](const QString &msg) {
                            LQLog(QStringLiteral("--->改名后刷新空间信息失败: %1").arg(msg));
                            if (success)
                                success(nickname);
                        });
                },
                [nickname, success](const QString &msg) {
                    LQLog(QStringLiteral("--->改名后刷新用户信息失败: %1").arg(msg));
                    // The zone record is still refreshed when the details could not be. Success is
                    // given below without waiting for it, so this call has no success callback and
                    // just logs a failure.
                    getMyZoneInfosWithType(3, {}, [](const QString &zoneMsg) {
                        LQLog(QStringLiteral("--->改名后刷新空间信息失败: %1").arg(zoneMsg));
                    });
                    if (success)
                        success(nickname);
                });
        },
        std::move(failure));
}

void LQZoneCacheOperate::updateUserSexWithSex(int sex, TextSuccess success, Failure failure)
{
    LQZoneHttpRequest::updateUserSexWithSex(
        sex,
        [sex, success = std::move(success), failure]() {
            // The details and the record keep the value as text: sex 1 becomes "1", which is also
            // what success receives.
            const QString text = QString::number(sex);
            const auto details = LQCacheDataShare::shareStore()->userDetailInfo();
            details->sex = text;
            // The history gets the details after the change, so it takes in the new value.
            LQHistoryLoginStore::addHistoryLoginInfosWithModel(details);
            changeOwnRecord(
                [text](LQZoneInfosModel &zone) { zone.sex = text; }, text, success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::updateUserInfoWithType(
    int type, const QString &info, UserSuccess success, Failure failure)
{
    LQZoneHttpRequest::updateUserInfoWithType(
        type, info,
        [success = std::move(success), failure](
            const std::shared_ptr<LQUserInfosModel> &user, int) {
            // The server sends a whole user, so the shared details are replaced by that object,
            // where updateUserSexWithSex changes one field of the existing one.
            LQCacheDataShare::shareStore()->setUserDetailInfo(user);
            LQHistoryLoginStore::addHistoryLoginInfosWithModel(user);
            getMyZoneInfosWithType(
                1,
                [user, success](const ZonePtr &zone) {
                    // The new user's values are laid over the record held at level 1, which spares
                    // a second request when the record is cached.
                    zone->setValueWithModel(*user);
                    storeZoneInfos(zone);
                    if (success)
                        success(user);
                },
                failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::updateUserHeadWithImage(
    const QByteArray &jpeg, TextSuccess success, Failure failure)
{
    LQZoneHttpRequest::updateUserHeadWithImage(
        jpeg,
        [success = std::move(success), failure](const QString &key, int) {
            // The details and the login history get the face first, so they are up to date even if
            // loading the own record then fails.
            setDetailsFace(key);
            changeOwnRecord(
                [key](LQZoneInfosModel &zone) {
                    zone.face = key;
                    // The uploaded head also counts as a photo: with imgs [a, b] and key c the
                    // list becomes [c, a, b].
                    zone.imgs = photosWithFirst(zone.imgs, key);
                },
                key, success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::settingUserHeadWithUrl(
    const QString &url, TextSuccess success, Failure failure)
{
    LQZoneHttpRequest::settingUserHeadWithUrl(
        url,
        [success = std::move(success), failure](const QString &key, int) {
            setDetailsFace(key);
            // Only the face changes in the record; unlike after an upload, imgs gets no new entry.
            changeOwnRecord(
                [key](LQZoneInfosModel &zone) { zone.face = key; }, key, success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::uploadZoneImageWithImage(
    const QByteArray &jpeg, TextSuccess success, Failure failure)
{
    LQZoneHttpRequest::uploadZoneImageWithImage(
        jpeg,
        [success = std::move(success), failure](const QString &key, int) {
            // Adds the photo to the own record without touching the face, so the user details and
            // the login history need no update.
            changeOwnRecord(
                [key](LQZoneInfosModel &zone) { zone.imgs = photosWithFirst(zone.imgs, key); }, key,
                success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::deleteUserPhotosWithUrl(
    const QString &url, TextSuccess success, Failure failure)
{
    LQZoneHttpRequest::deleteUserPhotosWithUrl(
        url,
        [success = std::move(success), failure](const QString &key, int) {
            changeOwnRecord(
                [key](LQZoneInfosModel &zone) {
                    QVariantList kept = zone.imgs;
                    // Matches on the key the server sends back, not on the url passed in. Repeated
                    // entries go too: [a, b, a] without a leaves [b]. A key that is not in the
                    // list changes nothing.
                    kept.removeAll(QVariant(key));
                    zone.imgs = kept;
                },
                key, success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::likeRoomWithRoomId(
    const QString &roomId, ZoneSuccess success, Failure failure)
{
    // The flag is the whole difference from unlikeRoomWithRoomId: true sets isLike to "1" and
    // raises the counts, false sets "0" and lowers them.
    followRoom(roomId, true, std::move(success), std::move(failure));
}

void LQZoneCacheOperate::unlikeRoomWithRoomId(
    const QString &roomId, ZoneSuccess success, Failure failure)
{
    followRoom(roomId, false, std::move(success), std::move(failure));
}

void LQZoneCacheOperate::editFriendMarkWithFid(
    const QString &fid, const QString &markName, MarkSuccess success, Failure failure)
{
    // The friend tables and the groups in memory are settled by this call; what remains here is
    // the remark in the zone record.
    LQYaoYouCacheOperate::editFriendMarkWithFid(
        fid, markName,
        [success = std::move(success), failure](const QString &uid, const QString &remark) {
            getOtherZoneInfosWithType(
                1, uid,
                [uid, remark, success](const ZonePtr &zone) {
                    // Takes the remark the friend operation reports back, so the record and the
                    // friend table hold the same text.
                    zone->markName = remark;
                    storeZoneInfos(zone);
                    if (success)
                        success(uid, remark);
                },
                failure);
        },
        failure);
}

void LQZoneCacheOperate::doFriendBlackWithFid(
    const QString &fid, ZoneSuccess success, Failure failure)
{
    LQZoneHttpRequest::doFriendBlackWithFid(
        fid,
        [fid, success = std::move(success), failure]() {
            // The server has accepted by now, so the notice is posted whether or not the local
            // write below succeeds.
            postBlackNotice(fid, true);
            // Blacklisting uses the same move to the removed group as deleting a friend. If it
            // cannot be written, the record is left alone, so its flags do not run ahead of the
            // friend tables.
            if (!LQYaoYouDBOperate::deleteFriendWithUid(fid))
                return zoneFail(failure, kBlackNotWritten);
            relationDone(
                fid,
                [](LQZoneInfosModel &zone) {
                    // Both flags change together, since a blacklisted user is no longer a friend;
                    // the cancellation reverses both.
                    zone.black = QStringLiteral("1");
                    zone.isfriend = QStringLiteral("0");
                },
                success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::doFriendBlackCancelWithFid(
    const QString &fid, ZoneSuccess success, Failure failure)
{
    LQZoneHttpRequest::doFriendBlackCancelWithFid(
        fid,
        [fid, success = std::move(success), failure](const QString &setid) {
            postBlackNotice(fid, false);
            // The server names the group the user returns to. Without one there is no link to
            // write, so an empty setid fails before the table is touched.
            if (setid.isEmpty() || !LQYaoYouDBOperate::updateFriendSetWithUid(fid, setid))
                return zoneFail(failure, kUnblackNotWritten);
            relationDone(
                fid,
                [](LQZoneInfosModel &zone) {
                    zone.black = QStringLiteral("0");
                    zone.isfriend = QStringLiteral("1");
                },
                success, failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::deleteFriendWithFid(const QString &fid, Done success, Failure failure)
{
    LQZoneHttpRequest::deleteFriendWithFid(
        fid,
        [fid, success = std::move(success), failure]() {
            // Unlike blacklisting, this posts no chat notice and leaves the record's `black` flag
            // as it is.
            if (!LQYaoYouDBOperate::deleteFriendWithUid(fid))
                return zoneFail(failure, kFriendNotDeleted);
            // relationDone hands back the record, while this caller expects a plain Done, so the
            // record is dropped in a wrapper.
            relationDone(
                fid, [](LQZoneInfosModel &zone) { zone.isfriend = QStringLiteral("0"); },
                [success](const ZonePtr &) {
                    if (success)
                        success();
                },
                failure);
        },
        zoneMessage(failure));
}

void LQZoneCacheOperate::doSellGiftWithExpire(
    bool expire, const QVariant &giftInfo, SellSuccess success, Failure failure)
{
    LQZoneHttpRequest::doSellGiftWithExpire(
        expire, giftInfo,
        [success = std::move(success)](
            double diamonds, const LQZoneHttpRequest::Models<LQSellGiftModel> &left, int code) {
            // Shared by pointer: `refreshed` is copied into several callbacks, and all copies must
            // lower the same counter.
            auto answer = std::make_shared<ZoneSaleAnswer>();
            const auto refreshed = [answer, success, diamonds, left, code] {
                // The first refresh to end takes the count from 2 to 1 and stays silent; the
                // second reaches 0 and hands on the values from the sale reply.
                if (--answer->pending == 0 && success)
                    success(diamonds, left, code);
            };
            const auto failed = [refreshed](const QString &msg) {
                LQLog(QStringLiteral("--->出售礼物后刷新失败: %1").arg(msg));
                // A failed refresh must count as ended too, otherwise the counter would stop at 1
                // and the caller would get no answer.
                refreshed();
            };
            // Level 3 skips the cached record, which predates the sale. The counter already stands
            // at 2, so this refresh cannot answer alone, however soon it ends.
            getMyZoneInfosWithType(
                3, [refreshed](const ZonePtr &) { refreshed(); }, failed);
            LQLoginCacheOperate::getUserInfosWithType(
                3, [refreshed](const std::shared_ptr<LQUserInfosModel> &) { refreshed(); }, failed);
        },
        zoneMessage(failure));
}
