#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The live streams' addresses on the RTMP server: a room plays its stream,
// which for the seeded rooms is one of a few feeder streams
// (data/rooms/streams.json) and otherwise the room's own id. A publish
// address carries a key that names its stream and an expiry, signed with a
// secret drawn for this run, as a signed address would. nginx asks through
// the publish route whether a publish may start; what it reported is kept.
class StandinStreams
{
public:
    static constexpr qint64 kKeyLifetimeMs = 24LL * 3600 * 1000;

    struct Event {
        QString call; // "publish" or "publish_done"
        QString stream;
        bool accepted = false;
        qint64 atMs = 0; // wall time, stamped when recorded
    };

    explicit StandinStreams(const QVariantMap &seed);

    void setRtmpBase(const QString &base);
    QString rtmpBase() const { return m_rtmpBase; }

    QString streamName(const QString &roomId) const;
    // rtmp base + "/" + stream name
    QString playUrl(const QString &roomId) const;
    // The play address with "?key=<key>" for that room's stream.
    QString publishUrl(const QString &roomId) const;
    // The feeder's publish addresses, one per feeder stream.
    QStringList feedPublishUrls() const;
    // A key signed for that stream whose time has not run out.
    bool checkPublish(const QString &stream, const QString &key) const;

    // A room that shows the same stream as another (the lists' derived rooms).
    void shareStream(const QString &roomId, const QString &feedingRoomId);
    // Tests: keys issued from now on last that long (negative: already expired).
    void setKeyLifetimeMs(qint64 ms) { m_keyLifetimeMs = ms; }

    // nginx's reports, oldest first, and whether a stream is being published now.
    void record(Event event);
    const QList<Event> &events() const { return m_events; }
    // When the running publish of the stream started (wall ms), or -1.
    qint64 publishingSinceMs(const QString &stream) const;

private:
    QString keyFor(const QString &stream) const;
    QByteArray signature(const QString &stream, qint64 expiresMs) const;

    QString m_rtmpBase = QStringLiteral("rtmp://127.0.0.1/live");
    QStringList m_feeds;
    QHash<QString, QString> m_roomStreams;
    QByteArray m_secret;
    qint64 m_keyLifetimeMs = kKeyLifetimeMs;
    QList<Event> m_events;
    struct Publishing {
        int count = 0;
        qint64 sinceMs = 0;
    };
    QHash<QString, Publishing> m_publishing;
};
