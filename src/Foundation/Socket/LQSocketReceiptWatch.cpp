/*
 * Tracks sent chat messages by msgid, each with its own timer, until a receipt or a timeout
 * removes the entry. sent and waitFor both enter through wait; the timer and failAll both leave
 * through giveUp, which withdraws the frame and calls the fail handler, whereas received only
 * erases.
 */
#include "LQSocketReceiptWatch.h"

#include "LQSocketMessageCenter.h"
#include "LQSocketSession.h"

namespace
{

// The service's own frames carry no sender.
constexpr qint64 kServiceUid = 0;

} // namespace

// A session uid that is empty or not a number converts to 0, which can't match because frame uids
// of 0 or less are refused first.
bool LQSocketReceiptWatch::sent(const LQSocketMessagePtr &frame)
{
    // Only the user's own frames wait (the frame builder stamps the session's
    // uid); any other is known without reading its body.
    if (!frame || !isChatMessage(frame->cid) || frame->uid <= 0
        || LQSocketSession::uid().toLongLong() != frame->uid)
        return false;
    // The parsed body is kept for the filing that follows; no dictionary is made.
    const QJsonObject body = frame->jsondata.json();
    const QString msgid = body.value(QStringLiteral("msgid")).toVariant().toString();
    const QString peer = body.value(QStringLiteral("touid")).toVariant().toString();
    if (msgid.isEmpty() || peer.isEmpty())
        return false;
    wait(peer, msgid, frame);
    return true;
}

void LQSocketReceiptWatch::waitFor(const QString &peer, const QString &msgid)
{
    if (!msgid.isEmpty() && !peer.isEmpty())
        wait(peer, msgid, nullptr);
}

void LQSocketReceiptWatch::wait(
    const QString &peer, const QString &msgid, const LQSocketMessagePtr &frame)
{
    // Sending a msgid again reuses its entry: peer, frame and timer are replaced, so one msgid has
    // one wait.
    Waiting &waiting = m_waiting[msgid];
    waiting.peer = peer;
    waiting.frame = frame;
    waiting.timer = platform::RunLoop::main().after(m_timeOutMs, [this, msgid] { giveUp(msgid); });
}

void LQSocketReceiptWatch::received(const LQSocketMessagePtr &frame)
{
    if (!frame || frame->uid != kServiceUid || !isChatMessage(frame->cid) || m_waiting.empty())
        return;
    const QJsonObject body = frame->jsondata.json();
    // A service frame without a status is no receipt and leaves the wait running; any non-empty
    // status ends it, whatever its value.
    if (body.value(QStringLiteral("status")).toVariant().toString().isEmpty())
        return;
    m_waiting.erase(body.value(QStringLiteral("msgid")).toVariant().toString());
}

void LQSocketReceiptWatch::failAll()
{
    // giveUp erases from the map and runs the handler, so the keys are copied first; looping over
    // the map itself would continue from an erased entry.
    QStringList msgids;
    for (const auto &[msgid, waiting] : m_waiting)
        msgids << msgid;
    for (const QString &msgid : std::as_const(msgids))
        giveUp(msgid);
}

void LQSocketReceiptWatch::giveUp(const QString &msgid)
{
    const auto it = m_waiting.find(msgid);
    if (it == m_waiting.end())
        return;
    // Copied out because the erase destroys the entry. It is gone before the handler runs, so a
    // handler that calls waitFor for the same msgid starts a new wait.
    const QString peer = it->second.peer;
    const LQSocketMessagePtr frame = it->second.frame;
    m_waiting.erase(it);
    if (frame)
        LQSocketMessageCenter::withdrawWaitingMessage(frame);
    if (m_fail)
        m_fail(peer, msgid);
}
