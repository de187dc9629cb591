#pragma once

#include "LQNotificationCenter.h"
#include "LQSocketChannel.h"
#include "LQSocketMessageModel.h"

#include <QVariantMap>

#include <functional>
#include <memory>

// The signed-in user's message socket: connects, sends the verify frame
// alone, and only once the reply accepts the session writes the frames that
// waited, in order, and beats every 10.0 s; hands every frame to the push
// filing (which sends the receipts after storing) and posts it as the
// notification named by its decimal command number.
// "SocketStatusChange" {status, code}: 2 verified, 4 refused, 0 lost, 1 cut off.
class LQSocketMessageCenter
{
public:
    using ConnectBlock = std::function<void(bool success)>;
    using StatusBlock = std::function<void(int status)>;
    using FrameHandler = std::function<void(const LQSocketMessagePtr &)>;

    static LQSocketMessageCenter &getInstance();
    // Tests start from a fresh centre.
    static void resetInstance();

    // The callback gets true once the server accepted the verification.
    static void socketConnectWithHost(const QString &host, int port, ConnectBlock block);
    // The callback gets true when the TCP connection stands (before verifying).
    static void socketReconnectWithBlock(ConnectBlock block);
    static void sendSocketMessageWithModel(const LQSocketMessagePtr &model);
    // Takes a frame back that still waits for the connection; false once written.
    static bool withdrawWaitingMessage(const LQSocketMessagePtr &model);
    // The same for the user's chat message with that msgid.
    static bool withdrawWaitingMessage(const QString &msgid);
    static bool isConnected();
    // Connected, or an attempt is under way: nothing to dial again.
    static bool isConnectedOrConnecting();
    static void monitorSocketStatus(StatusBlock block);
    // Stops the heartbeat and cuts the connection without status or reconnection.
    static void cutOffSocket();
    // Sign-out: also drops a scheduled reconnection, the waiting frames and the
    // buffered bytes, so nothing of this user reaches the next one.
    static void signOut();

    // The push filing gets every frame sent or received. Given as a
    // FilingHandler it also owns the receipts of the received frames and sends
    // each once the frame is stored; otherwise they leave at once.
    using FilingHandler = std::function<void(const LQSocketMessagePtr &, bool received)>;
    static void setPushFiling(FilingHandler filing);
    static void setPushFiling(FrameHandler filing);
    // Played for the new-message kinds, at most once per 0.2 s.
    static void setNewMessageSound(std::function<void()> play);

    // An observer of a push's number that takes this socket's frames only:
    // the room socket posts its frames under numbers too, and no room may
    // sign the user out, delete a chat or answer the verification.
    static LQNotificationCenter::Handler pushesOnly(LQNotificationCenter::Handler handler);

    bool isVerified() const { return m_channel.isBeating(); }

private:
    LQSocketMessageCenter();
    void connect(const QString &host, int port, ConnectBlock block);
    void cutOff();
    void onStatus(int status);
    void onVerifyReply(const QVariantMap &reply);
    void finishConnect(bool success);
    void postStatus(int status, int code);
    void dispatch(const LQSocketMessagePtr &model);
    void playSoundIfDue(qint32 cid);

    LQSocketChannel m_channel;
    ConnectBlock m_connectBlock;
    StatusBlock m_statusBlock;
    FilingHandler m_filing;
    bool m_filingAcknowledges = false;
    std::function<void()> m_playSound;
    qint64 m_lastSoundCheckMs = -1;
};
