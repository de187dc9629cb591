#pragma once

#include "StandinContext.h"
#include "StandinSocketServerBase.h"

#include "RunLoop.h"
#include "StandinUsers.h"

#include <QHash>

#include <optional>

// The room socket: enter 10000 (token checked) answered with the room record,
// exit 10001, re-enter 8888 into the room the user was in, chat 10002 and
// likes 11003 broadcast to the room, the online users 10021, arrivals 10024
// and gifts 10036. A few simulated audience members liven the rooms up for
// the demo when switched on. Every frame carries its room in extend1.
class StandinRoomSocketServer : public StandinSocketServerBase {
public:
    explicit StandinRoomSocketServer(StandinContext &context) : m_context(context) {}
    QString name() const override { return QStringLiteral("room"); }

    void sendGift(const QString &roomId, qint64 fromUid, const QString &giftId, int count);
    // Off unless asked for: an audience member acts every intervalMs.
    void setAudienceEnabled(bool enabled, qint64 intervalMs = 4000);
    QStringList membersOf(const QString &roomId) const;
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
    void setChatAnswer(std::optional<QVariantMap> answer);

protected:
    void handleFrame(StandinFrameConnection &client, const LQSocketMessagePtr &frame) override;
    void connectionClosed(StandinFrameConnection &client) override;

private:
    void enter(StandinFrameConnection &client, const QString &roomId, qint32 answerCid);
    void leave(StandinFrameConnection &client);
    void broadcast(const QString &roomId, qint32 cid, const QVariantMap &body, qint64 senderUid);
    QVariantMap roomRecord(const QString &roomId) const;
    QString nicknameOf(qint64 uid) const;
    void audienceTick();
    void relayChatLine(StandinFrameConnection &client, const QVariantMap &body);
    QVariantMap profileOf(qint64 uid) const;
    QVariantMap chatLineBody(qint64 uid, const QString &text, bool bullet);
    QVariantMap arrivalBody(qint64 uid) const;

    StandinContext &m_context;
    QHash<QString, int> m_likes;
    QHash<qint64, QString> m_lastRoom;
    platform::TimerHandle m_audience;
    int m_audienceStep = 0;
    qint64 m_streamUpDelayMs = 0;
    QList<LiveFrame> m_liveFrames;
    StandinUsers *m_users = nullptr;
    std::optional<QVariantMap> m_chatAnswer;
    qint64 m_lineId = 0;
};
