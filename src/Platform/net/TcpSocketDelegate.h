#pragma once

#include <QByteArray>
#include <QString>

namespace platform
{

class TcpSocket;

// Callbacks of a TcpSocket, all on the main thread. Every operation has an
// empty default so a delegate implements only what it needs.
class TcpSocketDelegate
{
public:
    virtual ~TcpSocketDelegate() = default;

    virtual void socketDidConnect(TcpSocket &socket, const QString &host, quint16 port) { }
    virtual void socketDidRead(TcpSocket &socket, const QByteArray &data, long tag) { }
    virtual void socketDidWrite(TcpSocket &socket, long tag) { }
    // Once per connection: a failed connect, a time-out, the peer closing or
    // our own disconnect(). error is empty for a disconnect we asked for.
    virtual void socketDidDisconnect(TcpSocket &socket, const QString &error) { }
};

} // namespace platform
