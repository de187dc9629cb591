/*
 * Holds the rows of one list and joins reply pages to them under rules picked once from the list
 * type. merge filters each room and passes the kept ones to place, which appends to the flat list
 * or to the live or offline part. Live-first lists are then rebuilt from those two parts. The set
 * of seen ids is reset only by page 1.
 */
#include "LQRoomList.h"

#include "LQHttpParamsModel.h"

LQRoomList::Rules LQRoomList::rulesFor(int type)
{
    Rules rules;
    switch (type) {
    case LQHttpParamsModel::Hot:
    case LQHttpParamsModel::Welfare:
        rules.dropNotLive = true;
        break;
    case LQHttpParamsModel::Followed:
        // The braces replace the whole struct, so a rule not named here takes its default from
        // Rules.
        rules = { .dedupe = false,
            .dropBlocked = false,
            .dropOwn = false,
            .liveFirst = true,
            .more = Rules::ListNotEmpty };
        break;
    case LQHttpParamsModel::Latest:
        rules = { .liveFirst = true, .more = Rules::FullPage };
        break;
    case LQHttpParamsModel::Nearby:
        rules = { .dropBlocked = false, .dropOwn = false };
        break;
    // The request already leaves the signed-in user's own room out.
    case kUserFollowed:
        rules = {
            .dropBlocked = false, .dropOwn = false, .liveFirst = true, .more = Rules::ReplyNotEmpty
        };
        break;
    default:
        break;
    }
    return rules;
}

LQRoomList::LQRoomList(int type)
    : m_type(type)
    , m_rules(rulesFor(type))
{
}

void LQRoomList::place(const std::shared_ptr<LQVevOzevAnchorModel> &room)
{
    if (!m_rules.liveFirst) {
        m_rooms << room;
        return;
    }
    (isLive(*room) ? m_onLive : m_offLive) << room;
}

LQRoomList::Merged LQRoomList::merge(
    int page, const LQVevOzevAnchorList &reply, int replyPageSize, const Viewer &viewer)
{
    if (page <= 1) {
        m_seen.clear();
        m_rooms.clear();
        m_onLive.clear();
        m_offLive.clear();
    }
    Merged merged;
    // Taken after the page 1 reset, so a first page is measured against an empty list.
    const qsizetype before = m_rooms.size();
    for (const auto &room : reply) {
        if (!room)
            continue;
        const bool seen = m_rules.dedupe && m_seen.contains(room->roomId);
        // The id is recorded even when another filter drops the room.
        m_seen.insert(room->roomId);
        if (seen || (m_rules.dropBlocked && viewer.blocked.contains(room->uid))
            || (m_rules.dropOwn && !viewer.uid.isEmpty() && room->uid == viewer.uid)
            || (m_rules.dropNotLive && room->haveMC.toInt() == 0))
            continue;
        merged.added << room;
        place(room);
    }
    if (m_rules.liveFirst) {
        // place left m_rooms alone for these lists. With A live and B offline, a later live room C
        // turns A, B into A, C, B, so appending rows to the view would not do.
        m_rooms = m_onLive + m_offLive;
        // A live room of a later page goes above the offline rooms shown already.
        merged.reorders = page > 1 && !merged.added.isEmpty();
    } else {
        merged.reorders = false;
    }
    switch (m_rules.more) {
    case Rules::AddedRows:
        merged.more = m_rooms.size() > before;
        break;
    case Rules::ListNotEmpty:
        merged.more = !m_rooms.isEmpty();
        break;
    case Rules::FullPage:
        // Counts the rooms kept, not those received: 20 received with one filtered out, at a page
        // size of 20, ends the paging.
        merged.more = replyPageSize > 0 && merged.added.size() >= replyPageSize;
        break;
    case Rules::ReplyNotEmpty:
        merged.more = !reply.isEmpty();
        break;
    }
    return merged;
}

void LQRoomList::showCached(const LQVevOzevAnchorList &cached, const Viewer &viewer)
{
    for (const auto &room : cached) {
        if (!room || (!viewer.uid.isEmpty() && room->uid == viewer.uid))
            continue;
        (isLive(*room) ? m_onLive : m_offLive) << room;
    }
    // This appends, so the caller clears the rows first. The ids are not marked as seen, so the
    // server's reply is not de-duplicated against cached rows.
    m_rooms += m_onLive + m_offLive;
}

void LQRoomList::clearRows()
{
    m_rooms.clear();
    m_onLive.clear();
    m_offLive.clear();
}
