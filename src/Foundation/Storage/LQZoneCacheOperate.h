#pragma once

#include "LQUserInfosModel.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneInfosModel.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The personal-space records by cache level, and every change of the own
// profile, of a followed room and of a relation, kept in step across the
// server, the user details in memory, the login history, "ZoneInfosTable" and
// the records in memory. Class-level operations; every one answers its caller
// exactly once (an absent callback is skipped), except the getters at a level
// above 3, which answer nothing. Main thread only.
class LQZoneCacheOperate
{
public:
    using Failure = std::function<void(const QString &msg)>;
    using CodeFailure = std::function<void(const QString &msg, int code)>;
    using ZoneSuccess = std::function<void(const std::shared_ptr<LQZoneInfosModel> &zone)>;
    using TextSuccess = std::function<void(const QString &text)>;
    using UserSuccess = std::function<void(const std::shared_ptr<LQUserInfosModel> &user)>;
    using MarkSuccess = std::function<void(const QString &fid, const QString &markName)>;
    using Done = std::function<void()>;
    using SellSuccess = LQZoneHttpRequest::SellSuccess;

    static inline const QString kOwnNotFromServer = QStringLiteral("从服务器获取自己空间信息失败");
    static inline const QString kOtherNotFromServer
        = QStringLiteral("从服务器获取用户空间信息失败");
    static inline const QString kBadArgument = QStringLiteral("参数错误");
    static inline const QString kBlackNotWritten = QStringLiteral("好友拉黑失败, 数据库操作失败");
    static inline const QString kUnblackNotWritten = QStringLiteral("取消好友拉黑, 数据库操作失败");
    static inline const QString kFriendNotDeleted = QStringLiteral("数据库删除好友失败");
    static inline const QString kBlackCid = QStringLiteral("-1999999");
    static inline const QString kUnblackCid = QStringLiteral("-1999998");
    static inline const QString kBlockNotification = QStringLiteral("blockFriendNotification");
    static inline const QString kUnblockNotification = QStringLiteral("cancleBlockNotification");

    // Levels: 0 and 1 memory, then the table, then the server; 2 the table,
    // then the server; 3 the server (stored in the table, then in memory).
    static void getMyZoneInfosWithType(quint32 type, ZoneSuccess success, Failure failure);
    static void getOtherZoneInfosWithType(
        quint32 type, const QString &fid, ZoneSuccess success, Failure failure);

    // Success with the new nickname as soon as the server took it (a paid
    // rename); the details and the own record are then read again, and a
    // failed read is only logged. Failure carries the server's code.
    static void updateUserNicknameWithNickname(
        const QString &nickname, TextSuccess success, CodeFailure failure);
    // Success with the sex as decimal text.
    static void updateUserSexWithSex(int sex, TextSuccess success, Failure failure);
    static void updateUserInfoWithType(
        int type, const QString &info, UserSuccess success, Failure failure);
    // The new head becomes the face and the first photo; jpeg is the reduced
    // picture's bytes.
    static void updateUserHeadWithImage(
        const QByteArray &jpeg, TextSuccess success, Failure failure);
    // An existing photo becomes the face; the photos stay as they are.
    static void settingUserHeadWithUrl(const QString &url, TextSuccess success, Failure failure);
    static void uploadZoneImageWithImage(
        const QByteArray &jpeg, TextSuccess success, Failure failure);
    // Removes every copy of the key from the photos.
    static void deleteUserPhotosWithUrl(const QString &url, TextSuccess success, Failure failure);

    // Success with the room owner's record, its follow count changed by one
    // (never below 0); the own "like" count follows without being waited for.
    static void likeRoomWithRoomId(const QString &roomId, ZoneSuccess success, Failure failure);
    static void unlikeRoomWithRoomId(const QString &roomId, ZoneSuccess success, Failure failure);

    static void editFriendMarkWithFid(
        const QString &fid, const QString &markName, MarkSuccess success, Failure failure);
    // Both write a notice row into the user's chat (for a decimal uid) and
    // post a notification with it, then move the friend link and the groups.
    static void doFriendBlackWithFid(const QString &fid, ZoneSuccess success, Failure failure);
    static void doFriendBlackCancelWithFid(
        const QString &fid, ZoneSuccess success, Failure failure);
    static void deleteFriendWithFid(const QString &fid, Done success, Failure failure);
    // Success once the own record and the user details are both read again.
    static void doSellGiftWithExpire(
        bool expire, const QVariant &giftInfo, SellSuccess success, Failure failure);

    // Table, then memory under the record's uid (a record without one is
    // cached nowhere).
    static void storeZoneInfos(const std::shared_ptr<LQZoneInfosModel> &zone);
};
