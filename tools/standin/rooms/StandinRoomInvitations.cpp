/*
 * Registers the signed-in invitation request, which splits its comma-separated users and appends
 * one entry per accepted request, in order of arrival.
 */
#include "StandinRoomInvitations.h"

#include "StandinApi.h"

void StandinRoomInvitations::install(StandinApi &api)
{
    api.addHandler(
        QStringLiteral("room/inv.html"),
        [this](const StandinHttpRequest &r) {
            const QString roomId = r.params.value("roomId").toString();
            // Empty parts are dropped, so "7,,9" names two users and "," names none and is
            // refused.
            const QStringList users
                = r.params.value("users").toString().split(',', Qt::SkipEmptyParts);
            if (roomId.isEmpty() || users.isEmpty())
                return StandinApi::failure(-19);
            m_invitations << Invitation { r.params.value("uid").toString(), roomId, users };
            return QVariantMap { { "code", 1 }, { "msg", QString() } };
        },
        StandinApi::Access::SignedIn);
}
