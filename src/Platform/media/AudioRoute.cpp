/*
 * Asks pactl for the default sink's name, then finds that sink's active port in a second listing
 * and sorts the port name into a kind by substring. An installed provider replaces all of this. An
 * empty result at either step gives an empty list.
 */
#include "AudioRoute.h"

#include <QProcess>
#include <QStandardPaths>

namespace media
{

namespace
{

constexpr int kPactlTimeoutMs = 1000;

AudioRoute::Provider &provider()
{
    static AudioRoute::Provider shared;
    return shared;
}

QString pactl(const QStringList &args)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, args);
    // The wait also returns false when the program did not start. Killing and waiting again keeps
    // the QProcess from being destroyed while its program runs; each wait lasts at most a second.
    if (!p.waitForFinished(kPactlTimeoutMs) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(kPactlTimeoutMs);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

AudioRoute::Port AudioRoute::portNamed(const QString &name)
{
    const QString n = name.toLower();
    // The first match wins, so a name holding both "headset" and "headphone" is a Headset.
    if (n.contains(QLatin1String("headset")))
        return Port::Headset;
    if (n.contains(QLatin1String("headphone")))
        return Port::Headphones;
    if (n.contains(QLatin1String("hdmi")))
        return Port::Hdmi;
    if (n.contains(QLatin1String("lineout")) || n.contains(QLatin1String("line-out")))
        return Port::LineOut;
    if (n.contains(QLatin1String("speaker")))
        return Port::Speaker;
    return Port::Other;
}

QString AudioRoute::activePortOf(const QString &sinksText, const QString &defaultSink)
{
    // Follows which sink the lines belong to: each "Name:" line sets or clears it, so with default
    // sink "b" the active port listed under "Name: a" is passed over.
    bool inDefault = false;
    for (const QString &raw : sinksText.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Name:")))
            inDefault = line.mid(5).trimmed() == defaultSink;
        else if (inDefault && line.startsWith(QLatin1String("Active Port:")))
            return line.mid(12).trimmed();
    }
    return {};
}

QList<AudioRoute::Port> AudioRoute::currentOutputs()
{
    if (provider())
        return provider()();
    const QString sink = pactl({ QStringLiteral("get-default-sink") }).trimmed();
    if (sink.isEmpty())
        return {};
    const QString port
        = activePortOf(pactl({ QStringLiteral("list"), QStringLiteral("sinks") }), sink);
    return port.isEmpty() ? QList<Port> {} : QList<Port> { portNamed(port) };
}

void AudioRoute::setProvider(Provider p)
{
    provider() = std::move(p);
}

} // namespace media
