#pragma once

#include <QString>
#include <QVariantMap>

// What a remote notification asks the client to do, read defensively from
// its "json" entry: the messages tab (type 0) or a live room (type 2033).
// Anything unknown, missing or malformed is ignored with a log line.
struct LQPushPayload {
    enum class Kind { Ignored, OpenMessages, OpenLiveRoom };
    static constexpr int kTypeMessages = 0;
    static constexpr int kTypeLiveRoom = 2033;

    Kind kind = Kind::Ignored;
    QString roomId;
    QString imageKey;
    // Empty when the push named none or named a malformed one: the room is
    // then entered by its id and the room-enter reply gives the address.
    QString streamUrl;

    static LQPushPayload parse(const QVariantMap &payload);
    // An address a player may open: rtmp(s) or http(s) with a host.
    static bool isPlayableStreamUrl(const QString &text);
};
