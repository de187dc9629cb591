#pragma once

// One user on the stand-in's room socket, speaking the client's own frames.
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "TestSupport.h"

#include <functional>
#include <memory>

namespace standintest
{

class StandinRoomClient : public LQSocketDelegate
{
public:
    StandinRoomClient(quint16 port, qint64 uid)
        : m_uid(uid)
    {
        m_manager->setDelegate(this);
        m_manager->socketConnectWithHost("127.0.0.1", port, nullptr);
        lqtest::waitUntil([this] { return m_manager->isConnected(); });
    }
    void send(qint32 cid, const QVariantMap &body)
    {
        m_manager->sendSocketData(LQSocketMessageParse::encoderDataWithModel(
                                      *LQSocketFrameBuilder::create(cid, m_uid, body, 0)),
            LQSocketManager::kTag);
    }
    // Enters the room with the seeded token; true once the enter is answered with 1.
    bool enter(const QString &roomId)
    {
        send(10000,
            { { "roomId", roomId }, { "token", QStringLiteral("standin-token-%1").arg(m_uid) } });
        const LQSocketMessagePtr answer = waitFor(10000);
        return answer && answer->getJsonDict().value("code").toInt() == 1;
    }
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        m_queue.addAcceptMessageWithData(data);
        while (m_queue.isHaveAcceptMessage())
            frames << m_queue.readAcceptMessage();
    }
    // The first frame of that command (and body) received so far or soon.
    LQSocketMessagePtr waitFor(
        qint32 cid, const std::function<bool(const QVariantMap &)> &matches = {})
    {
        LQSocketMessagePtr found;
        lqtest::waitUntil([&] {
            for (const auto &f : frames)
                if (f->cid == cid && (!matches || matches(f->getJsonDict())))
                    found = f;
            return found != nullptr;
        });
        return found;
    }
    QList<LQSocketMessagePtr> frames;

private:
    qint64 m_uid;
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
};

} // namespace standintest
