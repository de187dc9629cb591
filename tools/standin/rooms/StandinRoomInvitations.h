#pragma once

#include <QList>
#include <QStringList>

class StandinApi;

// "room/inv.html": a signed-in user invites friends into a room. Each
// invitation is kept (in memory, for tests); one without a room or without
// users is refused with -19.
class StandinRoomInvitations
{
public:
    struct Invitation {
        QString uid;
        QString roomId;
        QStringList users;
    };

    void install(StandinApi &api);

    const QList<Invitation> &invitations() const { return m_invitations; }

private:
    QList<Invitation> m_invitations;
};
