#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

// The configuration the service hands out ("gift", "level", "banner",
// "recharge", "expression", "motoring", "splash"), seeded from
// data/config/<kind>.json, each with a checksum of its content. Tests change
// a kind with setContent() to see the client fetch only what changed.
class StandinConfigLists
{
public:
    explicit StandinConfigLists(const QString &seedDir);

    static const QStringList &kinds();
    // The reply members of a kind ("data", or "thirdData"/"iosData", or "imgurl").
    QVariantMap content(const QString &kind) const { return m_content.value(kind); }
    void setContent(const QString &kind, const QVariantMap &content);
    QString checksum(const QString &kind) const { return m_checksums.value(kind); }
    // The reply member that carries a kind's checksum ("giftMd5", "motringMd5", ...).
    static QString checksumKey(const QString &kind);

private:
    QHash<QString, QVariantMap> m_content;
    QHash<QString, QString> m_checksums;
};
