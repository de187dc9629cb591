#pragma once

// One connection of a seeded user to one of the stand-in's sockets, beside
// the client's own: the client's frames, sent raw; what it receives is kept.
#include "LQSocketDelegate.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "TestSupport.h"

#include <functional>
#include <memory>

namespace lqtest
{

class StandinSocketPeer : public LQSocketDelegate
{
public:
    StandinSocketPeer(quint16 port, qint64 uid)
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
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        m_queue.addAcceptMessageWithData(data);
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
    // The last frame of that command (and body) received so far, or the
    // first to come.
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

protected:
    qint64 uid() const { return m_uid; }

private:
    qint64 m_uid;
    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
};

} // namespace lqtest
