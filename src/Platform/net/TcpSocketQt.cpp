/*
 * Runs one TCP connection over a QTcpSocket and reports to the delegate. Arriving bytes collect in
 * m_buffer, from which serviceReads() fills the queued reads in order; written bytes are counted
 * off against the queued writes. The state moves from Idle through Connecting to Connected and
 * ends in Closed, so an object serves a single connection. Errors, time-outs and the peer's
 * closing meet in close(), which reports at once, while disconnect() reports through the run loop.
 */
#include "TcpSocketQt.h"

#include <QTcpSocket>

namespace platform
{

TcpSocketQt::TcpSocketQt() = default;

TcpSocketQt::~TcpSocketQt()
{
    releaseSocket();
}

void TcpSocketQt::releaseSocket()
{
    if (!m_socket)
        return;
    // Signals are cut first, because abort() could otherwise emit disconnected and lead back into
    // close().
    QObject::disconnect(m_socket, nullptr, nullptr, nullptr);
    m_socket->abort();
    // We may be inside one of its signals.
    m_socket->deleteLater();
    m_socket = nullptr;
}

bool TcpSocketQt::connectToHost(const QString &host, quint16 port, qint64 timeoutMs, QString *error)
{
    if (m_state != State::Idle || host.isEmpty() || port == 0) {
        if (error)
            *error = m_state != State::Idle ? QStringLiteral("socket already used")
                                            : QStringLiteral("invalid host or port");
        return false;
    }
    m_host = host;
    m_port = port;
    m_state = State::Connecting;
    m_socket = new QTcpSocket;
    QObject::connect(m_socket, &QTcpSocket::connected, [this] { onConnected(); });
    QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { onReadyRead(); });
    QObject::connect(
        m_socket, &QTcpSocket::bytesWritten, [this](qint64 count) { onBytesWritten(count); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred,
        [this](QAbstractSocket::SocketError) { close(m_socket->errorString()); });
    QObject::connect(
        m_socket, &QTcpSocket::disconnected, [this] { close(QStringLiteral("closed by peer")); });
    m_connectTimeout = timeoutAfter(timeoutMs, QStringLiteral("connect"));
    m_socket->connectToHost(host, port);
    return true;
}

// A negative time-out sets no timer. One that expires closes the whole connection, not just the
// read or write it belongs to.
TimerHandle TcpSocketQt::timeoutAfter(qint64 timeoutMs, const QString &what)
{
    if (timeoutMs < 0)
        return {};
    return RunLoop::main().after(
        timeoutMs, [this, what] { close(QStringLiteral("%1 timed out").arg(what)); });
}

void TcpSocketQt::onConnected()
{
    m_connectTimeout.cancel();
    m_state = State::Connected;
    if (auto *d = delegate())
        d->socketDidConnect(*this, m_host, m_port);
}

void TcpSocketQt::onReadyRead()
{
    m_buffer.append(m_socket->readAll());
    serviceReads();
}

// Reads may be queued before the connection is up. If enough bytes are buffered already,
// socketDidRead runs before this returns.
void TcpSocketQt::readData(qint64 length, qint64 timeoutMs, long tag)
{
    if (m_state == State::Closed)
        return;
    m_reads.push_back({ std::max<qint64>(0, length), tag, timeoutAfter(timeoutMs, "read") });
    if (!m_servicingReads)
        serviceReads();
}

void TcpSocketQt::serviceReads()
{
    // Reads queued by a delegate from inside its callback are served by this loop.
    const auto alive = m_guard.token();
    m_servicingReads = true;
    // With 10 bytes buffered, a read of 4 takes 4 and a following read of length 0 takes the other
    // 6. A read wanting more than is there waits, and holds back those behind it.
    while (!m_reads.empty() && !m_buffer.isEmpty()) {
        const qint64 wanted = m_reads.front().length;
        if (wanted > m_buffer.size())
            break;
        const qint64 take = wanted == 0 ? m_buffer.size() : wanted;
        const QByteArray data = m_buffer.left(take);
        m_buffer.remove(0, take);
        const long tag = m_reads.front().tag;
        // Removed before the callback, since the delegate may queue more reads or disconnect,
        // which clears the queue.
        m_reads.pop_front();
        if (auto *d = delegate())
            d->socketDidRead(*this, data, tag);
        // The delegate may have destroyed this object, so no member may be touched before this
        // check.
        if (!alive)
            return;
    }
    m_servicingReads = false;
}

void TcpSocketQt::writeData(const QByteArray &data, qint64 timeoutMs, long tag)
{
    // Unlike a read, a write before the connection is up is dropped without a report, and so is an
    // empty one.
    if (m_state != State::Connected || data.isEmpty())
        return;
    m_writes.push_back({ data.size(), tag, timeoutAfter(timeoutMs, "write") });
    m_socket->write(data);
}

// Qt reports byte counts, not writes: with writes of 5 and 3 bytes queued, a count of 6 completes
// the first and leaves 2 of the second.
void TcpSocketQt::onBytesWritten(qint64 count)
{
    const auto alive = m_guard.token();
    while (count > 0 && !m_writes.empty()) {
        PendingWrite &head = m_writes.front();
        const qint64 used = std::min(count, head.remaining);
        head.remaining -= used;
        count -= used;
        if (head.remaining > 0)
            break;
        const long tag = head.tag;
        m_writes.pop_front();
        if (auto *d = delegate())
            d->socketDidWrite(*this, tag);
        if (!alive)
            return;
    }
}

void TcpSocketQt::disconnect()
{
    if (m_state == State::Closed || m_state == State::Idle)
        return;
    releaseSocket();
    m_state = State::Closed;
    m_reads.clear();
    m_writes.clear();
    m_connectTimeout.cancel();
    // Posted, so the delegate is not called from inside its own disconnect() call.
    m_closeReport = RunLoop::main().post([this] {
        if (auto *d = delegate())
            d->socketDidDisconnect(*this, QString());
    });
}

void TcpSocketQt::close(const QString &error)
{
    // An error is often followed by a disconnected signal or a time-out; the state check lets only
    // the first end be reported.
    if (m_state == State::Closed)
        return;
    releaseSocket();
    m_state = State::Closed;
    m_reads.clear();
    m_writes.clear();
    m_connectTimeout.cancel();
    // Must stay last, as the delegate may destroy this object in the callback.
    if (auto *d = delegate())
        d->socketDidDisconnect(*this, error);
}

bool TcpSocketQt::isConnected() const
{
    return m_state == State::Connected;
}

} // namespace platform
