#include "LQSingleChatUnreadCounts.h"

#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

#include <QSet>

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
            statements << start(LQSingleChatPlace::ownTable(table));
    }
    // The shared table's peers, when the counts were lost.
    const QString shared = LQSingleChatPlace::kSharedTable;
    if (counted.isEmpty()
        && LQTableStructRegistry::shared().hasColumn(shared, QStringLiteral("isread")))
        statements << LQSqlStatement {
            QStringLiteral("INSERT OR IGNORE INTO [%1] ([name], [unread]) SELECT "
                           "? || [peer], COUNT(*) FROM [%2] WHERE %3 GROUP BY [peer]")
                .arg(kTable, shared, kUnread),
            { LQSingleChatPlace::sharedCountKey(QString()) }
        };
    if (statements.isEmpty())
        return true;
    LQLog(QStringLiteral("--->统计%1个会话的未读消息").arg(statements.size()));
    return LQDBManager::executeSyncMultiUpdate(statements);
}

int LQSingleChatUnreadCounts::count(const LQSingleChatPlace &place)
{
    const auto rows = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT [unread] FROM [%1] WHERE [name] = ?").arg(kTable),
            { place.countKey() } });
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("unread")).toInt() : 0;
}

QHash<QString, int> LQSingleChatUnreadCounts::counts(const QStringList &keys)
{
    // A page of the list asks for a few; the whole list in slices that stay
    // under SQLite's limit of bound values.
    constexpr qsizetype kSlice = 500;
    QHash<QString, int> counts;
    for (qsizetype from = 0; from < keys.size(); from += kSlice) {
        const QStringList slice = keys.mid(from, kSlice);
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

qint64 LQSingleChatUnreadCounts::lastRowid(const LQSingleChatPlace &place)
{
    // The whole shared table's: its other peers' rows lie below it too.
    const auto rows = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT MAX(rowid) AS [last] FROM %1").arg(place.quotedTable()), {} });
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("last")).toLongLong() : 0;
}

LQSqlStatement LQSingleChatUnreadCounts::start(const LQSingleChatPlace &place)
{
    return { QStringLiteral("INSERT OR IGNORE INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) "
                            "FROM %2 WHERE %3%4")
                 .arg(kTable, place.quotedTable(), place.peerAnd(), kUnread),
        QVariantList { place.countKey() } + place.peerValues() };
}

LQSqlStatement LQSingleChatUnreadCounts::addAbove(const LQSingleChatPlace &place, qint64 rowid)
{
    // The rows above it are the few just inserted: read by rowid ("+" keeps
    // the peer's index, which would read all of the peer's rows, out of it).
    const QString peer = place.isShared() ? QStringLiteral("+[peer] = ? AND ") : QString();
    return { QStringLiteral("INSERT INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) FROM %2 WHERE "
                            "rowid > ? AND %3%4 ON CONFLICT ([name]) DO UPDATE SET [unread] = "
                            "[unread] + excluded.[unread]")
                 .arg(kTable, place.quotedTable(), peer, kUnread),
        QVariantList { place.countKey(), rowid } + place.peerValues() };
}

LQSqlStatement LQSingleChatUnreadCounts::add(const LQSingleChatPlace &place, qint64 rows)
{
    return { QStringLiteral(
                 "INSERT INTO [%1] ([name], [unread]) VALUES (?, ?) ON CONFLICT ([name]) "
                 "DO UPDATE SET [unread] = [unread] + excluded.[unread]")
                 .arg(kTable),
        { place.countKey(), rows } };
}

LQSqlStatement LQSingleChatUnreadCounts::subtract(const LQSingleChatPlace &place, qint64 rows)
{
    return { QStringLiteral("UPDATE [%1] SET [unread] = MAX(0, [unread] - ?) WHERE [name] = ?")
                 .arg(kTable),
        { rows, place.countKey() } };
}

LQSqlStatement LQSingleChatUnreadCounts::recount(const LQSingleChatPlace &place)
{
    return { QStringLiteral("INSERT OR REPLACE INTO [%1] ([name], [unread]) SELECT ?, COUNT(*) "
                            "FROM %2 WHERE %3%4")
                 .arg(kTable, place.quotedTable(), place.peerAnd(), kUnread),
        QVariantList { place.countKey() } + place.peerValues() };
}

LQSqlStatements LQSingleChatUnreadCounts::markRead(const LQSingleChatPlace &place)
{
    const QString name = place.quotedTable();
    const LQSqlStatement clear { QStringLiteral("INSERT INTO [%1] ([name], [unread]) VALUES (?, 0) "
                                                "ON CONFLICT ([name]) DO UPDATE SET [unread] = 0")
                                     .arg(kTable),
        { place.countKey() } };
    // The shared table's unread rows have an index of their own (the
    // condition is the index's, word for word, or it is not used): the mark
    // reads them alone, however they lie in time.
    if (place.isShared())
        return { { QStringLiteral("UPDATE %1 SET [isread] = '1' WHERE [peer] = ? AND %2")
                         .arg(name, kUnread),
                     place.peerValues() },
            clear };
    // A table of its own: the unread rows are the newest ones (a read mark
    // takes them all), so the walk from the newest row stops after as many
    // as are counted (every one when there is no count), however long the
    // chat.
    return {
        { QStringLiteral("UPDATE %1 SET [isread] = '1' WHERE rowid IN (SELECT rowid FROM %1 WHERE "
                         "%2 ORDER BY rowid DESC LIMIT (SELECT COALESCE(MAX([unread]), -1) FROM "
                         "[%3] WHERE [name] = ?))")
                .arg(name, kUnread, kTable),
            { place.countKey() } },
        clear,
    };
}
