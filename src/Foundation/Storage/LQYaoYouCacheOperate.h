#pragma once

#include "LQYaoYouDBOperate.h"

#include <QString>

#include <functional>

// The friend groups by cache level, the full friend synchronisation into the
// three friend tables, and the group and remark edits (server first, then the
// tables, then the groups in memory). Every operation answers its caller
// exactly once: success, or failure with a message. Main thread only.
class LQYaoYouCacheOperate
{
public:
    using Failure = std::function<void(const QString &msg)>;
    using Done = std::function<void()>;
    using SetListSuccess = std::function<void(const LQFriendSetList &sets)>;
    using SetSuccess = std::function<void(const QString &fid, int gid)>;
    using MarkSuccess = std::function<void(const QString &fid, const QString &markName)>;

    static inline const QString kNoSetList = QStringLiteral("从服务器获取分组列表失败");
    static inline const QString kSetListNotWritten = QStringLiteral("分组列表写入数据失败");
    static inline const QString kFriendsNotWritten = QStringLiteral("好友信息写入数据失败");
    static inline const QString kUnknownLevel = QStringLiteral("缓存级别错误");
    static inline const QString kUserChanged = QStringLiteral("登录用户已变更");

    // 0 and 1: memory, then the tables, then the server; 2: the tables, then
    // the server; 3: the server. The list is never empty on success, and
    // memory always receives it as read back from the tables.
    static void getSetListWithType(quint32 type, SetListSuccess success, Failure failure);
    // The group list and the friends' details asked for together; success
    // once both are written, failure at the first request or write that fails.
    static void updateYaoYouDataToDataBase(Done success, Failure failure);
    static void editFriendSetWithFid(
        const QString &fid, int gid, SetSuccess success, Failure failure);
    static void editFriendMarkWithFid(
        const QString &fid, const QString &markName, MarkSuccess success, Failure failure);
};
