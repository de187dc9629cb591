/*
 * Answers the gift record request with one page of the gifts a user received. The list is joined
 * anew for each request, from the live rooms and a seed read once at install, so gifts given
 * during the run show up at once. The rooms are held by reference and must outlive the handler.
 */
#include "StandinMessageRoutes.h"

#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinLiveRooms.h"

namespace
{
// Upper bound of pageSize; a larger one is refused, not cut down.
constexpr qint64 kMaxPageSize = 200;
} // namespace

void StandinMessageRoutes::install(
    StandinApi &api, const StandinContext &context, const StandinLiveRooms &rooms)
{
    const QVariantMap seeded = context.seed(QStringLiteral("messages/giftrecord.json"));
    api.addHandler(
        QStringLiteral("gift/giftrecord.html"),
        [seeded, &rooms](const StandinHttpRequest &request) {
            const qint64 page = request.params.value("page").toLongLong();
            const qint64 size = request.params.value("pageSize").toLongLong();
            if (page < 1 || size < 1 || size > kMaxPageSize)
                return StandinApi::failure(-3, QStringLiteral("参数错误"));
            // The gifts of the run come first, newest on top, before the seed's.
            const QString uid = request.params.value("uid").toString();
            const QVariantList gifts = rooms.giftsReceivedBy(uid) + seeded.value(uid).toList();
            // Pages count from 1: page 3 of size 20 starts at index 40. With 40 gifts or fewer
            // that page is an empty list and still a success.
            const qint64 from = (page - 1) * size;
            const QVariantList list = from < gifts.size() ? gifts.mid(from, size) : QVariantList {};
            return QVariantMap { { "code", 1 }, { "msg", "" }, { "list", list } };
        },
        StandinApi::Access::SignedIn);
}
