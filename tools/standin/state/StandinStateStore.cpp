/*
 * Mirrors state held in memory into one SQLite file. Owners register their kinds with keep(),
 * after which restoreKept() either hands them the file's records or writes their first ones.
 * sync() compares each owner's snapshot with m_written, the JSON the file is known to hold, and
 * writes only the differences in one transaction. put(), remove() and the letter calls go straight
 * to the tables without touching m_written. While no database is open, reads come back empty and
 * writes do nothing.
 */
#include "StandinStateStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace
{

const QString kMeta = QStringLiteral("meta");
const QString kSeeded = QStringLiteral("seeded");

// A value as a one-element JSON array: scalars, maps and lists alike.
QByteArray encodeKept(const QVariant &value)
{
    // The array is needed because a JSON document cannot be built from a bare scalar: 5 is kept as
    // [5]. Object keys come out sorted, so equal maps give equal bytes, which the comparison in
    // sync() relies on.
    return QJsonDocument(QJsonArray { QJsonValue::fromVariant(value) })
        .toJson(QJsonDocument::Compact);
}

std::optional<QVariant> decodeKept(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that does not parse gives a null document, which is no array, so it ends here as well.
    if (!document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first().toVariant();
}

// A null text would be bound as NULL: an empty key is a key too.
QString keyText(const QString &key)
{
    return key.isNull() ? QStringLiteral("") : key;
}

void logState(const QString &line)
{
    std::fprintf(stderr, "lq-standin: %s\n", qPrintable(line));
}

} // namespace

bool StandinStateStore::open(const QString &dir)
{
    // What was known of an earlier file is forgotten, but the kinds registered in m_kept stay.
    m_db.close();
    m_written.clear();
    m_seeded = false;
    if (dir.isEmpty())
        return true;
    const QString path = QDir(dir).filePath(QString::fromLatin1(kFileName));
    QString error;
    const Opening opening = openFile(path, &error);
    if (opening == Opening::Opened)
        return true;
    // Only an Unreadable file is moved aside; after any other failure it stays where it is, since
    // its content may be sound.
    if (opening == Opening::Failed) {
        logState(
            QStringLiteral("cannot keep the state in %1 (%2); nothing is kept").arg(path, error));
        return false;
    }
    // Whatever it holds may still be wanted: it goes aside whole, journals too.
    const QString aside = path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    // SQLite finds these two by the database's name, so if left behind they would be taken for the
    // journals of the new file made at the same path.
    for (const char *suffix : { "-wal", "-shm" })
        if (QFile::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    if (!QFile::rename(path, aside)) {
        logState(QStringLiteral("%1 is unreadable (%2) and cannot be set aside; nothing is kept")
                     .arg(path, error));
        return false;
    }
    logState(QStringLiteral("%1 is unreadable (%2): set aside as %3; starting from the seed")
                 .arg(path, error, aside));
    // The path is free now, so this makes an empty database. It holds no seeded mark, and
    // restoreKept() will write the owners' current records into it.
    if (openFile(path, &error) == Opening::Opened)
        return true;
    logState(QStringLiteral("cannot keep the state in %1 (%2); nothing is kept").arg(path, error));
    return false;
}

StandinStateStore::Opening StandinStateStore::openFile(const QString &path, QString *error)
{
    // The error text is taken before close(), so that closing cannot replace it.
    const auto failed = [&](Opening opening) {
        *error = m_db.lastError();
        m_db.close();
        return opening;
    };
    if (!m_db.open(path))
        return failed(Opening::Failed);
    // A killed process loses nothing committed: the log is the system's to
    // write out; only a power cut could take the last changes.
    const auto mode = m_db.query({ QStringLiteral("PRAGMA journal_mode=WAL"), {} });
    // SQLite reads a file only when first needed, so one that is no database can pass open() and
    // fail here. A failed journal_mode is passed on as the check's result, so one test covers
    // both.
    const auto check = mode ? m_db.query({ QStringLiteral("PRAGMA quick_check"), {} }) : mode;
    if (!check)
        return failed(m_db.lastErrorIsUnreadable() ? Opening::Unreadable : Opening::Failed);
    // quick_check reports damage as rows, not as a failure of its own.
    if (check->size() != 1 || check->first().value("quick_check") != QLatin1String("ok")) {
        m_db.close();
        *error = QStringLiteral("damaged");
        return Opening::Unreadable;
    }
    // The chain stops at the first failure, so lastError() below speaks of the statement that
    // failed. IF NOT EXISTS lets the same statements run on a file that already has its tables.
    const bool made = m_db.execute({ QStringLiteral("PRAGMA synchronous=NORMAL"), {} })
        && m_db.execute({ QStringLiteral("CREATE TABLE IF NOT EXISTS records (kind TEXT NOT NULL, "
                                         "key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY "
                                         "(kind, key))"),
            {} })
        && m_db.execute({ QStringLiteral("CREATE TABLE IF NOT EXISTS mailbox (id INTEGER PRIMARY "
                                         "KEY AUTOINCREMENT, uid INTEGER NOT NULL, box TEXT NOT "
                                         "NULL, msgid TEXT NOT NULL, frame TEXT NOT NULL)"),
            {} })
        && m_db.execute({ QStringLiteral("CREATE INDEX IF NOT EXISTS mailbox_by_msgid ON mailbox "
                                         "(uid, box, msgid)"),
            {} });
    if (!made)
        return failed(m_db.lastErrorIsUnreadable() ? Opening::Unreadable : Opening::Failed);
    // The mark is an ordinary record of kind "meta", so no owner may use that kind for its own.
    // The tables must exist before it is looked up.
    m_seeded = records(kMeta).contains(kSeeded);
    return Opening::Opened;
}

bool StandinStateStore::write(const platform::SqlStatement &statement)
{
    if (!m_db.execute(statement)) {
        logState(QStringLiteral("cannot keep a change: %1").arg(m_db.lastError()));
        return false;
    }
    ++m_rowsWritten;
    return true;
}

StandinStateStore::Records StandinStateStore::records(const QString &kind)
{
    Records found;
    if (!isKept())
        return found;
    const auto rows
        = m_db.query({ QStringLiteral("SELECT key, value FROM records WHERE kind = ?"), { kind } });
    // A failed query reads as no records. A single record that does not decode is left out alone
    // and the others still load.
    for (const platform::SqlRow &row : rows.value_or(platform::SqlRows {})) {
        if (const std::optional<QVariant> value = decodeKept(row.value("value").toString()))
            found.insert(row.value("key").toString(), *value);
        else
            logState(QStringLiteral("a kept %1 record (%2) is unreadable; left out")
                         .arg(kind, row.value("key").toString()));
    }
    return found;
}

void StandinStateStore::put(const QString &kind, const QString &key, const QVariant &value)
{
    if (isKept())
        writeRecord(kind, key, encodeKept(value));
}

void StandinStateStore::remove(const QString &kind, const QString &key)
{
    if (isKept())
        writeRecord(kind, key, {});
}

bool StandinStateStore::writeRecord(const QString &kind, const QString &key, const QByteArray &json)
{
    // Empty JSON can stand for deletion because encodeKept() never yields it: even a null value
    // becomes [null].
    if (json.isEmpty())
        return write({ QStringLiteral("DELETE FROM records WHERE kind = ? AND key = ?"),
            { kind, keyText(key) } });
    return write(
        { QStringLiteral("INSERT OR REPLACE INTO records (kind, key, value) VALUES (?, ?, ?)"),
            { kind, keyText(key), QString::fromUtf8(json) } });
}

void StandinStateStore::batch(const std::function<void()> &work)
{
    // Without a database the work still runs, as it may do more than write.
    if (!isKept()) {
        work();
        return;
    }
    m_db.transaction([&](platform::SqliteDatabase &) {
        work();
        return true;
    });
}

QList<StandinStateStore::Letter> StandinStateStore::letters()
{
    QList<Letter> found;
    if (!isKept())
        return found;
    // Ids grow with each insert, so ordering by id gives the letters in the order they were added.
    const auto rows
        = m_db.query({ QStringLiteral("SELECT uid, box, frame FROM mailbox ORDER BY id"), {} });
    for (const platform::SqlRow &row : rows.value_or(platform::SqlRows {})) {
        const std::optional<QVariant> frame = decodeKept(row.value("frame").toString());
        // Frames are added as maps, so a row that decodes to anything else is passed over.
        if (frame && frame->typeId() == QMetaType::QVariantMap)
            found << Letter { row.value("uid").toLongLong(), row.value("box").toString(),
                frame->toMap() };
    }
    return found;
}

void StandinStateStore::addLetter(
    qint64 uid, const QString &box, const QString &msgid, const QVariantMap &frame)
{
    if (isKept())
        write({ QStringLiteral("INSERT INTO mailbox (uid, box, msgid, frame) VALUES (?, ?, ?, ?)"),
            { uid, box, keyText(msgid), QString::fromUtf8(encodeKept(frame)) } });
}

void StandinStateStore::removeLetter(qint64 uid, const QString &box, const QString &msgid)
{
    // One row goes per call: if the same msgid was added twice to a box, the later copy stays. The
    // msgid passes through keyText() as in addLetter(), so that an empty one finds its row.
    if (isKept())
        write({ QStringLiteral("DELETE FROM mailbox WHERE id = (SELECT id FROM mailbox WHERE uid "
                               "= ? AND box = ? AND msgid = ? ORDER BY id LIMIT 1)"),
            { uid, box, keyText(msgid) } });
}

void StandinStateStore::removeLetters(qint64 uid, const QString &box)
{
    if (isKept())
        write({ QStringLiteral("DELETE FROM mailbox WHERE uid = ? AND box = ?"), { uid, box } });
}

void StandinStateStore::keep(const QString &kind, Snapshot snapshot, Restore restore)
{
    // The callbacks run at later syncs and reloads, so whatever they capture must live as long as
    // those can happen.
    m_kept.push_back({ kind, std::move(snapshot), std::move(restore) });
}

void StandinStateStore::restoreKept()
{
    if (!isKept())
        return;
    // m_written is empty for a new file, so this sync() finds every record of every snapshot
    // changed and writes them all.
    if (!m_seeded) {
        sync();
        return;
    }
    readBack();
}

void StandinStateStore::reloadKept()
{
    if (!isKept())
        return;
    // Without this, reading back would replace newer state in memory with older records.
    sync();
    readBack();
}

void StandinStateStore::readBack()
{
    m_written.clear();
    for (const Kept &kept : m_kept) {
        const Records records = this->records(kept.kind);
        // Filled from the decoded values by the same encoder that sync() uses, so a record that
        // comes back unchanged from its owner compares equal and is not written again.
        QHash<QString, QByteArray> &written = m_written[kept.kind];
        for (auto it = records.constBegin(); it != records.constEnd(); ++it)
            written.insert(it.key(), encodeKept(it.value()));
        kept.restore(records);
    }
}

void StandinStateStore::sync()
{
    if (!isKept())
        return;
    struct Change {
        QString kind;
        QString key;
        QByteArray json; // empty: gone
    };
    // With a and c written as [1] and [3], a snapshot of a = 1 and b = 2 gives two changes: b is
    // written and c deleted.
    QList<Change> changes;
    for (const Kept &kept : m_kept) {
        const Records now = kept.snapshot();
        const QHash<QString, QByteArray> &written = m_written[kept.kind];
        for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
            QByteArray json = encodeKept(it.value());
            // A key not yet written gives an empty array here, which no encoded value equals, so
            // new and altered records take the same path.
            if (written.value(it.key()) != json)
                changes << Change { kept.kind, it.key(), std::move(json) };
        }
        for (auto it = written.constBegin(); it != written.constEnd(); ++it)
            if (!now.contains(it.key()))
                changes << Change { kept.kind, it.key(), {} };
    }
    // An unseeded file goes on even with no changes, so that an empty world is marked as seeded
    // too.
    if (changes.isEmpty() && m_seeded)
        return;
    // The seeded mark shares the transaction with the records, so a process killed midway cannot
    // leave a file marked as seeded with part of its world missing.
    const bool done = m_db.transaction([&](platform::SqliteDatabase &) {
        for (const Change &change : std::as_const(changes))
            if (!writeRecord(change.kind, change.key, change.json))
                return false;
        return m_seeded || writeRecord(kMeta, kSeeded, encodeKept(true));
    });
    if (!done)
        return; // tried again at the next sync
    // m_written moves on only after the transaction has succeeded. Updated earlier, it would hide
    // a failed change from the next sync().
    m_seeded = true;
    for (Change &change : changes) {
        if (change.json.isEmpty())
            m_written[change.kind].remove(change.key);
        else
            m_written[change.kind].insert(change.key, std::move(change.json));
    }
}
