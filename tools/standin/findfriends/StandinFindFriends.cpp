/*
 * Searches a fixed list of seeded users page by page and records text message invitations without
 * sending any. Both handlers capture this, so the object must outlive the API they are installed
 * in.
 */
#include "StandinFindFriends.h"

#include "StandinApi.h"

#include <algorithm>

StandinFindFriends::StandinFindFriends(const QVariantMap &seed)
    : m_users(seed.value("users").toList())
    , m_pageSize(std::max(1, seed.value("pageSize", 10).toInt()))
{
}

void StandinFindFriends::install(StandinApi &api)
{
    api.addHandler(
        QStringLiteral("user/searchmore.html"),
        [this](const StandinHttpRequest &r) {
            return searchPage(r.params.value("keyword").toString(), r.params.value("page").toInt());
        },
        StandinApi::Access::SignedIn);
    api.addHandler(
        QStringLiteral("friend/sendsms.html"),
        [this](const StandinHttpRequest &r) {
            // Only the phone is required; a refused invitation is not recorded.
            if (r.params.value("phone").toString().isEmpty())
                return StandinApi::failure(-1, QStringLiteral("参数为空"));
            m_invitations << QVariantMap { { "uid", r.params.value("uid") },
                { "phone", r.params.value("phone") }, { "name", r.params.value("name") } };
            return QVariantMap { { "code", 1 }, { "msg", QString() } };
        },
        StandinApi::Access::SignedIn);
}

// An empty keyword finds nobody, although contains() would match it with everyone. Matching is
// case-sensitive.
QVariantMap StandinFindFriends::searchPage(const QString &keyword, int page) const
{
    QVariantList found;
    if (!keyword.isEmpty()) {
        for (const QVariant &user : m_users) {
            const QVariantMap map = user.toMap();
            if (map.value("uid").toString().contains(keyword)
                || map.value("nickname").toString().contains(keyword))
                found << map;
        }
    }
    const int total = int(found.size());
    // Rounds up: 21 hits at 10 a page make 3 pages, and no hits make 0.
    const int totalPage = (total + m_pageSize - 1) / m_pageSize;
    // Pages count from 1, and a missing, zero or negative page reads as the first. Page 3 of 21
    // hits starts at index 20 and holds one user; a page past the end is empty but keeps the
    // totals.
    const int first = (std::max(page, 1) - 1) * m_pageSize;
    const QVariantList data = first < total ? found.mid(first, m_pageSize) : QVariantList {};
    return { { "code", 1 }, { "msg", QString() }, { "data", data }, { "totalPage", totalPage },
        { "totalCount", total } };
}
