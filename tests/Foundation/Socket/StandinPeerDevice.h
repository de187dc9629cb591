#pragma once

// Another seeded user's device on the stand-in's message socket: its own
// connection, raw frames, verified as itself; what it receives is kept.
#include "LQSocketDelegate.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "TestSupport.h"

class StandinPeerDevice : public LQSocketDelegate
{
public:
    StandinPeerDevice(quint16 port, qint64 uid)
        : m_uid(uid)
    {
        m_manager->setDelegate(this);
        m_manager->socketConnectWithHost("127.0.0.1", port, nullptr);
        lqtest::waitUntil([this] { return m_manager->isConnected(); });
        send(1000,
            { { "token", QString("standin-token-%1").arg(uid) }, { "pid", "2" },
                { "driverid", "other" } });
    }
    void send(qint32 cid, const QVariantMap &body)
    {
        m_manager->sendSocketData(LQSocketMessageParse::encoderDataWithModel(
                                      *LQSocketFrameBuilder::create(cid, m_uid, body, 0)),
            LQSocketManager::kTag);
    }
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        m_queue.addAcceptMessageWithData(data);
        // One block of bytes may complete several frames or none, so the queue is drained until it
        // has no more; a null result is not kept.
        while (m_queue.isHaveAcceptMessage())
            if (auto frame = m_queue.readAcceptMessage())
                frames << frame;
    }
    QList<LQSocketMessagePtr> framesOf(qint32 cid) const
    {
        QList<LQSocketMessagePtr> found;
        for (const auto &frame : frames)
            if (frame->cid == cid)
                found << frame;
        return found;
    }
    QList<LQSocketMessagePtr> frames;

private:
    qint64 m_uid;
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
};
