#pragma once

#include "LQSocketChannel.h"
#include "LQSocketMessageModel.h"

#include <functional>
#include <memory>

// The room socket: one connection reused for every room, no verification, a
// 10.0 s heartbeat, a reconnection loop that never gives up, and the room
// re-entered (8888) after any reconnection while a room is current. Every
// frame of the current room (or of none) is posted by its decimal number,
// marked as a room frame: observers of the message socket's pushes take
// none of them (LQSocketMessageCenter::pushesOnly).
class LQSocketBarCenter
{
public:
    using ConnectBlock = std::function<void(bool connected)>;
    using StatusBlock = std::function<void(int status)>;

    static LQSocketBarCenter &getInstance();
    static void resetInstance();

    static void socketConnectWithHost(const QString &host, int port, ConnectBlock block);
    static void sendSocketMessageWithModel(const LQSocketMessagePtr &model);
    static bool isConnected();
    static void monitorSocketStatus(StatusBlock block);
    static void reconnect();
    static void cutOffSocket();
    // Sign-out: the connection, a scheduled reconnection, the waiting frames
    // and the current room all go, so the next user never inherits them.
    static void signOut();

    // The room entered last (0: none). Frames naming another room are dropped.
    qint32 roomId() const { return m_roomId; }
    void setRoomId(qint32 roomId) { m_roomId = roomId; }
    QString ip() const { return m_ip; }
    int port() const { return m_port; }

private:
    LQSocketBarCenter();
    void connect(const QString &host, int port, ConnectBlock block);
    void cutOff();
    void onStatus(int status);
    void reenterRoom();
    void post(const LQSocketMessagePtr &model);

    LQSocketChannel m_channel;
    StatusBlock m_statusBlock;
    QString m_ip;
    int m_port = 0;
    qint32 m_roomId = 0;
    bool m_reenterOnConnect = false;
};
