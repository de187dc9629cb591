#pragma once

#include "SqliteDatabase.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <vector>

// The service's world as it changes, in one SQLite file of the state folder
// (write-ahead log), so that a restart, a killed process's included, finds
// what people did. Two tables: records by kind and key holding JSON, and the
// mailbox, a row per frame waiting for a user or delivered and not yet
// receipted. Every change is one small transaction: a direct put or letter,
// or the records of kept kinds that changed since the last sync().
// A file SQLite cannot read is set aside under another name, never written
// over, and the world starts again from the seed. Without a folder nothing
// is kept and every start is fresh.
class StandinStateStore
{
public:
    using Records = QMap<QString, QVariant>; // key -> a JSON-able value
    static constexpr const char *kFileName = "standin.sqlite";

    StandinStateStore() = default;
    StandinStateStore(const StandinStateStore &) = delete;
    StandinStateStore &operator=(const StandinStateStore &) = delete;

    // Opens (or makes) the database in dir; empty: keeps nothing. False, with
    // a log line, when the folder cannot hold one: nothing is kept then.
    bool open(const QString &dir);
    bool isKept() const { return m_db.isOpen(); }
    QString path() const { return m_db.path(); }

    // The records of one kind as last written.
    Records records(const QString &kind);
    void put(const QString &kind, const QString &key, const QVariant &value);
    void remove(const QString &kind, const QString &key);
    // The writes of work as one transaction.
    void batch(const std::function<void()> &work);

    // The mailbox: frames by user, in a box ("waiting", "unreceipted").
    struct Letter {
        qint64 uid = 0;
        QString box;
        QVariantMap frame;
    };
    QList<Letter> letters(); // oldest first
    void addLetter(qint64 uid, const QString &box, const QString &msgid, const QVariantMap &frame);
    // The oldest of the user's letters in that box with that msgid.
    void removeLetter(qint64 uid, const QString &box, const QString &msgid);
    void removeLetters(qint64 uid, const QString &box);

    // A kind whose owner holds it in memory: sync() writes the records whose
    // JSON changed since they were last written, and deletes the ones gone.
    using Snapshot = std::function<Records()>;
    using Restore = std::function<void(const Records &)>;
    void keep(const QString &kind, Snapshot snapshot, Restore restore);
    // A hash kept as is: a record per key (T: a list, a map, a text).
    template <class T> void keepHash(const QString &kind, QHash<QString, T> &hash)
    {
        keep(
            kind,
            [&hash] {
                Records records;
                for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                    records.insert(it.key(), QVariant::fromValue(it.value()));
                return records;
            },
            [&hash](const Records &records) {
                hash.clear();
                for (auto it = records.cbegin(); it != records.cend(); ++it)
                    hash.insert(it.key(), it.value().value<T>());
            });
    }
    // A counter of ids handed out, kept as the kind's one record: read back, it
    // only moves forward (ids given since the last write are not given again).
    void keepCounter(const QString &kind, int &counter)
    {
        keep(
            kind,
            [&counter] {
                return Records { { "next", counter } };
            },
            [&counter](const Records &records) {
                counter = std::max(counter, records.value("next").toInt());
            });
    }
    // A set as a record's value: its items sorted, so that an unchanged set
    // writes nothing; and back.
    static QStringList listOf(const QSet<QString> &set)
    {
        QStringList sorted(set.cbegin(), set.cend());
        sorted.sort();
        return sorted;
    }
    static QSet<QString> setOf(const QVariant &list)
    {
        const QStringList items = list.toStringList();
        return QSet<QString>(items.cbegin(), items.cend());
    }
    // Once every kind is kept: hands each owner its records back, or at the
    // first start writes the seeded world.
    void restoreKept();
    void sync();
    // What a restart does: every kept kind read back from the file (what
    // changed is written first).
    void reloadKept();

    // Rows inserted, replaced or deleted since the open (the cost of changes).
    qint64 rowsWritten() const { return m_rowsWritten; }

private:
    struct Kept {
        QString kind;
        Snapshot snapshot;
        Restore restore;
    };
    enum class Opening { Opened, Unreadable, Failed };
    Opening openFile(const QString &path, QString *error);
    bool write(const platform::SqlStatement &statement);
    // One record written, or deleted when json is empty.
    bool writeRecord(const QString &kind, const QString &key, const QByteArray &json);
    void readBack();

    platform::SqliteDatabase m_db;
    std::vector<Kept> m_kept;
    QHash<QString, QHash<QString, QByteArray>> m_written; // kind -> key -> JSON
    bool m_seeded = false;
    qint64 m_rowsWritten = 0;
};
