/*
 * Serves the friend groups from the first cache level that holds them and brings the friend tables
 * up to date from the server. Server data reaches a caller by a detour: replies are written to the
 * tables, the groups are read back into memory, and that reading is the answer. The group list and
 * the friends' details come in separate replies that share one SyncAnswer. Edits go to the server,
 * then the table, then a reload of the groups. The uid taken when a request starts is compared
 * with the signed-in uid before its reply is written.
 */
#include "LQYaoYouCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQYaoYouHttpRequest.h"
#include "Log.h"

#include <memory>

namespace
{

using Failure = LQYaoYouCacheOperate::Failure;

// A caller may leave its callback out; calling an empty std::function would throw.
void fail(const Failure &failure, const QString &msg)
{
    if (failure)
        failure(msg);
}

LQFriendSetList setsInMemory()
{
    // The store holds base model pointers. An entry that is no LQFriendSetModel is dropped by the
    // cast, so an array without groups counts as empty and the caller goes on to the next level.
    LQFriendSetList sets;
    for (const LQModelPtr &model : LQCacheDataShare::shareStore()->yaoYouSetArray()) {
        if (auto set = std::dynamic_pointer_cast<LQFriendSetModel>(model))
            sets << set;
    }
    return sets;
}

// Reads the groups back from the tables into memory and answers with them;
// false (and nothing answered) when the tables hold no group.
bool answeredFromTables(const LQYaoYouCacheOperate::SetListSuccess &success)
{
    const LQFriendSetList sets = LQYaoYouDBOperate::selectFriendSetList();
    if (sets.isEmpty())
        return false;
    // Memory is replaced before the callback runs, so a callback that asks for level 0 or 1
    // already finds the new groups. An empty reading returns above and leaves memory as it was.
    LQCacheDataShare::shareStore()->setYaoYouSetArray(LQModelArray(sets.begin(), sets.end()));
    if (success)
        success(sets);
    return true;
}

// The two halves of a synchronisation share one answer: the first failure,
// or success once both halves have written.
class SyncAnswer
{
public:
    SyncAnswer(LQYaoYouCacheOperate::Done success, Failure failure)
        : m_success(std::move(success))
        , m_failure(std::move(failure))
    {
    }
    void halfWritten()
    {
        // Two written halves go 2, 1, 0 and answer at 0. If one half failed first, the other still
        // brings the count to 0, but m_answered keeps it silent.
        if (--m_waiting == 0 && !m_answered) {
            m_answered = true;
            if (m_success)
                m_success();
        }
    }
    void halfFailed(const QString &msg)
    {
        --m_waiting;
        if (m_answered)
            return;
        m_answered = true;
        fail(m_failure, msg);
    }

private:
    LQYaoYouCacheOperate::Done m_success;
    Failure m_failure;
    // One for each request started in updateYaoYouDataToDataBase; a further request would need a
    // higher count, or success would come too early.
    int m_waiting = 2;
    bool m_answered = false;
};

// A reply for a user who has signed out since is written nowhere.
bool stillSignedIn(const QString &uid, const std::shared_ptr<SyncAnswer> &answer)
{
    if (LQCacheDataShare::shareStore()->signedInUid() == uid)
        return true;
    LQLog(QStringLiteral("--->更新好友数据失败, 登录用户已变更"));
    answer->halfFailed(LQYaoYouCacheOperate::kUserChanged);
    return false;
}

void setListArrived(
    const QVariant &result, const QString &uid, const std::shared_ptr<SyncAnswer> &answer)
{
    if (!stillSignedIn(uid, answer))
        return;
    const QVariantList sets = result.toList();
    // Both tables are rewritten even when the first write failed.
    const bool setsWritten = LQYaoYouDBOperate::writeAllDataToSetInfoTable(sets);
    const bool linksWritten = LQYaoYouDBOperate::writeAllDataToSetFriendTable(sets);
    // The two table writes form one half, so they report once, whichever of them failed.
    if (setsWritten && linksWritten)
        return answer->halfWritten();
    LQLog(QStringLiteral("--->更新分组列表失败，写入数据失败"));
    answer->halfFailed(LQYaoYouCacheOperate::kSetListNotWritten);
}

void friendsArrived(
    const LQFriendInfosList &friends, const QString &uid, const std::shared_ptr<SyncAnswer> &answer)
{
    if (!stillSignedIn(uid, answer))
        return;
    // An empty friend list writes nothing and still counts as a written half.
    if (LQYaoYouDBOperate::writeMultiDataToFriendInfosTable(friends))
        return answer->halfWritten();
    LQLog(QStringLiteral("--->更新好友信息失败，写入数据失败"));
    answer->halfFailed(LQYaoYouCacheOperate::kFriendsNotWritten);
}

LQYaoYouHttpRequest::Failure requestFailed(const std::shared_ptr<SyncAnswer> &answer)
{
    return [answer](const QString &msg) {
        LQLog(QStringLiteral("--->更新分组列表失败，%1").arg(msg));
        answer->halfFailed(msg);
    };
}

// After an edit: the groups read back from the tables (level 2), then done.
void reloadSetsThen(std::function<void()> done, Failure failure)
{
    // Level 2 passes over memory, which still holds the groups from before the edit. `done` is
    // called unchecked, so it must not be empty.
    LQYaoYouCacheOperate::getSetListWithType(
        2, [done = std::move(done)](const LQFriendSetList &) { done(); }, std::move(failure));
}

} // namespace

void LQYaoYouCacheOperate::getSetListWithType(quint32 type, SetListSuccess success, Failure failure)
{
    if (type > 3) {
        LQLog(QStringLiteral("--->获取好友分组失败, 缓存级别错误: %1").arg(type));
        return fail(failure, kUnknownLevel);
    }
    // Levels 0 and 1 behave alike; when memory holds no group they fall through to the tables, and
    // from there to the server.
    if (type <= 1) {
        if (const LQFriendSetList sets = setsInMemory(); !sets.isEmpty()) {
            if (success)
                success(sets);
            return;
        }
    }
    if (type <= 2 && answeredFromTables(success))
        return;
    updateYaoYouDataToDataBase(
        [success, failure] {
            // A synchronisation can succeed with a group list that is empty; that ends as
            // kNoSetList here, not as a success without groups.
            if (!answeredFromTables(success))
                fail(failure, kNoSetList);
        },
        failure);
}

void LQYaoYouCacheOperate::updateYaoYouDataToDataBase(Done success, Failure failure)
{
    // Read once before both requests, so that both replies are measured against the same user.
    const QString uid = LQCacheDataShare::shareStore()->signedInUid();
    auto answer = std::make_shared<SyncAnswer>(std::move(success), std::move(failure));
    LQYaoYouHttpRequest::updateSetListWithSuccess(
        [uid, answer](const QVariant &result) { setListArrived(result, uid, answer); },
        requestFailed(answer));
    LQYaoYouHttpRequest::updateFriendsWithSuccess(
        [uid, answer](const LQFriendInfosList &friends) { friendsArrived(friends, uid, answer); },
        requestFailed(answer));
}

void LQYaoYouCacheOperate::editFriendSetWithFid(
    const QString &fid, int gid, SetSuccess success, Failure failure)
{
    const QString uid = LQCacheDataShare::shareStore()->signedInUid();
    LQYaoYouHttpRequest::editFriendSetWithFid(
        fid, gid,
        [uid, success, failure](const QString &fid, int gid) {
            if (LQCacheDataShare::shareStore()->signedInUid() != uid)
                return fail(failure, kUserChanged);
            // The link table takes the group as text: gid 3 is written as "3".
            LQYaoYouDBOperate::updateFriendSetWithUid(fid, QString::number(gid));
            reloadSetsThen(
                [success, fid, gid] {
                    if (success)
                        success(fid, gid);
                },
                failure);
        },
        failure);
}

void LQYaoYouCacheOperate::editFriendMarkWithFid(
    const QString &fid, const QString &markName, MarkSuccess success, Failure failure)
{
    const QString uid = LQCacheDataShare::shareStore()->signedInUid();
    LQYaoYouHttpRequest::editFriendMarkWithFid(
        fid, markName,
        [uid, success, failure](const QString &fid, const QString &sent) {
            if (LQCacheDataShare::shareStore()->signedInUid() != uid)
                return fail(failure, kUserChanged);
            LQYaoYouDBOperate::updateMarknameWithUid(fid, sent);
            // The caller hears of the new remark after the groups in memory carry it, because
            // success waits for this reload.
            reloadSetsThen(
                [success, fid, sent] {
                    if (success)
                        success(fid, sent);
                },
                failure);
        },
        failure);
}
