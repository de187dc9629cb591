/*
 * Registers the handlers through which a client compares its checksums with the current ones and
 * then fetches single kinds. The handlers read the lists at each request, so a later setContent()
 * shows at once; the lists are captured by reference and must outlive the handlers.
 */
#include "StandinConfigRoutes.h"

#include "StandinApi.h"
#include "StandinConfigLists.h"

namespace
{

// The kinds the checksum reply flags (vehicles are never flagged).
const QStringList &flaggedKinds()
{
    static const QStringList list { "recharge", "gift", "expression", "level", "banner", "splash" };
    return list;
}

QString pathOf(const QString &kind)
{
    return kind == QLatin1String("splash") ? QStringLiteral("setting/splash.html")
                                           : QStringLiteral("setting/%1.html").arg(kind);
}

} // namespace

void StandinConfigRoutes::install(StandinApi &api, StandinConfigLists &lists)
{
    api.addHandler("setting/settingupdate.html", [&lists](const StandinHttpRequest &request) {
        QVariantMap reply { { "code", 1 }, { "msg", "" } };
        for (const QString &kind : flaggedKinds()) {
            const QString held
                = request.params.value(StandinConfigLists::checksumKey(kind)).toString();
            // True means the client should fetch the kind. A client that sends no checksum holds
            // an empty text, which differs from an MD5, so a first start gets true for each
            // flagged kind.
            reply.insert(kind, held != lists.checksum(kind));
        }
        return reply;
    });
    // Out of review, with the pay apps shown: what the service answers a
    // released client.
    api.addHandler("setting/check.html", [](const StandinHttpRequest &) {
        return QVariantMap { { "code", 1 }, { "msg", "" }, { "state", "0" }, { "showPay", "1" } };
    });
    for (const QString &kind : StandinConfigLists::kinds()) {
        api.addHandler(pathOf(kind), [&lists, kind](const StandinHttpRequest &) {
            QVariantMap reply = lists.content(kind);
            // These members go in after the content, so they replace any of the same name in the
            // seed.
            reply.insert("code", 1);
            reply.insert("msg", "");
            reply.insert(StandinConfigLists::checksumKey(kind), lists.checksum(kind));
            return reply;
        });
    }
}
