#pragma once

#include "LQSocketManager.h"
#include "LQSocketMessageQueue.h"

#include "RunLoop.h"

#include <functional>

// What both socket centres share: the connection, the send list drained while
// connected, the receive buffer cut into frames (bounded: a frame with an
// impossible length resets the connection) and the 10.0 s heartbeat.
class LQSocketChannel : public LQSocketDelegate
{
public:
    using FrameHandler = std::function<void(const LQSocketMessagePtr &)>;
    static constexpr qint64 kHeartbeatIntervalMs = 10'000;

    enum class Kind { Message, Room };

    // logPrefix keeps each centre's own log form ("--->" or none); the room
    // socket's frames are marked as such.
    LQSocketChannel(QString logPrefix, FrameHandler onFrame, Kind kind = Kind::Message);

    LQSocketManager &manager() { return *m_manager; }
    LQSocketMessageQueue &queue() { return m_queue; }
    bool isConnected() const { return m_manager->isConnected(); }

    // Queues the record and writes the list when connected (and opened, for a
    // channel that holds its list until then).
    bool send(const LQSocketMessagePtr &model);
    void sendMessageFromMessageQueue();
    // Writes the record alone, ahead of the waiting list (a verify frame).
    bool sendAhead(const LQSocketMessagePtr &model);

    // Each connection's list waits for openForSending(): a service counts
    // nothing that reaches it before its verify reply.
    void holdUntilOpened() { m_holds = true; }
    // Writes the waiting list in order, and later frames as they come.
    void openForSending();

    // A new connection starts with an empty receive buffer: bytes of a frame
    // cut short by the last connection would misalign every later frame.
    void connectionStarted()
    {
        m_open = false;
        m_queue.clearAcceptMessages();
    }

    // Sends at once, then every 10.0 s.
    void startHeartbeat(std::function<void()> beat);
    void stopHeartbeat() { m_heartbeat.cancel(); }
    bool isBeating() const { return m_heartbeat.active(); }

    // Everything of the signed-in user goes: connection, scheduled
    // reconnection, waiting frames and buffered bytes.
    void clearForSignOut();

    void socketAcceptMessageWithData(const QByteArray &data, long tag) override;

private:
    void log(const QString &text) const;

    QString m_logPrefix;
    FrameHandler m_onFrame;
    Kind m_kind;
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
    platform::TimerHandle m_heartbeat;
    bool m_holds = false;
    bool m_open = false;
};
