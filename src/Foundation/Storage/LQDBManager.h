#pragma once

#include "LQDBTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

namespace platform
{
class DatabaseQueue;
class SqliteDatabase;
} // namespace platform

// The signed-in user's database file and the one serial queue every
// statement runs on. Updates run in one exclusive transaction per call (all
// statements commit together or none does); asynchronous results come back on
// the main thread. It knows nothing of tables or models.
class LQDBManager
{
public:
    // Posted (at most every ten seconds) when a write fails for a full disk.
    static inline const QString kDiskFullNotification = QStringLiteral("DatabaseDiskFull");
    // The page cache's bound: enough for the schema of 10,000 conversations.
    static constexpr int kCacheKiB = 16 * 1024;

    static LQDBManager &getInstance();

    // "<name>.sqlite" in the data folder; nil for an empty name or one that is
    // not a plain file name.
    static QString getDBPathWithName(const QString &name);
    // Opens the file on a new queue, dropping the previous one.
    static bool initDataBaseWithName(const QString &name);
    static bool deleteDataBaseWithName(const QString &name);
    // What the open file is to this SQLite. Readable also when busy, locked
    // or missing. Damaged: no database at all, or its schema unreadable and
    // its pages failing a check; nothing written to it would ever be read
    // back. SchemaUnreadable: sound pages under a schema this SQLite cannot
    // parse (one entry written by a newer SQLite fails every statement): the
    // history is there, only not for this SQLite.
    enum class FileState { Readable, Damaged, SchemaUnreadable };
    static FileState openFileState();
    // Closes the open file; every statement fails until one is opened.
    static void closeDataBase();
    // Closes the file and keeps it (and its log) beside the new one as
    // "<name>.sqlite.unreadable-<time>"; the path it went to. Empty when it
    // could not be moved: then every part is at its own name again (nothing
    // is removed, the log may hold the last commits).
    static QString setAsideDataBaseWithName(const QString &name);

    // Every table of the file with its columns, letter case as stored.
    static LQTableStructDict getDBStructDict();
    // The columns of one table in lower case; empty when it does not exist.
    static QStringList getTableStructWithTableName(const QString &table);

    static bool executeSyncUpdate(const LQSqlStatement &statement);
    static bool executeSyncMultiUpdate(const LQSqlStatements &statements);
    // One statement run once per list of values, prepared once, all in one
    // transaction (a savepoint of an open one).
    static bool executeSyncEachUpdate(const QString &text, const QList<QVariantList> &rows);
    // Inserts each list of values whose key (the value at keyAt) lookup does
    // not find, in one transaction (a savepoint of an open one).
    static bool executeSyncInsertEachAbsent(const QString &lookup, const QString &insert,
        const QList<QVariantList> &rows, qsizetype keyAt);
    // The same for rows of text (a null text is NULL).
    static bool executeSyncInsertEachAbsent(const QString &lookup, const QString &insert,
        const QList<QStringList> &rows, qsizetype keyAt);
    // work on the queue's connection inside one transaction (a savepoint of
    // an open one), waited for: kept when it answers true. For a storage
    // operation of several statements that must not cross the queue for each.
    static bool executeSyncTransaction(const std::function<bool(platform::SqliteDatabase &)> &work);
    static void executeAsyncUpdate(
        const LQSqlStatement &statement, LQDBSuccess success, LQDBFailure failure);
    static void executeAsyncMultiUpdate(
        const LQSqlStatements &statements, LQDBSuccess success, LQDBFailure failure);
    // nullopt when the query could not run; an empty list when nothing matched.
    static std::optional<LQRows> executeSyncQuery(const LQSqlStatement &statement);
    static void executeAsyncQuery(
        const LQSqlStatement &statement, LQDBRowsSuccess success, LQDBFailure failure);
    // Hands each row to each as it is read, on the queue's thread while the
    // caller waits (each touches nothing but what the caller owns); rows of
    // nothing but NULLs are left out. False when the query could not run.
    static bool executeSyncQueryEach(const LQSqlStatement &statement, const LQDBRowReader &each);

    // Runs work on the calling thread with every statement it starts inside
    // one transaction of the file, written and synced once at the end. Reads
    // see what the work wrote so far. One failed update fails the whole: the
    // updates after it are refused and nothing of the work is kept. Nested
    // calls join the outer one (and answer whether no update of it failed so
    // far). False when the transaction could not be opened or committed, or
    // an update in it failed.
    static bool executeInTransaction(const std::function<void()> &work);
    // The same, but the work runs on the queue's thread while the caller waits
    // once: its statements run in place there instead of each crossing the
    // queue. The work must not call into the caller's thread (post it with
    // afterTransaction).
    static bool executeInTransactionOnQueue(const std::function<void()> &work);
    // Reads on the queue's thread while the caller waits once: their
    // statements run in place there instead of each crossing the queue (each
    // crossing wakes the queue's thread and parks the caller). The work must
    // not call into the caller's thread.
    static void executeReadsOnQueue(const std::function<void()> &work);
    // fn runs on the main thread once the open transaction has ended (at once
    // outside one): what a write starts beyond the file (a request, a notice).
    static void afterTransaction(std::function<void()> fn);

    ~LQDBManager();

private:
    LQDBManager();
    bool runUpdate(const LQSqlStatements &statements);
    // BEGIN, work, COMMIT (or ROLLBACK) on the calling thread; false when not kept.
    bool runTransaction(const std::function<void()> &work);
    void runAfterTransaction();
    static bool canInsertEach(const QString &insert, qsizetype rows);
    // Inside a transaction that already failed: refused, with a log line.
    bool refusedInFailedTransaction() const;
    // After an update: a failure fails the open transaction; a full disk is told.
    void noteUpdate(bool ok, bool full);
    // A query's work on the queue, waited for; false (logged) when it could not run.
    static bool runSyncQuery(const LQSqlStatement &statement,
        const std::function<bool(platform::SqliteDatabase &)> &work);

    std::unique_ptr<platform::DatabaseQueue> m_dbQueue;
    int m_fileGeneration = 0; // counts the files opened, so a transaction knows its own
    int m_transactionDepth = 0;
    bool m_transactionFailed = false;
    qint64 m_diskFullNoticeMs = -1;
    std::vector<std::function<void()>> m_afterTransaction;
};
