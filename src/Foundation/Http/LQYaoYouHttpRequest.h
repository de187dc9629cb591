#pragma once

#include "LQFriendApplyModel.h"
#include "LQFriendInfosModel.h"
#include "LQFriendInfosTableModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The friends feature's requests: groups and remarks, the friend and group
// lists, the user search and friend applications. Class-level operations;
// each answers through exactly one callback on the main thread (an absent one
// is skipped), failures with the message alone. Writing the friend tables is
// the callers' business.
class LQYaoYouHttpRequest
{
public:
    using Failure = std::function<void(const QString &msg)>;
    using Done = std::function<void()>;
    using SetSuccess = std::function<void(const QString &fid, int gid)>;
    using MarkSuccess = std::function<void(const QString &fid, const QString &markName)>;
    using FriendsSuccess
        = std::function<void(const QList<std::shared_ptr<LQFriendInfosTableModel>> &friends)>;
    using SetListSuccess = std::function<void(const QVariant &result)>;
    using SearchSuccess = std::function<void(const QString &uid)>;
    using ApplyListSuccess = std::function<void(
        const QList<std::shared_ptr<LQFriendApplyModel>> &applies, int totalPage)>;
    using FriendInfoSuccess = std::function<void(const std::shared_ptr<LQFriendInfosModel> &info)>;

    static inline const QString kParamsEmpty = QStringLiteral("参数为空");

    // Refused locally ("参数为空", nothing sent) for an empty fid or a gid below 1.
    static void editFriendSetWithFid(
        const QString &fid, int gid, SetSuccess success, Failure failure);
    // Refused locally for an empty fid; an empty remark is sent as the empty text.
    static void editFriendMarkWithFid(
        const QString &fid, const QString &markName, MarkSuccess success, Failure failure);
    static void updateFriendsWithSuccess(FriendsSuccess success, Failure failure);
    // The reply's "result" as it came: the groups with their members.
    static void updateSetListWithSuccess(SetListSuccess success, Failure failure);
    // The found user's uid as text; empty when the reply names none.
    static void searchUserWithContent(
        const QString &search, SearchSuccess success, Failure failure);
    static void getApplyListWithPage(int page, ApplyListSuccess success, Failure failure);
    // Always sent with "from" "1".
    static void applyFriendWithFriendId(
        const QString &fid, const QString &reason, Done success, Failure failure);
    static void agreeFriendApplyWithFriendUid(
        const QString &fid, const QString &result, Done success, Failure failure);
    static void deleteFriendApplyWithFriendUid(const QString &fid, Done success, Failure failure);
    static void getFriendInfoWithFriendUid(
        const QString &fid, FriendInfoSuccess success, Failure failure);
};
