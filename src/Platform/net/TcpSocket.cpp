/*
 * Chooses the class behind a new connection: what the process-wide factory makes if one is set,
 * otherwise a TcpSocketQt.
 */
#include "TcpSocket.h"

#include "TcpSocketQt.h"

namespace platform
{

namespace
{
TcpSocket::Factory &factory()
{
    static TcpSocket::Factory installed;
    return installed;
}
} // namespace

std::unique_ptr<TcpSocket> TcpSocket::create()
{
    if (factory())
        return factory()();
    return std::make_unique<TcpSocketQt>();
}

void TcpSocket::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}

} // namespace platform
