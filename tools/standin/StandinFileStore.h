#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class StandinStateStore;

// Files the service hands out by key: uploads of this run first, then the
// seeded files under <seed>/files/. Keys never become paths unchecked.
class StandinFileStore
{
public:
    explicit StandinFileStore(QString seedDir);

    // Stores bytes under a fresh key "<folder>/<random><suffix>" and answers it.
    QString add(const QString &folder, const QString &suffix, const QByteArray &bytes);
    void put(const QString &key, const QByteArray &bytes);
    std::optional<QByteArray> get(const QString &key) const;
    // Uploads outlive a restart: each is kept as it comes, the kept ones read back.
    void keepIn(StandinStateStore &state);

private:
    QString m_seedDir;
    QHash<QString, QByteArray> m_files;
    StandinStateStore *m_state = nullptr;
};
