#include "StandinMessageRoutes.h"

#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinLiveRooms.h"

#include <memory>

namespace
{
constexpr qint64 kMaxPageSize = 200;
} // namespace

void StandinMessageRoutes::install(
    StandinApi &api, const StandinContext &context, StandinLiveRooms &rooms)
{
    auto received
        = std::make_shared<QVariantMap>(context.seed(QStringLiteral("messages/giftrecord.json")));
    // The gifts of the run come first, newest on top, before the seed's.
    rooms.giftReceived = [received](const QString &receiver, const QVariantMap &record) {
        QVariantList gifts = received->value(receiver).toList();
        gifts.prepend(record);
        received->insert(receiver, gifts);
    };
    api.addHandler(
        QStringLiteral("gift/giftrecord.html"),
        [received](const StandinHttpRequest &request) {
            const qint64 page = request.params.value("page").toLongLong();
            const qint64 size = request.params.value("pageSize").toLongLong();
            if (page < 1 || size < 1 || size > kMaxPageSize)
                return StandinApi::failure(-3, QStringLiteral("参数错误"));
            const QVariantList gifts
                = received->value(request.params.value("uid").toString()).toList();
            const qint64 from = (page - 1) * size;
            const QVariantList list = from < gifts.size() ? gifts.mid(from, size) : QVariantList {};
            return QVariantMap { { "code", 1 }, { "msg", "" }, { "list", list } };
        },
        StandinApi::Access::SignedIn);
}
