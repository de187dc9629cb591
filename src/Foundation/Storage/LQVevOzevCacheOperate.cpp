/*
 * Loads the followed rooms from the server and reads the room tables back as anchor models. Each
 * page is asked for from the callback of the one before, so pages arrive one at a time and in
 * order. The uid is taken once at the start and compared at each reply.
 */
#include "LQVevOzevCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQDBHelper.h"
#include "LQRequestCallbacks.h"
#include "LQStorageTables.h"
#include "LQVevOzevDBOperate.h"
#include "LQVevOzevHttpHelper.h"
#include "Log.h"

namespace
{

using LikeRooms = QList<std::shared_ptr<LQLikeVevOzevModel>>;

// A failed read gives an empty list, just as an empty table does. An empty leftOutUid leaves
// nobody out.
LQVevOzevAnchorList roomsOf(const QString &table, const QString &leftOutUid = {})
{
    LQVevOzevAnchorList rooms;
    for (const QVariantMap &row : LQDBHelper::selectDataWithName(table).value_or(LQRows {})) {
        if (leftOutUid.isEmpty() || row.value(QStringLiteral("uid")).toString() != leftOutUid)
            rooms << LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(row);
    }
    return rooms;
}

// Page 1 replaces the table in one transaction; later pages add by roomId.
// Both on the database queue: the main thread does not wait for them.
void filePage(int page, const LikeRooms &rooms)
{
    const QString table = LQStorageTables::kLikeVevOzev;
    // An empty page 1 must still go through, as it empties the table; an empty later page has
    // nothing to add.
    if (page == 1)
        LQVevOzevDBOperate::replaceRoomsOfTable(table, rooms);
    else if (!rooms.isEmpty())
        LQDBHelper::writeMultiModeToTableWithName(table, rooms, QStringLiteral("roomId"), {}, {});
}

// Calls itself for the next page while pages come back full. With pageSize 30, pages of 30, 30 and
// 12 rooms end the load at page 3; exactly 60 rooms need a third, empty page to end it.
void loadPage(int page, int pageSize, const QString &uid, LQVevOzevCacheOperate::Success success,
    LQVevOzevCacheOperate::Failure failure)
{
    LQVevOzevHttpHelper::getLikeVevOzevWithPage(
        page, pageSize,
        [page, pageSize, uid, success, failure](
            const LikeRooms &rooms, int replyPage, int roomsOnPage) {
            // A page for someone who has signed out since belongs to nobody's table.
            if (LQCacheDataShare::shareStore()->signedInUid() != uid)
                return LQRequestCallbacks::refuse(failure, QStringLiteral("登录用户已变更"),
                    QStringLiteral("--->获取关注的包房失败, 登录用户已变更"));
            // A server that answers another page than asked would send us round forever.
            if (replyPage != page)
                return LQRequestCallbacks::refuse(failure, QStringLiteral("关注的包房页码错误"),
                    QStringLiteral("--->获取关注的包房失败, 请求第%1页, 返回第%2页")
                        .arg(page)
                        .arg(replyPage));
            // Filed before success runs, so the write is already queued when the callback reads
            // the table.
            filePage(page, rooms);
            if (success) {
                LQVevOzevAnchorList anchors;
                for (const auto &room : rooms)
                    anchors << LQBaseModel::initWithJsonDict<LQVevOzevAnchorModel>(
                        room->getDictionary());
                success(anchors, page);
            }
            // The reported count decides, not rooms.size(), because it includes the user's own
            // room.
            if (roomsOnPage >= pageSize)
                loadPage(page + 1, pageSize, uid, success, failure);
        },
        failure);
}

} // namespace

void LQVevOzevCacheOperate::getLikeVevOzevWithPage(
    int page, int pageSize, Success success, Failure failure)
{
    loadPage(page, pageSize, LQCacheDataShare::shareStore()->signedInUid(), std::move(success),
        std::move(failure));
}

LQVevOzevAnchorList LQVevOzevCacheOperate::selectAllLikeVevOzevTableData()
{
    return roomsOf(
        LQStorageTables::kLikeVevOzev, LQCacheDataShare::shareStore()->userDetailInfo()->uid);
}

LQVevOzevAnchorList LQVevOzevCacheOperate::selectAllHotVevOzevTableData()
{
    return roomsOf(LQStorageTables::kHotVevOzev);
}

LQVevOzevAnchorList LQVevOzevCacheOperate::selectAllLastedVevOzevTableData()
{
    return roomsOf(LQStorageTables::kLastedVevOzev);
}

LQVevOzevAnchorList LQVevOzevCacheOperate::selectAllNearbyVevOzevTableData()
{
    return roomsOf(LQStorageTables::kNearbyVevOzev);
}
