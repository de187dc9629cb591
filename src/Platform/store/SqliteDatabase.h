#pragma once

#include "SqlStatement.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform
{

// One SQLite connection (RAII). Every statement is prepared once and kept in
// a small cache; values are always bound, and a text holding more than one
// statement is refused, so nothing can smuggle a second statement in.
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens (and creates when missing) the file; true also when already open.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }
    // The last failure was a full disk (or the file's page limit).
    bool lastErrorIsFull() const;
    // The last failure found the file is no database SQLite can read: not
    // one at all, or damaged (a busy or locked file is not that).
    bool lastErrorIsUnreadable() const;

    // What the pages of a file this SQLite could not read are: a newer SQLite
    // may write a schema entry (a view, a table option) this one cannot
    // parse, and then every statement fails as if the file were damaged.
    // Sound: SQLite's quick check, read only and with such entries passed
    // over, finds no page at fault (pages only such an entry uses count as
    // unused). Damaged: no database at all, or pages that fail the check.
    // Unchecked: it could not be read now (busy, locked, gone).
    enum class PageCheck { Sound, Damaged, Unchecked };
    static PageCheck checkPages(const QString &path);

    // Runs one statement that returns no rows we need.
    bool execute(const SqlStatement &statement);
    // Runs one statement once per list of values, prepared once: the many
    // rows of one table in a batch.
    bool executeEach(const QString &text, const QList<QVariantList> &rows);
    // Runs insert once per list of values whose key (the value at keyAt) the
    // one-value query lookup does not find: a list whose key is stored, or
    // came earlier, is left out. Both statements are prepared once.
    bool insertEachAbsent(const QString &lookup, const QString &insert,
        const QList<QVariantList> &rows, qsizetype keyAt);
    // The same for rows of text, bound as UTF-8 without a QVariant per value;
    // a null text is NULL.
    bool insertEachAbsentText(const QString &lookup, const QString &insert,
        const QList<QStringList> &rows, qsizetype keyAt);
    // Inserts into table (its name as the statement writes it) once per row
    // that fill takes: fill(row, texts) sets the UTF-8 texts of columns (names
    // as written, at most 64) in order (they come null) and answers whether to
    // insert the row. A row names only the columns it sets, so the others take
    // their default (NULL in the client's tables) without a value bound; the
    // insert of each set of columns is prepared once, the texts bound in place
    // (they must last until the next row) and the list reused row by row.
    bool insertEach(const QString &table, const QStringList &columns, qsizetype rows,
        const std::function<bool(qsizetype row, std::vector<QByteArrayView> &texts)> &fill);
    // Runs one query; rows hold every non-NULL column as text, rows with
    // nothing but NULLs are left out. nullopt when the statement fails.
    std::optional<SqlRows> query(const SqlStatement &statement);
    // Runs one query and hands each row to each as its texts in column order,
    // a null QString for NULL, with the result's column names; rows with
    // nothing but NULLs are left out, as above. No dictionary per row: the
    // reader takes what it needs by column index. each must not use this
    // connection. False when the statement fails.
    using RowReader = std::function<void(const QStringList &columns, const QStringList &texts)>;
    bool queryEach(const SqlStatement &statement, const RowReader &each);

    // Runs work inside BEGIN EXCLUSIVE; commits when it returns true, rolls
    // back otherwise (and when the commit itself fails). Inside a transaction
    // that is already open, the work is a savepoint of it.
    bool transaction(const std::function<bool(SqliteDatabase &)> &work);
    bool inTransaction() const;

private:
    sqlite3_stmt *prepare(const SqlStatement &statement);
    sqlite3_stmt *prepare(const QString &text);
    bool bind(sqlite3_stmt *stmt, const QVariantList &values);
    bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
    // Runs a bound statement once and resets it; a failure is recorded.
    bool stepOnce(sqlite3_stmt *stmt);
    bool bindTextValue(sqlite3_stmt *stmt, int index, const QString &text, std::string &buffer);
    template <class Row>
    bool insertAbsentRows(
        const QString &lookup, const QString &insert, const QList<Row> &rows, qsizetype keyAt);
    void fail(const QString &what);
    void refuse(const QString &why);
    void clearCache();

    static constexpr int kStatementCacheSize = 64;

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_lastError;
    int m_lastErrorCode = 0; // SQLite's, 0 for a refusal of ours
    QHash<QString, sqlite3_stmt *> m_cache;
    quint64 m_cacheGeneration = 0; // counts the times the cache was emptied
};

} // namespace platform
