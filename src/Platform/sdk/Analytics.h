#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform
{

// The usage-analytics stand-in: sessions with a channel, page begin and end
// events and the device id the service knows as "driverid". Events are
// appended to a local file as msgpack records and never sent anywhere; the
// file is bounded (it rotates to one older file past kMaxFileBytes).
//
// A record is a msgpack map with "kind" ("session", "page_begin",
// "page_end"), "time" (ms since 1970) and, by kind, "appkey", "channel",
// "device", "page", "durationMs" (-1 when the page's begin was not seen).
class Analytics
{
public:
    static constexpr qint64 kMaxFileBytes = 256 * 1024;

    // Writes <data>/analytics/events.msgpack.
    static Analytics &shared();
    // A fresh shared instance for the current data folder (tests).
    static void resetShared();

    explicit Analytics(QString filePath);

    void startWithAppKey(const QString &appKey, const QString &channelId);
    void beginLogPageView(const QString &page);
    void endLogPageView(const QString &page);

    // Stable per data folder.
    static QString deviceId();
    QString channelId() const { return m_channelId; }
    QString filePath() const { return m_path; }

    // Every readable record of the current file, oldest first; reading stops
    // at a damaged tail.
    QList<QVariantMap> events() const;

private:
    void append(const QVariantMap &record);

    QString m_path;
    QString m_channelId;
    QHash<QString, qint64> m_pageBegins;
};

} // namespace platform
