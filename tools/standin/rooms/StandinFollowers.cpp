/*
 * Serves pages of a user list that is copied into the handler at install, so the seed is not
 * needed afterwards.
 */
#include "StandinFollowers.h"

#include "StandinApi.h"

void StandinFollowers::install(StandinApi &api, const QVariantMap &seed)
{
    const QVariantList users = seed.value("users").toList();
    api.addHandler(
        QStringLiteral("room/likeme.html"),
        [users](const StandinHttpRequest &request) {
            const int pageSize = request.params.value("pageSize").toInt();
            const int page = request.params.value("page").toInt();
            if (pageSize < 1 || page < 1)
                return StandinApi::failure(-1000, "参数错误");
            // Rounds up: 11 users at 5 a page make (11 + 4) / 5 = 3 pages, and no users make 0.
            const int total = int((users.size() + pageSize - 1) / pageSize);
            return QVariantMap { { "code", 1 }, { "msg", "" }, { "totalPage", total },
                { "users", users.mid(qsizetype(page - 1) * pageSize, pageSize) } };
        },
        StandinApi::Access::SignedIn);
}
