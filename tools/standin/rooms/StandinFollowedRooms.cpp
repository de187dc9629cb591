/*
 * Answers one request with a slice of a room list; the handler reads this object's members at each
 * call, so it must outlive its use by the API.
 */
#include "StandinFollowedRooms.h"

#include "StandinApi.h"

void StandinFollowedRooms::install(StandinApi &api)
{
    api.addHandler(
        QStringLiteral("room/my.html"),
        [this](const StandinHttpRequest &request) {
            const int pageSize = request.params.value("pageSize").toInt();
            const int page = m_repeatsFirstPage ? 1 : request.params.value("page").toInt();
            if (pageSize < 1 || page < 1)
                return StandinApi::failure(-1000, "参数错误");
            const QString fid = request.params.value("fid").toString();
            const QVariantList rooms = fid.isEmpty() ? m_rooms : m_byUser.value(fid).toList();
            // A page past the end is still a success, with an empty list.
            return QVariantMap { { "code", 1 }, { "msg", "" }, { "page", page },
                { "rooms", rooms.mid((page - 1) * pageSize, pageSize) } };
        },
        StandinApi::Access::SignedIn);
}
