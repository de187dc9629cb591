/*
 * Requests the pages of one list and turns each answer into new rows, shared paging state and
 * calls to the owner's events. Home replies all go through answered, which checks that the list is
 * still on show before it merges. One user's followed rooms take their own path, without that
 * check and without the shared state. In both, changed comes before ended, so the rows are up to
 * date when the refresh controls stop.
 */
#include "LQRoomListSource.h"

#include "LQCacheDataShare.h"
#include "LQDataStatisticsManager.h"
#include "LQHttpParamsModel.h"
#include "LQStorageTables.h"
#include "LQVevOzevCacheOperate.h"
#include "LQVevOzevDBOperate.h"
#include "LQVevOzevHttpHelper.h"

namespace
{

LQHttpParamsModel &params()
{
    return LQHttpParamsModel::shareHttpParams();
}

// The statistics know two lists: the hot list's timing (0) and the new list's (1).
quint64 statisticsType(int type)
{
    return type == LQHttpParamsModel::Latest || type == LQHttpParamsModel::Nearby ? 1 : 0;
}

} // namespace

std::shared_ptr<LQRoomListSource> LQRoomListSource::make(int type)
{
    return std::make_shared<LQRoomListSource>(type);
}

LQRoomListSource::LQRoomListSource(int type)
    : m_list(type)
{
}

LQRoomList::Viewer LQRoomListSource::viewer()
{
    auto *store = LQCacheDataShare::shareStore();
    return { store->userVerifyInfo()->uid, store->blockedListDict() };
}

void LQRoomListSource::load(int page, int pageSize, const QString &dataKey)
{
    // Remembered so that loadMore asks for pages of the same size.
    m_pageSize = pageSize;
    const int type = m_list.type();
    // The callbacks hold no ownership, so a reply that outlives the source is dropped. This needs
    // a source owned by a shared_ptr, as make gives; otherwise the weak pointer is empty and no
    // reply gets through.
    std::weak_ptr<LQRoomListSource> weak = weak_from_this();
    const auto failure = [weak](const QString &msg, int code) {
        if (auto self = weak.lock())
            self->refused(msg, code);
    };
    if (type == LQHttpParamsModel::Nearby) {
        LQVevOzevHttpHelper::getNearbyVevOzevWithPage(
            page, pageSize, dataKey,
            [weak, page, dataKey](
                const LQVevOzevAnchorList &rooms, int code, int replyPageSize, const QString &key) {
                if (auto self = weak.lock())
                    self->answered(page, dataKey, key, replyPageSize, rooms, code);
            },
            failure);
        return;
    }
    LQVevOzevHttpHelper::getAnchorInfosInArea(
        0, type, page, pageSize, dataKey,
        [weak, page, dataKey](const LQAnchorPage &reply) {
            if (auto self = weak.lock())
                self->answeredPage(page, dataKey, reply);
        },
        failure);
}

void LQRoomListSource::answeredPage(int page, const QString &sentKey, const LQAnchorPage &reply)
{
    // Set before the events fire, so a changed handler already reads the new recommendations. A
    // reply without any keeps the former ones.
    if (reply.isRecommend)
        m_recommends = reply.recommends;
    answered(page, sentKey, reply.dataKey, reply.pageSize.toInt(), reply.rooms, reply.code);
    // answered may have returned early for a list not on show, so the type is tested again here;
    // welfare therefore fires after ended.
    if (m_events.welfare && params().type == type())
        m_events.welfare(reply.isOpen);
}

void LQRoomListSource::loadFollowedBy(const QString &uid, int page, int pageSize)
{
    std::weak_ptr<LQRoomListSource> weak = weak_from_this();
    LQVevOzevHttpHelper::getLikeVevOzevWithPage(
        page, pageSize, uid,
        [weak](const LQVevOzevAnchorList &rooms, int replyPage) {
            if (auto self = weak.lock())
                self->answeredFollowedBy(replyPage, rooms);
        },
        [weak](const QString &msg, int) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->m_events.failed)
                self->m_events.failed(msg);
            // The rows were kept, so paging stays on and the page can be asked for again.
            if (self->m_events.ended)
                self->m_events.ended(true);
        });
}

void LQRoomListSource::answeredFollowedBy(int replyPage, const LQVevOzevAnchorList &rooms)
{
    // The page number is the reply's, and a 1 there replaces the rows. The page size of 0 has no
    // effect for kUserFollowed, whose rule looks only at whether the reply is empty.
    const LQRoomList::Merged merged = m_list.merge(replyPage, rooms, 0, viewer());
    if (m_events.changed)
        m_events.changed(merged, replyPage);
    if (m_events.ended)
        m_events.ended(merged.more);
}

bool LQRoomListSource::loadMore()
{
    if (params().type != m_list.type() || !m_canLoadMore)
        return false;
    // Switched off before the request, so further scrolling cannot ask for the same page twice. A
    // merged answer sets it again; after a refusal it stays off until a load succeeds.
    m_canLoadMore = false;
    load(params().page, m_pageSize, params().dataKey);
    return true;
}

void LQRoomListSource::answered(int page, const QString &sentKey, const QString &replyKey,
    int replyPageSize, const LQVevOzevAnchorList &rooms, int code)
{
    report(code);
    // The page and key now belong to another list, so this reply must not write them.
    if (params().type != m_list.type()) {
        if (m_events.ended)
            m_events.ended(m_canLoadMore);
        return;
    }
    const LQRoomList::Merged merged = m_list.merge(page, rooms, replyPageSize, viewer());
    // The shared page is the next one to ask for: after page 2 it becomes 3 if more is promised,
    // else it stays 2.
    params().page = merged.more ? page + 1 : page;
    // The server refuses a later page without the key of its first page.
    const bool fromReply = m_list.rules().keyFromReply && !replyKey.isNull();
    params().dataKey = fromReply ? replyKey : sentKey;
    m_canLoadMore = merged.more;
    // Must follow the merge: the list then holds just this page, already filtered and ordered, and
    // that is what gets stored.
    if (page <= 1)
        storeFirstPage();
    if (m_events.changed)
        m_events.changed(merged, page);
    if (m_events.ended)
        m_events.ended(merged.more);
}

void LQRoomListSource::refused(const QString &msg, int code)
{
    report(code);
    // Runs whether or not the list is on show, but leaves the shared page and key alone.
    m_list.clearRows();
    if (m_events.failed)
        m_events.failed(msg);
    if (m_events.ended)
        m_events.ended(false);
}

void LQRoomListSource::storeFirstPage()
{
    static const QHash<int, QString> tables {
        { LQHttpParamsModel::Hot, LQStorageTables::kHotVevOzev },
        { LQHttpParamsModel::Followed, LQStorageTables::kLikeVevOzev },
        { LQHttpParamsModel::Latest, LQStorageTables::kLastedVevOzev },
        { LQHttpParamsModel::Nearby, LQStorageTables::kNearbyVevOzev },
    };
    // Types without a table, such as Welfare and kUserFollowed, store nothing.
    if (const auto table = tables.constFind(m_list.type()); table != tables.cend())
        LQVevOzevDBOperate::replaceRoomsOfTable(*table, m_list.rooms());
}

void LQRoomListSource::showCachedRows()
{
    LQVevOzevAnchorList rows;
    switch (m_list.type()) {
    case LQHttpParamsModel::Hot:
        rows = LQVevOzevCacheOperate::selectAllHotVevOzevTableData();
        break;
    case LQHttpParamsModel::Followed:
        rows = LQVevOzevCacheOperate::selectAllLikeVevOzevTableData();
        break;
    case LQHttpParamsModel::Latest:
        rows = LQVevOzevCacheOperate::selectAllLastedVevOzevTableData();
        break;
    case LQHttpParamsModel::Nearby:
        rows = LQVevOzevCacheOperate::selectAllNearbyVevOzevTableData();
        break;
    default:
        return;
    }
    // showCached appends, so old rows have to go first. Types without a table returned above and
    // keep their rows.
    m_list.clearRows();
    m_list.showCached(rows, viewer());
}

void LQRoomListSource::report(int code) const
{
    LQDataStatisticsManager::stopRefreshWithType(
        statisticsType(m_list.type()), QString::number(code));
}
