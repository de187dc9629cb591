/*
 * Wraps one sqlite3 handle: it turns statement texts into cached prepared statements, binds
 * values, steps them and records the latest failure. Callers reach SQLite through prepare(), which
 * hands out pointers the cache owns, so a pointer held across another prepare() may be finalized
 * when a full cache is emptied. The batch inserts build on that and handle the case themselves.
 * Failures end in fail(), which reads SQLite's own error, or refuse(), which marks a rejection
 * made here. checkPages() stands apart and uses a short-lived connection of its own.
 */
#include "SqliteDatabase.h"

#include "PrivateFiles.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <string>
#include <type_traits>
#include <vector>

namespace platform
{

namespace
{

// True when nothing but blanks and semicolons follows the first statement.
bool onlyTrailingSpace(const char *tail)
{
    // The tail is where SQLite stopped compiling. After "SELECT 1; " only a blank is left, which
    // passes; a second statement does not, and neither does a trailing comment, since its first
    // character is no blank.
    for (; tail && *tail; ++tail) {
        if (!QChar::isSpace(uchar(*tail)) && *tail != ';')
            return false;
    }
    return true;
}

// Not a database, or one whose pages or schema are damaged.
bool isUnreadableCode(int code)
{
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open(const QString &path)
{
    if (m_db && path == m_path)
        return true;
    // Another path replaces the current connection, so statements prepared on the old one are gone
    // from here on, even if the open below fails. An empty path or one starting with ':' (such as
    // ":memory:") skips the file preparation, as it names no ordinary file.
    close();
    // SQLite makes its journals with the database's mode: make that 0600.
    if (!path.isEmpty() && !path.startsWith(':') && !PrivateFiles::prepareFile(path)) {
        m_lastError = QStringLiteral("cannot make %1").arg(path);
        return false;
    }
    sqlite3 *db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so callers must not use it from two
    // threads at once; DatabaseQueue keeps to that by running all work on its worker.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open normally still yields a handle, which holds the message and has to be
        // closed; it is null when SQLite could not allocate one. The message is copied before the
        // close frees it.
        m_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return false;
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    m_db = db;
    m_path = path;
    m_lastError.clear();
    return true;
}

void SqliteDatabase::close()
{
    // Statements go first: sqlite3_close() refuses with SQLITE_BUSY while a prepared statement is
    // still alive, and the handle would leak.
    clearCache();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SqliteDatabase::clearCache()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
    // Lets insertEach() notice that statement pointers it remembered were finalized here.
    ++m_cacheGeneration;
}

// Call this before any other SQLite call on the connection can replace the error it reads. Without
// a connection the text stands alone and the code becomes SQLITE_CANTOPEN.
void SqliteDatabase::fail(const QString &what)
{
    m_lastError
        = m_db ? QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db))) : what;
    m_lastErrorCode = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
}

void SqliteDatabase::refuse(const QString &why)
{
    m_lastError = why;
    // Zero matches neither SQLITE_FULL nor the unreadable codes, so a refusal does not pass for a
    // disk or file problem, and a code from an earlier failure does not linger.
    m_lastErrorCode = 0;
}

bool SqliteDatabase::lastErrorIsFull() const
{
    return m_lastErrorCode == SQLITE_FULL;
}

bool SqliteDatabase::lastErrorIsUnreadable() const
{
    return isUnreadableCode(m_lastErrorCode);
}

namespace
{

// A line of the quick check's answer that finds no page at fault: pages no
// entry this SQLite parsed leads to are reported as never used.
bool isFaultless(QStringView line)
{
    // Matches a whole line such as "Page 7 is never used" or "Page 7: never used"; the anchoring
    // keeps a longer message that merely contains those words from passing.
    static const QRegularExpression unused(
        QRegularExpression::anchoredPattern(QStringLiteral("Page \\d+(?: is|:) never used")));
    line = line.trimmed();
    return line.isEmpty() || line == u"ok" || line == u"*** in database main ***"
        || unused.match(line.toString()).hasMatch();
}

} // namespace

SqliteDatabase::PageCheck SqliteDatabase::checkPages(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // Covers every return below. The statement is finalized before its connection closes, and both
    // calls accept null, so an early exit needs no case of its own.
    const auto closing = qScopeGuard([&db, &stmt] {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    });
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        return PageCheck::Unchecked;
    sqlite3_busy_timeout(db, 5000);
    // With a writable schema, an entry that fails to parse fails only the
    // statement that read the schema; the next one runs without the entry.
    if (sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        return isUnreadableCode(sqlite3_errcode(db)) ? PageCheck::Damaged : PageCheck::Unchecked;
    const char *check = "PRAGMA quick_check";
    if (sqlite3_prepare_v2(db, check, -1, &stmt, nullptr) != SQLITE_OK) {
        // SQLITE_NOTADB is final. Other errors may come from the schema read that the writable
        // schema setting lets fail once, so the same text is prepared a second time and that
        // result decides.
        const int first = sqlite3_errcode(db);
        if ((first & 0xff) == SQLITE_NOTADB)
            return PageCheck::Damaged;
        if (sqlite3_prepare_v2(db, check, -1, &stmt, nullptr) != SQLITE_OK)
            return isUnreadableCode(sqlite3_errcode(db)) ? PageCheck::Damaged
                                                         : PageCheck::Unchecked;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        const QString answer = QString::fromUtf8(text ? text : "");
        // One answer row can hold several lines, so each is judged by itself; a single line that
        // is not known to be harmless settles the result.
        for (const QStringView line : QStringView(answer).split(u'\n')) {
            if (!isFaultless(line))
                return PageCheck::Damaged;
        }
    }
    if (rc == SQLITE_DONE)
        return PageCheck::Sound;
    // The check itself broke off. A damage code still counts as damage, while a busy or locked
    // file says nothing about its pages.
    return isUnreadableCode(rc) ? PageCheck::Damaged : PageCheck::Unchecked;
}

sqlite3_stmt *SqliteDatabase::prepare(const SqlStatement &statement)
{
    return prepare(statement.text);
}

// Returns a statement ready for binding, or null with the error recorded. The cache keeps
// ownership, so callers reset it after use and must not finalize it.
sqlite3_stmt *SqliteDatabase::prepare(const QString &text)
{
    if (!m_db) {
        fail(QStringLiteral("database not open"));
        return nullptr;
    }
    if (sqlite3_stmt *cached = m_cache.value(text)) {
        // The last user may have left it mid-result or with values bound; both are cleared so that
        // nothing carries over into the new run.
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK) {
        fail(QStringLiteral("cannot prepare"));
        return nullptr;
    }
    // A text of blanks or comments compiles without error but gives a null statement, so it is
    // refused along with texts holding more than one.
    if (!stmt || !onlyTrailingSpace(tail)) {
        sqlite3_finalize(stmt);
        refuse(QStringLiteral("refused: not exactly one statement"));
        return nullptr;
    }
    // There is no eviction one by one: with 64 statements cached, a 65th new text finalizes all 64
    // and then stays as the sole entry. The new statement is not in the cache yet, so it survives.
    if (m_cache.size() >= kStatementCacheSize)
        clearCache();
    m_cache.insert(text, stmt);
    return stmt;
}

bool SqliteDatabase::bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    // A placeholder left unbound would silently count as NULL, so a differing number is refused
    // before anything is bound.
    if (expected != values.size()) {
        refuse(QStringLiteral("%1 values for %2 placeholders").arg(values.size()).arg(expected));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        // Placeholders are numbered from 1, list positions from 0.
        if (!bindValue(stmt, i + 1, values.at(i)))
            return false;
    }
    return true;
}

namespace
{

// The text as UTF-8 into out, whose room is reused: plain ASCII without an
// allocation.
void utf8Into(const QString &string, std::string &out)
{
    // Sized for one byte per UTF-16 unit, which holds for ASCII. At the first other unit the whole
    // text is converted again: "aé" starts with 2 bytes and ends with 3.
    out.resize(size_t(string.size()));
    const QChar *in = string.constData(); // utf16() would copy a text that is not its own
    for (qsizetype i = 0; i < string.size(); ++i) {
        if (in[i].unicode() >= 0x80) {
            const QByteArray text = string.toUtf8();
            out.assign(text.constData(), size_t(text.size()));
            return;
        }
        out[size_t(i)] = char(in[i].unicode());
    }
}

// SQLite copies the text, so one buffer per thread serves every value.
int bindText(sqlite3_stmt *stmt, int index, const QString &string)
{
    thread_local std::string utf8;
    utf8Into(string, utf8);
    return sqlite3_bind_text64(
        stmt, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

// The variant's type picks the SQLite storage class. Types without a case of their own, quint64
// and dates among them, are stored as the text toString() gives.
bool SqliteDatabase::bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QString: {
        // Reads the string inside the variant directly, which the type test above makes valid, and
        // so avoids a copy.
        const QString &string = *static_cast<const QString *>(v.constData());
        // A null string becomes NULL, whereas an empty one that is not null is stored as empty
        // text.
        if (string.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        rc = bindText(stmt, index, string);
        break;
    }
    default: {
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        const QByteArray text = v.toString().toUtf8();
        rc = sqlite3_bind_text64(
            stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    if (rc != SQLITE_OK) {
        fail(QStringLiteral("cannot bind value %1").arg(index));
        return false;
    }
    return true;
}

bool SqliteDatabase::execute(const SqlStatement &statement)
{
    sqlite3_stmt *stmt = prepare(statement);
    if (!stmt || !bind(stmt, statement.values))
        return false;
    int rc;
    // Any result rows are stepped over and dropped, so the statement runs to its end.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) { }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        fail(QStringLiteral("cannot run"));
    // Resetting also ends the statement's hold on the database; left mid-run in the cache it could
    // keep a lock.
    sqlite3_reset(stmt);
    return ok;
}

bool SqliteDatabase::stepOnce(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    // Resetting before the error is read is fine here, because sqlite3_reset() reports the failed
    // step's error again. A row counts as success, and further rows are not fetched.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        fail(QStringLiteral("cannot run"));
        return false;
    }
    return true;
}

bool SqliteDatabase::executeEach(const QString &text, const QList<QVariantList> &rows)
{
    sqlite3_stmt *stmt = prepare(text);
    if (!stmt)
        return false;
    // Stops at the first failing row. Rows already written stay unless the caller wraps the batch
    // in transaction(). Every row must fill all placeholders, so no value of the previous row
    // remains.
    for (const QVariantList &values : rows) {
        if (!bind(stmt, values))
            return false;
        if (!stepOnce(stmt))
            return false;
    }
    return true;
}

// The caller must leave the buffer unmoved and unchanged until the statement has been stepped and
// reset, and must clear the binding before the buffer goes away.
bool SqliteDatabase::bindTextValue(
    sqlite3_stmt *stmt, int index, const QString &text, std::string &buffer)
{
    // Bound in place, not copied: the buffer is the column's own and outlives the step.
    int rc;
    if (text.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        utf8Into(text, buffer);
        rc = sqlite3_bind_text64(
            stmt, index, buffer.data(), buffer.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        fail(QStringLiteral("cannot bind value %1").arg(index));
    return rc == SQLITE_OK;
}

namespace
{

// The insert of the columns whose bits are set in which.
QString insertOfColumns(const QString &table, const QStringList &columns, quint64 which)
{
    // Names keep the column order, so the nth set bit belongs to the nth placeholder. For columns
    // a, b, c and which = 5 (bits 0 and 2) the text is "INSERT INTO t (a, c) VALUES (?, ?)".
    QStringList named;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (which & (quint64(1) << i))
            named << columns.at(i);
    }
    // A row that sets no column still inserts one, made of defaults; an empty column list would
    // not be valid SQL.
    if (named.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, named.join(QStringLiteral(", ")),
            QStringList(named.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace

bool SqliteDatabase::insertEach(const QString &table, const QStringList &columns, qsizetype rows,
    const std::function<bool(qsizetype row, std::vector<QByteArrayView> &texts)> &fill)
{
    constexpr qsizetype kMostColumns = 64; // one bit each
    // The limit also keeps the shifts by column number below 64, past which they would be
    // undefined.
    if (columns.isEmpty() || columns.size() > kMostColumns) {
        refuse(QStringLiteral("%1 columns to insert").arg(columns.size()));
        return false;
    }
    // The inserts prepared so far, by the columns they name (a burst's rows
    // mostly set the same ones).
    struct Insert {
        quint64 columns;
        sqlite3_stmt *stmt;
    };
    QVarLengthArray<Insert, 4> inserts;
    // The cached statements must not keep pointers into the caller's texts.
    const auto unbind = qScopeGuard([&inserts] {
        for (const Insert &insert : inserts)
            sqlite3_clear_bindings(insert.stmt);
    });
    const auto insertFor = [&](quint64 which) -> sqlite3_stmt * {
        for (const Insert &insert : inserts) {
            if (insert.columns == which)
                return insert.stmt;
        }
        // A changed count means prepare() emptied the full cache, so the pointers remembered so
        // far are dead. They are dropped before the new one is added; otherwise a later row or the
        // unbind guard would touch finalized statements.
        const quint64 generation = m_cacheGeneration;
        sqlite3_stmt *stmt = prepare(insertOfColumns(table, columns, which));
        if (generation != m_cacheGeneration)
            inserts.clear(); // finalized with the cache they were in
        if (stmt)
            inserts.append({ which, stmt });
        return stmt;
    };
    std::vector<QByteArrayView> texts(size_t(columns.size()));
    for (qsizetype row = 0; row < rows; ++row) {
        // Wiped for every row, or a column set by the previous row would slip into this one.
        std::fill(texts.begin(), texts.end(), QByteArrayView());
        if (!fill(row, texts))
            continue;
        // fill receives the vector itself and could resize it, which would break the match between
        // texts and columns.
        if (texts.size() != size_t(columns.size())) {
            refuse(
                QStringLiteral("%1 values for %2 columns").arg(texts.size()).arg(columns.size()));
            return false;
        }
        quint64 which = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].isNull())
                which |= quint64(1) << i;
        }
        sqlite3_stmt *add = insertFor(which);
        if (!add)
            return false;
        // Counts bound texts, not columns: with a and c set, c is column 3 but placeholder 2. The
        // statement has exactly one placeholder per set bit, so each is bound afresh for every
        // row.
        int index = 0;
        for (const QByteArrayView text : texts) {
            if (text.isNull())
                continue;
            // Bound in place: the texts stay as they are until the step.
            if (sqlite3_bind_text64(add, ++index, text.data(), sqlite3_uint64(text.size()),
                    SQLITE_STATIC, SQLITE_UTF8)
                != SQLITE_OK) {
                fail(QStringLiteral("cannot bind value %1").arg(index));
                return false;
            }
        }
        if (!stepOnce(add))
            return false;
    }
    return true;
}

bool SqliteDatabase::insertEachAbsent(
    const QString &lookup, const QString &insert, const QList<QVariantList> &rows, qsizetype keyAt)
{
    return insertAbsentRows(lookup, insert, rows, keyAt);
}

bool SqliteDatabase::insertEachAbsentText(
    const QString &lookup, const QString &insert, const QList<QStringList> &rows, qsizetype keyAt)
{
    return insertAbsentRows(lookup, insert, rows, keyAt);
}

// Shared body of the two public variants. Each row's key is looked up just before its insert, so
// the look-up also sees rows this batch added: with key 2 stored, keys 1, 2, 1 lead to one insert,
// for the first 1.
template <class Row>
bool SqliteDatabase::insertAbsentRows(
    const QString &lookup, const QString &insert, const QList<Row> &rows, qsizetype keyAt)
{
    // Values of either kind; both bind NULL for nothing. Texts go through a
    // buffer per placeholder (0: the look-up's), kept across rows.
    std::vector<std::string> buffers;
    // The type of the value picks the binding at compile time; a QVariant is copied by SQLite and
    // needs no slot. The buffers are captured by reference because they get their size further
    // down.
    const auto bindOne
        = [this, &buffers](sqlite3_stmt *stmt, int index, const auto &value, size_t slot) {
              if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                  return bindTextValue(stmt, index, value, buffers[slot]);
              } else {
                  return bindValue(stmt, index, value);
              }
          };
    sqlite3_stmt *find = prepare(lookup);
    if (!find)
        return false;
    if (sqlite3_bind_parameter_count(find) != 1) {
        refuse(QStringLiteral("the look-up takes one value"));
        return false;
    }
    sqlite3_stmt *add = prepare(insert);
    if (!add)
        return false;
    // Preparing the insert may have emptied a full cache, finalizing the look-up.
    if (m_cache.value(lookup) != find && !(find = prepare(lookup)))
        return false;
    // Sized once: a short text lives inside its buffer, which must not move.
    buffers.resize(size_t(sqlite3_bind_parameter_count(add)) + 1);
    // The cached statements must not keep pointers into the buffers.
    const auto unbind = qScopeGuard([find, add] {
        // Both pointers are captured after the possible second prepare of the look-up, and the
        // loop below prepares nothing, so they stay valid until this runs.
        sqlite3_clear_bindings(find);
        sqlite3_clear_bindings(add);
    });
    for (const Row &values : rows) {
        if (keyAt < 0 || keyAt >= values.size()) {
            refuse(QStringLiteral("no key value at %1").arg(keyAt));
            return false;
        }
        if (!bindOne(find, 1, values.at(keyAt), 0))
            return false;
        const int found = sqlite3_step(find);
        // Reset at once, so the look-up is not left open on the table while the insert writes to
        // it, and can be bound again for the next row.
        sqlite3_reset(find);
        if (found == SQLITE_ROW)
            continue;
        if (found != SQLITE_DONE) {
            fail(QStringLiteral("cannot look up"));
            return false;
        }
        // Checked just for rows about to be inserted; one whose key is found is skipped whatever
        // its length.
        if (sqlite3_bind_parameter_count(add) != values.size()) {
            refuse(QStringLiteral("%1 values for %2 placeholders")
                       .arg(values.size())
                       .arg(sqlite3_bind_parameter_count(add)));
            return false;
        }
        if constexpr (std::is_same_v<Row, QStringList>)
            sqlite3_clear_bindings(add); // every value NULL in one call; the texts are bound below
        for (int i = 0; i < values.size(); ++i) {
            if constexpr (std::is_same_v<Row, QStringList>) {
                if (values.at(i).isNull())
                    continue;
            }
            // Slot 0 holds the key for the look-up, so value i uses slot i + 1, the same number as
            // its placeholder.
            if (!bindOne(add, i + 1, values.at(i), size_t(i) + 1))
                return false;
        }
        if (!stepOnce(add))
            return false;
    }
    return true;
}

std::optional<SqlRows> SqliteDatabase::query(const SqlStatement &statement)
{
    // Collects what queryEach() delivers. If two result columns share a name, the later value that
    // is not NULL replaces the earlier one. After a failure midway the rows gathered so far are
    // discarded.
    SqlRows rows;
    const bool ok
        = queryEach(statement, [&rows](const QStringList &columns, const QStringList &texts) {
              SqlRow row;
              for (qsizetype c = 0; c < texts.size(); ++c) {
                  if (!texts.at(c).isNull())
                      row.insert(columns.at(c), texts.at(c));
              }
              rows.append(row);
          });
    if (!ok)
        return std::nullopt;
    return rows;
}

bool SqliteDatabase::queryEach(const SqlStatement &statement, const RowReader &each)
{
    sqlite3_stmt *stmt = prepare(statement);
    if (!stmt || !bind(stmt, statement.values))
        return false;
    const int count = sqlite3_column_count(stmt);
    QStringList columns;
    columns.reserve(count);
    for (int c = 0; c < count; ++c) {
        const char *name = sqlite3_column_name(stmt, c);
        columns << (name ? QString::fromUtf8(name) : QString());
    }
    // One list serves all rows and is overwritten each time, so a reader that wants to keep a text
    // has to copy it.
    QStringList texts(count);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        bool any = false;
        for (int c = 0; c < count; ++c) {
            // The text is fetched before its length, because this call may convert a number to
            // UTF-8 and sqlite3_column_bytes() then counts the converted bytes.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            if (!text || columns.at(c).isNull()) {
                texts[c] = QString();
                continue;
            }
            // An empty text stays apart from NULL.
            const int bytes = sqlite3_column_bytes(stmt, c);
            // The length from SQLite is used rather than a search for the terminator, so a text
            // with a zero byte inside is not cut short.
            texts[c] = bytes ? QString::fromUtf8(text, bytes) : QStringLiteral("");
            any = true;
        }
        if (any)
            each(columns, texts);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        fail(QStringLiteral("cannot run query"));
    sqlite3_reset(stmt);
    return ok;
}

bool SqliteDatabase::inTransaction() const
{
    // SQLite switches autocommit off while a transaction is open, so this also notices one that
    // SQLite has rolled back by itself.
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool SqliteDatabase::transaction(const std::function<bool(SqliteDatabase &)> &work)
{
    // Inside an open transaction the work becomes a savepoint: it still
    // stands or falls as a whole, and the outer transaction writes the file.
    const bool nested = inTransaction();
    // Nested levels can share one savepoint name, since SQLite resolves it to the innermost match.
    // EXCLUSIVE takes the lock up front, so a busy file shows before work has run.
    const QString begin = nested ? QStringLiteral("SAVEPOINT lq_work")
                                 : QStringLiteral("BEGIN EXCLUSIVE TRANSACTION");
    const QString commit
        = nested ? QStringLiteral("RELEASE lq_work") : QStringLiteral("COMMIT TRANSACTION");
    if (!execute({ begin, {} }))
        return false;
    if (work(*this) && execute({ commit, {} }))
        return true;
    // Kept aside because the rollback can fail too, for instance when SQLite has already rolled
    // back after a full disk, and its message would hide the real cause.
    const QString error = m_lastError;
    const int code = m_lastErrorCode;
    if (nested) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it
        // removes it, so the outer transaction goes on as before.
        execute({ QStringLiteral("ROLLBACK TO lq_work"), {} });
        execute({ QStringLiteral("RELEASE lq_work"), {} });
    } else {
        execute({ QStringLiteral("ROLLBACK TRANSACTION"), {} });
    }
    m_lastError = error;
    m_lastErrorCode = code;
    return false;
}

} // namespace platform
