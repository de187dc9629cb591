#pragma once

#include <QString>

// A new id for a chat message: 32 lower-case hex digits, the MD5 of the
// sender's uid, the device id, the millisecond time stamp of the run-loop
// clock and a random number. The sockets stamp the frames they send with it;
// local rows (the blacklist notices) get one too.
class LQMessageId
{
public:
    static QString make(const QString &uid, const QString &deviceId);
};
