#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace media
{

// The sound output's current route: the kind of each port it plays through.
// Read from the sound server's default sink (pactl); no sound server or
// device means no ports.
class AudioRoute
{
public:
    enum class Port { Speaker, Headphones, Headset, LineOut, Hdmi, Other };

    static QList<Port> currentOutputs();
    // The kind of a sound-server port name ("analog-output-headphones").
    static Port portNamed(const QString &name);
    // The active port of the default sink in `pactl list sinks` text.
    static QString activePortOf(const QString &sinksText, const QString &defaultSink);

    // Tests give the route; an empty provider restores the real one.
    using Provider = std::function<QList<Port>()>;
    static void setProvider(Provider provider);
};

} // namespace media
