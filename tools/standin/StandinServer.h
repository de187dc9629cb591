#pragma once

#include <QString>

// One listening server of the stand-in service (HTTP, message socket, room
// socket, ...). StandinService owns them and starts them on loopback.
class StandinServer
{
public:
    virtual ~StandinServer() = default;
    // The key of its port in the ports file: "http", "message", "room", ...
    virtual QString name() const = 0;
    // port 0 picks a free port.
    virtual bool listen(quint16 port, QString *error) = 0;
    virtual quint16 port() const = 0;
};
