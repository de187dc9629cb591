#pragma once

#include <QString>

// The badge counters of the messages tab, one per signed-in user in the user
// defaults: friend requests and gift awards. The message socket's pushes
// raise them; the screens that show the requests and the awards clear them.
class LQBadgeCounts
{
public:
    static QString friendRequestCountKey(const QString &uid);
    static QString giftAwardCountKey(const QString &uid);

    static void raise(const QString &key);
    static void clear(const QString &key);
};
