#pragma once

#include "StandinContext.h"
#include "StandinLiveRooms.h"
#include "StandinSocketServerBase.h"

#include "RunLoop.h"
#include "StandinUsers.h"

#include <QHash>
#include <QSet>

#include <optional>

// The room socket: enter 10000 (token checked) answered by the room's state
// (1 with the room record at the top level, -20036 ended, -20019 full,
// -20012 kicked), exit 10001, re-enter 8888 into the room the user was in
// (also as the first frame of a new connection after a cut; refused with
// -20000 when the user is in no room, kWrongToken with a wrong token; the room
// each user is in is kept in the state, so it outlives a restart),
// chat 10002 and likes 11003 ("num") broadcast to the room, the online users
// 10021 ("users", a page after the count the asker holds), arrivals 10024
// ("user", "num"), departures 10001 (the user, "num"), a broadcaster's pause
// 11004 relayed to the room, the live's summary 11001 when the anchor leaves,
// gifts 10036 ("fromuser", "touser", "gid", "num"), vehicle arrivals 10044,
// and the moderation commands: the anchor's 10040/10042 (10041/10043 to the
// target) and the anchor's or a controller's gag 10016 (refused with -20057
// for a controller) and 10029. A few simulated audience members liven the
// rooms up for the demo when switched on. Every frame carries its room in
// extend1.
class StandinRoomSocketServer : public StandinSocketServerBase
{
public:
    StandinRoomSocketServer(StandinContext &context, StandinLiveRooms &rooms)
        : m_context(context)
        , m_rooms(rooms)
    {
        reload();
    }
    QString name() const override { return QStringLiteral("room"); }

    // One unit of a gift to the room's anchor, as the room sees it: 10036 with
    // "fromuser" and "touser" ({uid, face, nickname, level, isnew}), "gid", a
    // unique "msgId" and "num", the sender's consecutive units of that gift
    // (back to 1 after kComboGapMs without one).
    void sendGift(const QString &roomId, qint64 fromUid, const QString &giftId);
    static constexpr qint64 kComboGapMs = 3500;
    void sendLikes(const QString &roomId, qint64 fromUid, int num);
    void sendVehicleArrival(const QString &roomId, qint64 uid, const QString &resource);
    // A user who enters with a current vehicle (its picture key; empty: none)
    // is announced to the room with 10044 right after the arrival.
    void setVehicleLookup(std::function<QString(qint64 uid)> lookup)
    {
        m_vehicleLookup = std::move(lookup);
    }
    bool isController(const QString &roomId, const QString &uid) const;
    bool isGagged(const QString &roomId, const QString &uid) const;
    // What the anchor's or a controller's gag and its lifting do.
    void setGagged(const QString &roomId, const QString &uid, bool gagged);
    // Off unless asked for: an audience member acts every intervalMs.
    void setAudienceEnabled(bool enabled, qint64 intervalMs = 4000);
    QStringList membersOf(const QString &roomId) const;
    // Reads the users' rooms back from the state, as a restart does.
    void reload();
    // 11000 (the stream is up) is answered once nginx reported the publish
    // of the room's stream at least that long ago; the anchor repeats it.
    void setStreamUpDelayMs(qint64 ms) { m_streamUpDelayMs = ms; }
    // The anchor's frames received (11004 live state, 11000 stream up), oldest first.
    struct LiveFrame {
        qint32 cid = 0;
        qint64 uid = 0;
        QString roomId;
        QVariantMap body;
    };
    const QList<LiveFrame> &liveFrames() const { return m_liveFrames; }
    // Chat: a line goes to the whole room as 10023 (sender included); the
    // sender alone gets the 10002 answer, a bullet costing one diamond of the
    // balance users keep (-100 at none). A test answer replaces every answer
    // (and the line is not relayed) until it is cleared.
    void setUsers(StandinUsers *users) { m_users = users; }
    // Told after each frame was handled (what it changed is kept then).
    void setFrameHandled(std::function<void()> handled) { m_frameHandled = std::move(handled); }
    void setChatAnswer(std::optional<QVariantMap> answer);
    // A line is refused to its sender alone, as a "9999" frame and as the
    // 10002 answer with the same code: -1 without a text, -20011 gagged,
    // -20028 over 2048 characters, -20000 not in a room (the frame then
    // names the room the sender named).
    static constexpr qint32 kChatFailure = 9999;
    static constexpr int kLineUnreadable = -1;
    static constexpr int kNotInRoom = -20000;
    static constexpr int kSenderGagged = -20011;
    static constexpr int kLineTooLong = -20028;
    static constexpr int kChatLineMaxLength = 2048;
    // An enter or re-enter whose token is not the user's session: the code
    // the service's requests answer a wrong session with, never one of the
    // room's own refusals (full, kicked, ended).
    static constexpr int kWrongToken = -15;
    // The body of such a refusal (also for the frame hook, which may send one to a whole room).
    static QVariantMap chatRefusal(int code);
    // Any frame to everyone in a room, with that room's or another extend1
    // (tests and the demo's hook).
    void sendToRoom(const QString &roomId, qint32 cid, const QVariantMap &body, qint32 extend1);
    // Told of every user who entered a room (after the enter's answer).
    std::function<void(qint64 uid, const QString &roomId)> enteredHook;
    // The room text chat's answers (history pages 10020, packet details 10015)
    // for the room the asker is in; none: no answer.
    std::function<QVariantMap(qint32 cid, const QString &roomId, const QVariantMap &body)>
        roomChatAnswer;
    // 10023: a gift changed the room's bonds or guardian (and an activity's progress).
    void changeBonds(const QString &roomId, const QString &bonds, const QString &guard,
        const QVariantMap &act = {});

protected:
    void handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame) override;
    void connectionClosed(StandinFrameConnection &client) override;
    void reloadState() override { reload(); }

private:
    void enter(StandinFrameConnection &client, const QString &roomId, qint32 answerCid);
    void reenter(StandinFrameConnection &client, qint64 uid, const QString &token);
    void leave(StandinFrameConnection &client);
    void broadcast(const QString &roomId, qint32 cid, const QVariantMap &body, qint64 senderUid);
    QVariantMap userOf(qint64 uid) const;
    int onlineCount(const QString &roomId) const;
    void endLive(const QString &roomId, qint64 anchorUid);
    QString nicknameOf(qint64 uid) const;
    void audienceTick();
    void relayChatLine(StandinFrameConnection &client, const QVariantMap &body);
    void refuseChatLine(StandinFrameConnection &client, int code, qint32 extend1);
    QVariantMap profileOf(qint64 uid) const;
    QVariantMap chatLineBody(qint64 uid, const QString &text, bool bullet);
    QVariantMap arrivalBody(qint64 uid, const QVariant &num) const;
    void moderate(StandinFrameConnection &client, qint32 cid, const QString &toUid);
    void setLastRoom(qint64 uid, const QString &roomId);

    StandinContext &m_context;
    StandinLiveRooms &m_rooms;
    QHash<QString, QSet<QString>> m_controllers; // by room
    QHash<QString, QSet<QString>> m_gagged; // by room
    struct GiftCombo {
        int num = 0;
        qint64 lastMs = 0;
    };
    QHash<QString, GiftCombo> m_giftCombos; // "room/uid/gid"
    int m_giftSerial = 0;
    QHash<qint64, QString> m_lastRoom;
    platform::TimerHandle m_audience;
    int m_audienceStep = 0;
    qint64 m_streamUpDelayMs = 0;
    QList<LiveFrame> m_liveFrames;
    StandinUsers *m_users = nullptr;
    std::optional<QVariantMap> m_chatAnswer;
    std::function<QString(qint64 uid)> m_vehicleLookup;
    qint64 m_lineId = 0;
    std::function<void()> m_frameHandled;
};
