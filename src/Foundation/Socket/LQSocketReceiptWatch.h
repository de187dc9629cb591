#pragma once

#include "LQSocketMessageModel.h"
#include "RunLoop.h"

#include <functional>
#include <map>

// Each chat message the user sends (2001-2004) waits for the service's
// receipt. One that gets none in time is given up: a frame still waiting for
// the connection is withdrawn, so it cannot arrive after it was shown failed,
// and the fail handler marks it. Main thread only.
class LQSocketReceiptWatch
{
public:
    static constexpr qint64 kReceiptTimeOutMs = 10'000;
    using FailHandler = std::function<void(const QString &peer, const QString &msgid)>;

    explicit LQSocketReceiptWatch(FailHandler fail)
        : m_fail(std::move(fail))
    {
    }

    // A frame the user sends; only a chat message with a msgid and a peer
    // waits (the answer says whether it does).
    bool sent(const LQSocketMessagePtr &frame);
    // A message an earlier run sent and left waiting: it waits its time again.
    void waitFor(const QString &peer, const QString &msgid);
    // A frame from the socket; a receipt from the service ends its message's wait.
    void received(const LQSocketMessagePtr &frame);
    // Gives every waiting message up now (sign-out: no receipt can come).
    void failAll();

    void setTimeOut(qint64 ms) { m_timeOutMs = ms; }
    int waitingCount() const { return int(m_waiting.size()); }

    static bool isChatMessage(qint32 cid) { return cid >= 2001 && cid <= 2004; }

private:
    struct Waiting {
        QString peer;
        LQSocketMessagePtr frame; // null for one an earlier run sent
        platform::TimerHandle timer;
    };
    void wait(const QString &peer, const QString &msgid, const LQSocketMessagePtr &frame);
    void giveUp(const QString &msgid);

    FailHandler m_fail;
    std::map<QString, Waiting> m_waiting; // by msgid
    qint64 m_timeOutMs = kReceiptTimeOutMs;
};
