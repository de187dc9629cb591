#pragma once

#include <QString>
#include <QStringList>

// Conversation rows of peers the user holds no record of, whose frames named
// no one: the service is asked once per peer ("sync/userinfo.html"); the
// answer becomes the peer's record (so later rows carry the name), fills the
// row's name and head, and the list reloads ("YaoXinRefresh"). A failed
// answer may be asked again with the peer's next row. Main thread only; what
// was asked belongs to the signed-in user.
class LQConversationPeerDetails
{
public:
    static void askFor(const QStringList &uids);
};
