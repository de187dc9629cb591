#pragma once

#include "LQSocketMessageModel.h"
#include "LQSocketMessageQueue.h"

#include <QVariantMap>

#include <functional>

class QTcpSocket;

// One client of a stand-in socket server: cuts the client's frames out of the
// stream (a frame with an impossible length closes the connection) and writes
// frames to it. uid is the user the server has accepted, 0 until then, and
// device the device id it verified from.
class StandinFrameConnection
{
public:
    using FrameHandler = std::function<void(StandinFrameConnection &, const LQSocketMessagePtr &)>;
    using ClosedHandler = std::function<void(StandinFrameConnection &)>;

    StandinFrameConnection(QTcpSocket *socket, FrameHandler onFrame, ClosedHandler onClosed);
    ~StandinFrameConnection();

    // Header uid is the sender (0: the server), extend1 the room or the
    // delivered chat command.
    void send(qint32 cid, const QVariantMap &body, qint64 senderUid = 0, qint32 extend1 = 0);
    void close();

    qint64 uid = 0;
    QString device;
    QString roomId;

private:
    void readAvailable();

    QTcpSocket *m_socket;
    FrameHandler m_onFrame;
    ClosedHandler m_onClosed;
    LQSocketMessageQueue m_queue;
};
