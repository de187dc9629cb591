/*
 * Runs SQL against the one open database file, whose DatabaseQueue the singleton holds.
 * initDataBaseWithName must open a file first; without a queue, statements are refused and logged.
 * A call hands a closure to the queue, waits for it or takes a callback, and gets back an Outcome
 * that is logged off the queue. Batches add shared state: a depth, a failed flag and a list of
 * functions to run afterwards. While the depth is above zero, one failed synchronous write marks
 * the batch, later ones are refused, and runTransaction rolls everything back.
 */
#include "LQDBManager.h"

#include "DatabaseQueue.h"
#include "LQNotificationCenter.h"
#include "LQSqlIdentifier.h"
#include "Log.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace
{

// Kept without the dot, because it is compared with QFileInfo::suffix(), which gives only the text
// after the last dot.
const QString kExtension = QStringLiteral("sqlite");

// Accepts 1 to 128 characters, the first a letter, digit or underscore. A slash never matches and
// neither does a leading dot, so "a/b" and ".." are refused and the path built from the name stays
// directly under the data directory.
bool isPlainFileName(const QString &name)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_][A-Za-z0-9_.-]{0,127}")));
    return pattern.match(name).hasMatch();
}

// Work on the queue reports its failure as text; the caller's thread logs it.
struct Outcome {
    bool ok = false;
    QString error;
    // Set only by query(). An empty list here is a query that ran and matched nothing; nullopt is
    // one that failed, or an update.
    std::optional<LQRows> rows;
    bool full = false; // failed for a full disk
    void log() const
    {
        if (!error.isEmpty())
            LQLog(error);
    }
};

// Compared with differences of RunLoop's nowMs() in noteUpdate, so it is a span of ten seconds,
// not a point in time.
constexpr qint64 kDiskFullNoticeMs = 10'000;

QString openFailure(const platform::SqliteDatabase &db)
{
    return QStringLiteral("--->Failure to open database file with message '%1'.")
        .arg(db.lastError());
}

// Runs on the queue. The first statement that fails ends the loop, and the false it returns fails
// the whole transaction: with three statements and a failing second, the third is never executed.
Outcome updateInTransaction(platform::SqliteDatabase &db, const LQSqlStatements &statements)
{
    if (!db.isOpen())
        return { false, openFailure(db), {} };
    const bool ok = db.transaction([&statements](platform::SqliteDatabase &d) {
        for (const LQSqlStatement &statement : statements) {
            if (!d.execute(statement))
                return false;
        }
        return true;
    });
    // The error text and the full-disk flag are read here, still on the queue, before another
    // statement can replace the connection's last error.
    return { ok, ok ? QString() : QStringLiteral("--->执行SQL语句失败: %1").arg(db.lastError()), {},
        !ok && db.lastErrorIsFull() };
}

Outcome query(platform::SqliteDatabase &db, const LQSqlStatement &statement)
{
    if (!db.isOpen())
        return { false, openFailure(db), {} };
    std::optional<LQRows> rows = db.query(statement);
    if (!rows)
        return { false, QStringLiteral("--->执行查询SQL语句失败: %1").arg(db.lastError()), {} };
    return { true, {}, std::move(rows) };
}

} // namespace

LQDBManager &LQDBManager::getInstance()
{
    static LQDBManager manager;
    return manager;
}

// Constructor and destructor are defined here, where DatabaseQueue.h is included: destroying the
// queue through its pointer needs the complete type.
LQDBManager::LQDBManager() = default;
LQDBManager::~LQDBManager() = default;

// Returns an empty string for a refused name, which callers test for; whether the file exists is
// not looked at.
QString LQDBManager::getDBPathWithName(const QString &name)
{
    if (name.isEmpty()) {
        LQLog(QStringLiteral("--->获取数据库文件路径失败，dbName为空"));
        return {};
    }
    if (!isPlainFileName(name)) {
        LQLog(QStringLiteral("--->获取数据库文件路径失败，dbName不是合规的文件名"));
        return {};
    }
    // "chat" becomes "chat.sqlite" and "chat.sqlite" stays as it is, but "chat.db" becomes
    // "chat.db.sqlite". The comparison minds case, so "chat.SQLITE" gets the extension too.
    const QString fileName
        = QFileInfo(name).suffix() == kExtension ? name : name + '.' + kExtension;
    return platform::Settings::shared().dataDir() + '/' + fileName;
}

// Replaces the open file with the named one. A refused name returns before anything is touched, so
// the previous file then stays open.
bool LQDBManager::initDataBaseWithName(const QString &name)
{
    if (name.isEmpty()) {
        LQLog(QStringLiteral("--->初始化数据库失败，数据库名字为空。"));
        return false;
    }
    const QString path = getDBPathWithName(name);
    if (path.isEmpty())
        return false;
    auto &self = getInstance();
    self.m_dbQueue.reset(); // finishes the previous file's queued work first
    self.m_dbQueue = std::make_unique<platform::DatabaseQueue>(path);
    // Lets runTransaction notice that the file it began on was replaced while its work ran.
    ++self.m_fileGeneration;
    // The next user is told of a full disk afresh, not kept quiet by the last
    // file's notice (and the time of that notice may be of another clock).
    self.m_diskFullNoticeMs = -1;
    // WAL with NORMAL syncing: a commit is one append to the log, synced at
    // checkpoints; a crash loses at most the last commits, never the file.
    // The page cache may grow to hold the schema of thousands of
    // conversations: every CREATE reads all of it.
    self.m_dbQueue->async([](platform::SqliteDatabase &db) {
        // Queued right after the queue is made, so these settings come before any statement of a
        // caller. WAL mode is stored in the file, but synchronous and cache_size belong to the
        // connection and must be set at each opening.
        if (db.isOpen()) {
            db.execute({ QStringLiteral("PRAGMA journal_mode = WAL"), {} });
            db.execute({ QStringLiteral("PRAGMA synchronous = NORMAL"), {} });
            // SQLite reads a negative cache_size as KiB and a positive one as a number of pages,
            // hence the minus sign.
            db.execute({ QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB), {} });
        }
    });
    return self.m_dbQueue->isOpen() && QFile::exists(path);
}

bool LQDBManager::deleteDataBaseWithName(const QString &name)
{
    if (name.isEmpty()) {
        LQLog(QStringLiteral("--->删除数据库失败，数据库名字为空。"));
        return false;
    }
    const QString path = getDBPathWithName(name);
    if (path.isEmpty() || !QFile::exists(path)) {
        LQLog(QStringLiteral("--->删除数据库失败，没有发现数据库文件。"));
        return false;
    }
    // The log and its index go with the file, or a new file would replay them.
    for (const char *suffix : { "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    // Only the removal of the main file decides the result; the two side files may well not exist,
    // so their results are ignored.
    return QFile::remove(path);
}

// Readable is also the answer when no file is open or when the query failed for a reason other
// than unreadable content, such as a lock. Only an unreadable schema leads to the page check.
LQDBManager::FileState LQDBManager::openFileState()
{
    auto &queue = getInstance().m_dbQueue;
    if (!queue)
        return FileState::Readable;
    using Check = platform::SqliteDatabase::PageCheck;
    std::optional<Check> pages;
    QString error;
    // Reading the schema reads the file's header and every page of the schema.
    queue->sync([&pages, &error](platform::SqliteDatabase &db) {
        // The order matters: lastErrorIsUnreadable() is about the query just tried, so it is asked
        // only after that query has failed. On this early return pages stays unset, which the
        // caller below takes as Readable.
        if (!db.isOpen() || db.query({ QStringLiteral("SELECT count(*) FROM [sqlite_master]"), {} })
            || !db.lastErrorIsUnreadable())
            return;
        // A schema entry of a newer SQLite reads as damage too: the pages tell.
        error = db.lastError();
        pages = platform::SqliteDatabase::checkPages(db.path());
    });
    if (!pages)
        return FileState::Readable;
    // Indexed by the numeric value of PageCheck, so the texts must stay in the order of its
    // enumerators.
    static const QStringList kChecks { QStringLiteral("完好"), QStringLiteral("损坏"),
        QStringLiteral("无法检查") };
    LQLog(QStringLiteral("--->数据库文件无法读取(%1), 页面检查: %2")
              .arg(error, kChecks.value(int(*pages))));
    // A file not known to be damaged is never set aside: it may hold the history.
    return *pages == Check::Damaged ? FileState::Damaged : FileState::SchemaUnreadable;
}

// Leaves the file generation as it is, which is why runTransaction tests the queue pointer as well
// as the generation.
void LQDBManager::closeDataBase()
{
    getInstance().m_dbQueue.reset();
}

namespace
{

// Moves every part (from, to) or none: when one cannot be moved, the parts
// moved before it go back. False (logged) when not all moved.
bool moveTogether(const QList<std::pair<QString, QString>> &parts)
{
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // QFile::rename does not overwrite: an existing target makes it fail, and the move is
        // undone.
        if (QFile::rename(parts[i].first, parts[i].second))
            continue;
        LQLog(QStringLiteral("--->数据库文件移动失败: %1").arg(parts[i].first));
        // Undoes in reverse from the part before the failed one: if index 2 fails, 1 and then 0 go
        // back. A part that cannot go back is logged and keeps its new name, while the others are
        // still tried.
        for (qsizetype back = i - 1; back >= 0; --back) {
            if (!QFile::rename(parts[back].second, parts[back].first))
                LQLog(QStringLiteral("--->数据库文件未能移回, 保留在 %1").arg(parts[back].second));
        }
        return false;
    }
    return true;
}

} // namespace

// Returns the new path of the main file, or an empty string when there was nothing to move or the
// move failed. If the file is the open one its queue is closed first and not reopened, so the
// caller must call initDataBaseWithName again.
QString LQDBManager::setAsideDataBaseWithName(const QString &name)
{
    const QString path = getDBPathWithName(name);
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    auto &self = getInstance();
    if (self.m_dbQueue && self.m_dbQueue->path() == path)
        self.m_dbQueue.reset();
    // The log belongs to the file: beside the new one it would be replayed into it.
    static const QStringList kParts { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") };
    // A name is free only if none of its three parts exists: a leftover "-wal" alone would block
    // the move or end up beside the wrong file.
    const auto nameIsFree = [](const QString &aside) {
        return std::none_of(kParts.begin(), kParts.end(),
            [&aside](const QString &part) { return QFile::exists(aside + part); });
    };
    // UTC keeps the stamps in one order whatever the time zone of the machine.
    const QString stamp
        = QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs(), Qt::UTC)
              .toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // For a stamp S the names tried end in ".unreadable-S", then ".unreadable-S-2", then
    // ".unreadable-S-3", until one is free.
    for (int n = 2; !nameIsFree(aside); ++n)
        aside = path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    QList<std::pair<QString, QString>> parts;
    for (const QString &part : kParts) {
        // The main file, whose suffix is empty, was found to exist above and goes in
        // unconditionally; a side file is listed only if present, as renaming a missing one would
        // fail the whole move.
        if (part.isEmpty() || QFile::exists(path + part))
            parts.append({ path + part, aside + part });
    }
    if (!moveTogether(parts)) {
        LQLog(QStringLiteral("--->无法读取的数据库文件移动失败, 已留在原处: %1").arg(path));
        return {};
    }
    LQLog(QStringLiteral("--->数据库文件无法读取, 已移至 %1").arg(aside));
    return aside;
}

// Takes one query for the table names and one more for each table. Column names keep their stored
// case here, unlike in getTableStructWithTableName. A failed first query gives an empty
// dictionary.
LQTableStructDict LQDBManager::getDBStructDict()
{
    LQTableStructDict tables;
    // The underscore is escaped because LIKE takes it as any single character: "sqlite_sequence"
    // is left out, while a table called "sqlitedata" is still listed.
    const auto names = executeSyncQuery(
        { QStringLiteral("SELECT [name] FROM [sqlite_master] WHERE [type] = 'table' "
                         "AND [name] NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
            {} });
    for (const QVariantMap &row : names.value_or(LQRows {})) {
        const QString table = row.value("name").toString();
        const auto columns = executeSyncQuery(
            { QStringLiteral("SELECT [name] FROM pragma_table_info(?)"), { table } });
        QStringList names;
        for (const QVariantMap &column : columns.value_or(LQRows {}))
            names << column.value("name").toString();
        if (table.isEmpty() || names.isEmpty()) {
            LQLog(QStringLiteral("--->获取数据库表结构错误，表名或者字段名数组为空"));
            continue;
        }
        tables.insert(table, names);
    }
    return tables;
}

// Names come back in lower case, so compare them with lower-case text. An unknown table and a
// failed query both give an empty list.
QStringList LQDBManager::getTableStructWithTableName(const QString &table)
{
    if (table.isEmpty()) {
        LQLog(QStringLiteral("--->根据表名查询表结构失败，表名为空"));
        return {};
    }
    // The table name is a bound argument of the pragma function, never SQL text.
    const auto rows = executeSyncQuery(
        { QStringLiteral("SELECT [name] FROM pragma_table_info(?)"), { table } });
    QStringList columns;
    for (const QVariantMap &row : rows.value_or(LQRows {}))
        columns << row.value("name").toString().toLower();
    return columns;
}

// Where the synchronous statement lists end up. The closure may capture by reference because
// sync() returns only after it has run; logging and noteUpdate then happen on the calling thread.
bool LQDBManager::runUpdate(const LQSqlStatements &statements)
{
    if (!m_dbQueue) {
        LQLog(QStringLiteral("--->执行SQL语句失败，dbQueue为nil"));
        return false;
    }
    if (refusedInFailedTransaction())
        return false;
    Outcome outcome;
    m_dbQueue->sync(
        [&](platform::SqliteDatabase &db) { outcome = updateInTransaction(db, statements); });
    outcome.log();
    noteUpdate(outcome.ok, outcome.full);
    return outcome.ok;
}

// True only inside a batch that already has a failed write. That batch will be rolled back, so
// further writes would be lost anyway.
bool LQDBManager::refusedInFailedTransaction() const
{
    if (m_transactionDepth == 0 || !m_transactionFailed)
        return false;
    LQLog(QStringLiteral("--->批量事务中已有写入失败，不再写入"));
    return true;
}

// Keeps the books after a write: a failure inside a batch marks the whole batch, and a full disk
// also sends a notification, at most one per kDiskFullNoticeMs.
void LQDBManager::noteUpdate(bool ok, bool full)
{
    if (!ok && m_transactionDepth > 0)
        m_transactionFailed = true;
    if (!full)
        return;
    // Told once in a while: a full disk fails every write until it has room.
    const qint64 now = platform::RunLoop::main().nowMs();
    // A negative time means no notice yet for this file. After a notice at 5000, a full disk at
    // 14999 stays quiet and one at 15000 is told again.
    if (m_diskFullNoticeMs >= 0 && now - m_diskFullNoticeMs < kDiskFullNoticeMs)
        return;
    m_diskFullNoticeMs = now;
    afterTransaction([] { LQNotificationCenter::sendNotificationWithName(kDiskFullNotification); });
}

// Runs fn at once outside a batch; inside one it waits until the outermost batch has ended.
// Waiting functions run in the order added, and they run after a rollback too, so fn must not
// assume that the writes were kept.
void LQDBManager::afterTransaction(std::function<void()> fn)
{
    auto &self = getInstance();
    if (self.m_transactionDepth > 0)
        self.m_afterTransaction.push_back(std::move(fn));
    else
        fn();
}

void LQDBManager::runAfterTransaction()
{
    // The list is emptied before the first function runs, so a function that starts a batch and
    // adds new entries does not change the list being walked.
    for (const auto &fn : std::exchange(m_afterTransaction, {}))
        fn();
}

bool LQDBManager::executeSyncUpdate(const LQSqlStatement &statement)
{
    if (statement.text.trimmed().isEmpty()) {
        LQLog(QStringLiteral("--->执行SQL语句失败，SQL语句为空"));
        return false;
    }
    return getInstance().runUpdate({ statement });
}

bool LQDBManager::executeSyncMultiUpdate(const LQSqlStatements &statements)
{
    if (statements.isEmpty()) {
        LQLog(QStringLiteral("--->批量执行SQL语句失败，SQL语句数组为空"));
        return false;
    }
    return getInstance().runUpdate(statements);
}

// Like runUpdate, but the caller's function works on the database directly, on the queue, and
// fails the transaction by returning false.
bool LQDBManager::executeSyncTransaction(
    const std::function<bool(platform::SqliteDatabase &)> &work)
{
    auto &self = getInstance();
    if (!self.m_dbQueue) {
        LQLog(QStringLiteral("--->执行SQL语句失败，dbQueue为nil"));
        return false;
    }
    if (self.refusedInFailedTransaction())
        return false;
    Outcome outcome;
    self.m_dbQueue->sync([&](platform::SqliteDatabase &db) {
        if (!db.isOpen()) {
            outcome = { false, openFailure(db), {} };
            return;
        }
        outcome.ok = db.transaction(work);
        if (!outcome.ok) {
            outcome.error = QStringLiteral("--->执行SQL语句失败: %1").arg(db.lastError());
            outcome.full = db.lastErrorIsFull();
        }
    });
    outcome.log();
    self.noteUpdate(outcome.ok, outcome.full);
    return outcome.ok;
}

// One statement text is run for all rows in a single transaction. An empty list of rows counts as
// a failure, not as nothing to do.
bool LQDBManager::executeSyncEachUpdate(const QString &text, const QList<QVariantList> &rows)
{
    if (!getInstance().m_dbQueue || text.isEmpty() || rows.isEmpty()) {
        LQLog(QStringLiteral("--->批量执行SQL语句失败，dbQueue为nil或SQL语句为空"));
        return false;
    }
    return executeSyncTransaction(
        [&](platform::SqliteDatabase &d) { return d.executeEach(text, rows); });
}

bool LQDBManager::executeSyncInsertEachAbsent(
    const QString &lookup, const QString &insert, const QList<QVariantList> &rows, qsizetype keyAt)
{
    return canInsertEach(insert, rows.size())
        && executeSyncTransaction([&](platform::SqliteDatabase &d) {
               return d.insertEachAbsent(lookup, insert, rows, keyAt);
           });
}

bool LQDBManager::executeSyncInsertEachAbsent(
    const QString &lookup, const QString &insert, const QList<QStringList> &rows, qsizetype keyAt)
{
    return canInsertEach(insert, rows.size())
        && executeSyncTransaction([&](platform::SqliteDatabase &d) {
               return d.insertEachAbsentText(lookup, insert, rows, keyAt);
           });
}

// Shared check of both insert forms, made before any transaction starts. No rows is a refusal here
// as well, so callers with possibly empty input should test it first.
bool LQDBManager::canInsertEach(const QString &insert, qsizetype rows)
{
    if (!getInstance().m_dbQueue || insert.isEmpty() || rows == 0) {
        LQLog(QStringLiteral("--->批量执行SQL语句失败，dbQueue为nil或SQL语句为空"));
        return false;
    }
    return true;
}

// At most one of the two callbacks is called, and either may be empty. A refused statement calls
// failure before this function returns, so the caller must be ready for that as well as for a
// later answer.
void LQDBManager::executeAsyncUpdate(
    const LQSqlStatement &statement, LQDBSuccess success, LQDBFailure failure)
{
    if (statement.text.trimmed().isEmpty()) {
        LQLog(QStringLiteral("--->异步执行SQL语句失败，SQL语句为空"));
        if (failure)
            failure();
        return;
    }
    executeAsyncMultiUpdate({ statement }, std::move(success), std::move(failure));
}

void LQDBManager::executeAsyncMultiUpdate(
    const LQSqlStatements &statements, LQDBSuccess success, LQDBFailure failure)
{
    auto &queue = getInstance().m_dbQueue;
    if (statements.isEmpty() || !queue) {
        LQLog(statements.isEmpty() ? QStringLiteral("--->异步批量执行SQL语句失败，SQL语句数组为空")
                                   : QStringLiteral("--->执行SQL语句失败，dbQueue为nil"));
        if (failure)
            failure();
        return;
    }
    // The statements are captured by value, since the caller has usually returned before the queue
    // reaches them.
    queue->async<Outcome>(
        [statements](platform::SqliteDatabase &db) { return updateInTransaction(db, statements); },
        [success = std::move(success), failure = std::move(failure)](Outcome outcome) {
            outcome.log();
            if (outcome.full)
                getInstance().noteUpdate(false, true);
            // The second test asks for a failed outcome again because a success without a success
            // callback falls through to it.
            if (outcome.ok && success)
                success();
            else if (!outcome.ok && failure)
                failure();
        });
}

// Common path of the synchronous reads. Unlike a write, a read is still allowed in a failed batch,
// and its own failure does not mark the batch.
bool LQDBManager::runSyncQuery(
    const LQSqlStatement &statement, const std::function<bool(platform::SqliteDatabase &)> &work)
{
    if (statement.text.trimmed().isEmpty()) {
        LQLog(QStringLiteral("--->执行查询SQL语句失败，SQL语句为空"));
        return false;
    }
    auto &queue = getInstance().m_dbQueue;
    if (!queue) {
        LQLog(QStringLiteral("--->执行查询SQL语句失败，dbQueue为nil"));
        return false;
    }
    Outcome outcome;
    queue->sync([&](platform::SqliteDatabase &db) {
        if (!db.isOpen())
            outcome = { false, openFailure(db), {} };
        else if (!(outcome.ok = work(db)))
            outcome.error = QStringLiteral("--->执行查询SQL语句失败: %1").arg(db.lastError());
    });
    outcome.log();
    return outcome.ok;
}

std::optional<LQRows> LQDBManager::executeSyncQuery(const LQSqlStatement &statement)
{
    // Filled by the closure on the queue while this thread waits. An empty list means no row
    // matched; nullopt means the query did not run or failed.
    std::optional<LQRows> rows;
    if (!runSyncQuery(statement,
            [&](platform::SqliteDatabase &db) { return (rows = db.query(statement)).has_value(); }))
        return std::nullopt;
    return rows;
}

// Rows are handed to each from within the closure, so it runs on the queue while the caller waits,
// and no LQRows is built.
bool LQDBManager::executeSyncQueryEach(const LQSqlStatement &statement, const LQDBRowReader &each)
{
    return runSyncQuery(
        statement, [&](platform::SqliteDatabase &db) { return db.queryEach(statement, each); });
}

void LQDBManager::executeAsyncQuery(
    const LQSqlStatement &statement, LQDBRowsSuccess success, LQDBFailure failure)
{
    auto &queue = getInstance().m_dbQueue;
    if (statement.text.trimmed().isEmpty() || !queue) {
        LQLog(queue ? QStringLiteral("--->异步执行查询SQL语句失败，SQL语句为空")
                    : QStringLiteral("--->执行查询SQL语句失败，dbQueue为nil"));
        if (failure)
            failure();
        return;
    }
    queue->async<Outcome>(
        [statement](platform::SqliteDatabase &db) { return query(db, statement); },
        [success = std::move(success), failure = std::move(failure)](Outcome outcome) {
            outcome.log();
            // Having rows is the test of success here: query() sets them only when it succeeded,
            // even if the list is empty.
            if (outcome.rows && success)
                success(*outcome.rows);
            else if (!outcome.rows && failure)
                failure();
        });
}

bool LQDBManager::executeInTransaction(const std::function<void()> &work)
{
    auto &self = getInstance();
    // A nested call joins the outer batch. Its true means only that nothing has failed so far: a
    // later failure in the outer work still undoes it. Without a queue the work runs all the same,
    // each statement is refused, and the result is false.
    if (self.m_transactionDepth > 0 || !self.m_dbQueue) {
        work();
        return self.m_transactionDepth > 0 && !self.m_transactionFailed;
    }
    const bool kept = self.runTransaction(work);
    // Called once the batch has been committed or rolled back and the depth is zero again, so
    // these functions can write on their own.
    self.runAfterTransaction();
    return kept;
}

bool LQDBManager::executeInTransactionOnQueue(const std::function<void()> &work)
{
    auto &self = getInstance();
    if (self.m_transactionDepth > 0 || !self.m_dbQueue)
        return executeInTransaction(work);
    // One crossing for the whole transaction. The caller is parked meanwhile,
    // so the work may read what its thread owns (the session, the table list).
    bool kept = false;
    // runTransaction and the calls inside work use sync() again from here, so sync() has to run
    // its closure in place when already on the queue; otherwise the queue would wait for itself.
    self.m_dbQueue->sync(
        [&self, &work, &kept](platform::SqliteDatabase &) { kept = self.runTransaction(work); });
    self.runAfterTransaction();
    return kept;
}

// Saves a crossing to the queue for each read when work makes many of them. No transaction is
// opened.
void LQDBManager::executeReadsOnQueue(const std::function<void()> &work)
{
    auto &queue = getInstance().m_dbQueue;
    if (!queue)
        return work(); // each read says why it cannot run
    queue->sync([&work](platform::SqliteDatabase &) { work(); });
}

// Runs the outermost batch: begin, work, then commit or roll back. True only if the commit
// succeeded. The work runs even when BEGIN failed, and the result is then false although single
// writes may have been kept.
bool LQDBManager::runTransaction(const std::function<void()> &work)
{
    // Remembered to compare after the work: if it opened another file, a COMMIT would go to a
    // connection that never began this transaction.
    const int generation = m_fileGeneration;
    Outcome begun;
    m_dbQueue->sync([&begun](platform::SqliteDatabase &db) {
        begun.ok = db.isOpen() && db.execute({ QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"), {} });
        if (!begun.ok)
            begun.error = QStringLiteral("--->开启批量事务失败: %1").arg(db.lastError());
    });
    begun.log();

    // Cleared before the depth rises, so that only failures of this batch count.
    m_transactionFailed = false;
    ++m_transactionDepth;
    work(); // without the transaction, each call still has its own
    --m_transactionDepth;

    // A file opened meanwhile closed ours, and its open transaction with it.
    if (!begun.ok || m_fileGeneration != generation || !m_dbQueue)
        return false;
    // One failed write fails them all: nothing of the work stays.
    const bool keep = !m_transactionFailed;
    Outcome ended;
    m_dbQueue->sync([&ended, keep](platform::SqliteDatabase &db) {
        // ended.ok stays false on this path, so a rolled back batch is reported as not kept.
        if (!keep) {
            db.execute({ QStringLiteral("ROLLBACK TRANSACTION"), {} });
            ended.error = QStringLiteral("--->批量事务中有写入失败，已回滚");
            return;
        }
        ended.ok = db.execute({ QStringLiteral("COMMIT TRANSACTION"), {} });
        if (!ended.ok) {
            // Text and flag are taken before the ROLLBACK, which would replace the last error. The
            // ROLLBACK is needed because a COMMIT that fails, for a full disk say, can leave the
            // transaction open and block the next BEGIN.
            ended.error = QStringLiteral("--->提交批量事务失败: %1").arg(db.lastError());
            ended.full = db.lastErrorIsFull();
            db.execute({ QStringLiteral("ROLLBACK TRANSACTION"), {} });
        }
    });
    ended.log();
    m_transactionFailed = false;
    if (ended.full)
        noteUpdate(false, true);
    return ended.ok;
}
