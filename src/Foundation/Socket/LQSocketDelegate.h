#pragma once

#include <QByteArray>

// Receives every block of bytes a socket connection reads, in order.
class LQSocketDelegate
{
public:
    virtual ~LQSocketDelegate() = default;
    virtual void socketAcceptMessageWithData(const QByteArray &data, long tag) = 0;
};
