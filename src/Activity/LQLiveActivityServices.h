#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// What the live activity needs of the room it sits in and of the service.
// The live room fills the room half when it makes the activity corner; the
// requests default to the service's and a test may replace any of them.
struct LQLiveActivityServices {
    using ReplySuccess = std::function<void(const QVariantMap &reply)>;
    using DictFailure = std::function<void(const QVariantMap &reply, int code)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    // The current room's id, and whether the user is inside a live room.
    std::function<QString()> currentRoomId;
    std::function<bool()> isLiving;

    // "sync/active.html", "gift/redbag.html", "gift/redbagdetail.html".
    std::function<void(const QString &roomId, ReplySuccess, DictFailure)> requestActivity;
    std::function<void(const QString &bagId, const QString &roomId, ReplySuccess, Failure)>
        openRedPacket;
    std::function<void(const QString &bagId, const QString &roomId, ReplySuccess, Failure)>
        requestRedPacketDetail;

    static LQLiveActivityServices &shared();
    // Back to no room and the service's requests.
    static void reset();

    QString roomId() const { return currentRoomId ? currentRoomId() : QString(); }
    // "sync/active.html" for the current room; its answers reach only an
    // owner that still lives (a room left before the reply drops it), and
    // hold it while they run.
    void requestRoomActivity(
        const std::weak_ptr<const void> &owner, ReplySuccess success, DictFailure failure) const;
    bool living() const { return isLiving && isLiving(); }
};

// Counters of replies and pushes: read as 64-bit numbers, a text that is not
// a number counts as 0 (a fraction is cut to its whole part).
qint64 activityInteger(const QString &text);
// The same for a rate's numerator and denominator.
double activityNumber(const QString &text);
// Whether a reply's processcode shows the progress ring (1 or -1).
bool activityShowsRing(const QString &processcode);
