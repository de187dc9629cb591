#pragma once

#include <QString>

#include <functional>

class StandinApi;
class StandinUsers;

// Sign-in and the signed-in user: "user/login.html" (codes 1, -16 wrong
// password, -11 unknown user with the accounts-server identity, -1005 no
// role), "sync/me.html", "sync/scoket.html" (the message socket's address)
// and the bonds exchange "user/exchangediamond.html". Messages are left
// empty so that the client shows its own table's texts.
class StandinAccountRoutes
{
public:
    using PortSource = std::function<quint16()>;
    static void install(StandinApi &api, StandinUsers &users, PortSource messageSocketPort);
};
