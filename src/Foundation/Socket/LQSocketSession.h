#pragma once

#include <QString>

#include <functional>

// Who the sockets speak for: the signed-in user's uid and token, the device id
// and the push device token. Read afresh for every frame, so a sign-out or a
// new sign-in takes effect at once. Tests install their own provider.
struct LQSocketCredentials {
    QString uid;
    QString token;
    QString deviceId;
    QString deviceToken;
};

class LQSocketSession
{
public:
    using Provider = std::function<LQSocketCredentials()>;

    static LQSocketCredentials current();
    // current().uid, without reading the device's details.
    static QString uid();
    // An empty provider restores the shared store's.
    static void setProvider(Provider provider);

    static constexpr qint32 kAppVersionNumber = 382;
};
