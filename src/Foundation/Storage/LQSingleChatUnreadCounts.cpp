#include "LQSingleChatUnreadCounts.h"

#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

#include <QSet>

namespace
{

QString bracketed(const QString &table)
{
    return LQSqlIdentifier::checkSquareBracketsWithString(table);
}

} // namespace

bool LQSingleChatUnreadCounts::prepareFile()
{
    if (!LQDBManager::executeSyncUpdate({ QStringLiteral("CREATE TABLE IF NOT EXISTS [%1] ([name] "
                                                         "TEXT PRIMARY KEY, [unread] INTEGER "
                                                         "NOT NULL DEFAULT 0)")
                                              .arg(kTable),
            {} }))
        return false;
    // The badge's total reads only the conversations with something unread.
    if (!LQDBManager::executeSyncUpdate({ QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_unread] "
                                                         "ON [%1] ([name], [unread]) WHERE "
                                                         "[unread] > 0")
                                              .arg(kTable),
            {} }))
        return false;
    QSet<QString> counted;
    if (!LQDBManager::executeSyncQueryEach(
            { QStringLiteral("SELECT [name] FROM [%1]").arg(kTable), {} },
            [&counted](
                const QStringList &, const QStringList &texts) { counted.insert(texts.at(0)); }))
        return false;
    // Every chat table of a file of the earlier layout.
    LQSqlStatements statements;
    for (const QString &table : LQDBCreateTable::storedSingleChatTables()) {
        if (!counted.contains(table)
            && LQTableStructRegistry::shared().hasColumn(table, QStringLiteral("isread")))
            statements << start(table);
    }
    if (statements.isEmpty())
        return true;
    LQLog(QStringLiteral("--->统计%1个会话的未读消息").arg(statements.size()));
    return LQDBManager::executeSyncMultiUpdate(statements);
}

int LQSingleChatUnreadCounts::count(const QString &table)
{
    const auto rows = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT [unread] FROM [%1] WHERE [name] = ?").arg(kTable), { table } });
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("unread")).toInt() : 0;
}

QHash<QString, int> LQSingleChatUnreadCounts::counts(const QStringList &tables)
{
    // A page of the list asks for a few; the whole list in slices that stay
    // under SQLite's limit of bound values.
    constexpr qsizetype kSlice = 500;
    QHash<QString, int> counts;
    for (qsizetype from = 0; from < tables.size(); from += kSlice) {
        const QStringList slice = tables.mid(from, kSlice);
        QStringList marks(slice.size(), QStringLiteral("?"));
        LQDBManager::executeSyncQueryEach(
            { QStringLiteral("SELECT [name], [unread] FROM [%1] WHERE [unread] != 0 AND [name] IN "
                             "(%2)")
                    .arg(kTable, marks.join(QLatin1Char(','))),
                QVariantList(slice.cbegin(), slice.cend()) },
            [&counts](const QStringList &, const QStringList &texts) {
                counts.insert(texts.at(0), texts.at(1).toInt());
            });
    }
    return counts;
}

qint64 LQSingleChatUnreadCounts::lastRowid(const QString &table)
{
    const auto rows = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT MAX(rowid) AS [last] FROM %1").arg(bracketed(table)), {} });
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("last")).toLongLong() : 0;
}

LQSqlStatement LQSingleChatUnreadCounts::start(const QString &table)
{
    return { QStringLiteral("INSERT OR IGNORE INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) "
                            "FROM %2 WHERE %3")
                 .arg(kTable, bracketed(table), kUnread),
        { table } };
}

LQSqlStatement LQSingleChatUnreadCounts::addAbove(const QString &table, qint64 rowid)
{
    return { QStringLiteral("INSERT INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) FROM %2 WHERE "
                            "rowid > ? AND %3 ON CONFLICT ([name]) DO UPDATE SET [unread] = "
                            "[unread] + excluded.[unread]")
                 .arg(kTable, bracketed(table), kUnread),
        { table, rowid } };
}

LQSqlStatement LQSingleChatUnreadCounts::add(const QString &table, qint64 rows)
{
    return { QStringLiteral(
                 "INSERT INTO [%1] ([name], [unread]) VALUES (?, ?) ON CONFLICT ([name]) "
                 "DO UPDATE SET [unread] = [unread] + excluded.[unread]")
                 .arg(kTable),
        { table, rows } };
}

LQSqlStatement LQSingleChatUnreadCounts::subtract(const QString &table, qint64 rows)
{
    return { QStringLiteral("UPDATE [%1] SET [unread] = MAX(0, [unread] - ?) WHERE [name] = ?")
                 .arg(kTable),
        { rows, table } };
}

LQSqlStatement LQSingleChatUnreadCounts::recount(const QString &table)
{
    return { QStringLiteral("INSERT OR REPLACE INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) "
                            "FROM %2 WHERE %3")
                 .arg(kTable, bracketed(table), kUnread),
        { table } };
}

LQSqlStatements LQSingleChatUnreadCounts::markRead(const QString &table)
{
    // The unread rows are the newest ones (a read mark takes them all), so the
    // walk from the newest end stops after a few rows however long the chat.
    const QString name = bracketed(table);
    return {
        { QStringLiteral("UPDATE %1 SET [isread] = '1' WHERE rowid IN (SELECT rowid FROM %1 WHERE "
                         "%2 ORDER BY rowid DESC LIMIT (SELECT COALESCE(MAX([unread]), -1) FROM "
                         "[%3] WHERE [name] = ?))")
                .arg(name, kUnread, kTable),
            { table } },
        { QStringLiteral("INSERT INTO [%1] ([name], [unread]) VALUES (?, 0) ON CONFLICT ([name]) "
                         "DO UPDATE SET [unread] = 0")
                .arg(kTable),
            { table } },
    };
}
