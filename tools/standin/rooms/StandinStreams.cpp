/*
 * Maps rooms to stream names, builds play and publish addresses from them, and keeps what the RTMP
 * server reported. A publish key is made by keyFor from the stream name, an expiry and the secret;
 * checkPublish computes the signature again instead of looking the key up, so issued keys are not
 * stored. Reports enter through record, which feeds both the event list and the table of running
 * streams that publishingSinceMs reads.
 */
#include "StandinStreams.h"

#include "RunLoop.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

StandinStreams::StandinStreams(const QVariantMap &seed)
    : m_feeds(seed.value("feeds").toStringList())
{
    const QVariantMap rooms = seed.value("rooms").toMap();
    for (auto it = rooms.constBegin(); it != rooms.constEnd(); ++it)
        m_roomStreams.insert(it.key(), it.value().toString());
    // The secret is held in memory alone, so a key issued by an earlier run fails checkPublish.
    m_secret.resize(32);
    QRandomGenerator::system()->generate(m_secret.begin(), m_secret.end());
}

void StandinStreams::setRtmpBase(const QString &base)
{
    m_rtmpBase = base;
    // The address builders add their own slash, so a base ending in "/live//" is cut to "/live".
    while (m_rtmpBase.endsWith('/'))
        m_rtmpBase.chop(1);
}

QString StandinStreams::streamName(const QString &roomId) const
{
    // Play and publish addresses both go through this fallback, so viewers and the publisher of a
    // room agree on the stream.
    return m_roomStreams.value(roomId, roomId);
}

QString StandinStreams::playUrl(const QString &roomId) const
{
    return m_rtmpBase + '/' + streamName(roomId);
}

QString StandinStreams::publishUrl(const QString &roomId) const
{
    const QString stream = streamName(roomId);
    return m_rtmpBase + '/' + stream + QStringLiteral("?key=") + keyFor(stream);
}

QStringList StandinStreams::feedPublishUrls() const
{
    QStringList urls;
    for (const QString &feed : m_feeds)
        urls << m_rtmpBase + '/' + feed + QStringLiteral("?key=") + keyFor(feed);
    return urls;
}

void StandinStreams::shareStream(const QString &roomId, const QString &feedingRoomId)
{
    // A copy: inserting may grow the table and free the node the look-up found.
    const QString stream = m_roomStreams.value(feedingRoomId);
    // A feeding room without an entry leaves the table as it was; roomId is not tied to that
    // room's fallback name.
    if (!stream.isEmpty())
        m_roomStreams.insert(roomId, stream);
}

QByteArray StandinStreams::signature(const QString &stream, qint64 expiresMs) const
{
    // The newline keeps the two parts apart: without it, "a1" with 23 and "a" with 123 would sign
    // the same bytes.
    const QByteArray message = stream.toUtf8() + '\n' + QByteArray::number(expiresMs);
    return QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256).toHex();
}

// "<expiry ms>-<signature>": the key alone tells when it runs out.
QString StandinStreams::keyFor(const QString &stream) const
{
    const qint64 expiresMs = platform::RunLoop::main().epochMs() + m_keyLifetimeMs;
    return QString::number(expiresMs) + '-' + QString::fromLatin1(signature(stream, expiresMs));
}

bool StandinStreams::checkPublish(const QString &stream, const QString &key) const
{
    // Without a dash the position is -1 and left() returns the whole key, which may still read as
    // a number, so the position is tested too.
    const qsizetype dash = key.indexOf('-');
    bool ok = false;
    const qint64 expiresMs = key.left(dash).toLongLong(&ok);
    if (dash <= 0 || !ok || stream.isEmpty())
        return false;
    const QByteArray sent = key.mid(dash + 1).toLatin1();
    const QByteArray expected = signature(stream, expiresMs);
    // Compared in full whatever the first difference, so timing tells nothing.
    int difference = sent.size() ^ expected.size();
    // Different lengths have already made the difference non-zero, so stopping at the shorter one
    // cannot let a prefix pass.
    for (qsizetype i = 0; i < qMin(sent.size(), expected.size()); ++i)
        difference |= sent.at(i) ^ expected.at(i);
    return difference == 0 && platform::RunLoop::main().epochMs() < expiresMs;
}

void StandinStreams::record(Event event)
{
    event.atMs = platform::RunLoop::main().epochMs();
    m_events.append(event);
    // A refused report stays in the event list but must not move the publish counts.
    if (!event.accepted)
        return;
    if (event.call == QLatin1String("publish")) {
        Publishing &running = m_publishing[event.stream];
        // Overlapping publishes keep the first start time: with two running, one publish_done
        // takes the count from 2 to 1 and sinceMs stays.
        if (running.count++ == 0)
            running.sinceMs = event.atMs;
    } else if (event.call == QLatin1String("publish_done")) {
        const auto it = m_publishing.find(event.stream);
        if (it != m_publishing.end() && --it->count <= 0)
            m_publishing.erase(it);
    }
}

qint64 StandinStreams::publishingSinceMs(const QString &stream) const
{
    const auto it = m_publishing.constFind(stream);
    return it == m_publishing.constEnd() ? -1 : it->sinceMs;
}
