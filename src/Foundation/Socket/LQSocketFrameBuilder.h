#pragma once

#include "LQSocketMessageModel.h"

#include <QVariantMap>

// Builds the outgoing frames of both sockets: marks "L" "Q", pid 2, version 1,
// sid and time from the run-loop clock, len the body's UTF-8 length, extend2
// the app version number.
class LQSocketFrameBuilder
{
public:
    // The signed-in user's uid as a 64-bit number; null with a log line when
    // nobody is signed in.
    static std::shared_ptr<LQSocketMessageModel> create(
        qint32 cid, const QVariantMap &body, qint32 extend1, const QString &logPrefix);
    static std::shared_ptr<LQSocketMessageModel> create(
        qint32 cid, qint64 uid, const QVariantMap &body, qint32 extend1);
    // Milliseconds modulo 1,000,000,000.
    static qint32 getSerialId();
    static qint32 getJsonDataLengthWithJson(const QString &json);
    // Compact one-line JSON; null for an empty body.
    static QString bodyText(const QVariantMap &body);
    // 32 lower-case hex digits: MD5 of uid, device id, time stamp and a random number.
    static QString getMessageId();
};
