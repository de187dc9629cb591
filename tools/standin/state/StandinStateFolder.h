#pragma once

#include <QString>
#include <QVariantMap>

// What the service keeps across its restarts (sessions, delivered messages):
// one JSON document per name in a folder of its own, apart from the seed.
// Without a folder nothing is kept and every start is fresh.
class StandinStateFolder
{
public:
    explicit StandinStateFolder(QString dir = {});

    bool isKept() const { return !m_dir.isEmpty(); }
    // The document last written under that name, or an empty map.
    QVariantMap read(const QString &name) const;
    // Replaces the document whole (never half written); false with a reason
    // in the log when it could not.
    bool write(const QString &name, const QVariantMap &document) const;

private:
    QString pathOf(const QString &name) const;

    QString m_dir;
};
