#include "LQSingleChatPlace.h"

#include "LQDBManager.h"
#include "LQDBSchema.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQSqlBuilder.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"

#include <algorithm>

LQSingleChatPlace::LQSingleChatPlace(QString table, QString peer)
    : m_table(std::move(table))
    , m_peer(std::move(peer))
{
}

std::optional<LQSingleChatPlace> LQSingleChatPlace::of(const QString &fid)
{
    const auto own = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, fid);
    if (!own)
        return std::nullopt;
    if (LQTableStructRegistry::shared().hasTable(own->name))
        return LQSingleChatPlace(own->name, QString());
    return LQSingleChatPlace(kSharedTable, LQSqlIdentifier::canonicalUid(fid));
}

LQSingleChatPlace LQSingleChatPlace::ownTable(const QString &table)
{
    return LQSingleChatPlace(table, QString());
}

bool LQSingleChatPlace::prepareFile()
{
    // The columns of a peer's own table, whichever peer.
    const auto own = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, "1");
    if (!own)
        return false;
    QStringList columns = own->columns;
    if (!columns.contains(kPeer))
        columns << kPeer;
    LQSqlStatements statements
        = LQSqlBuilder::convertCreateTableSQLArrayWithDictionary({ { kSharedTable, columns } });
    if (statements.isEmpty())
        return false;
    // A message is found by msgid; a history page walks time from the
    // newest end. Marking read and counting find a peer's unread rows in an
    // index of those rows alone: a walk by time would pass every read row
    // stamped after an unread one (a sender whose clock runs behind), the
    // whole conversation at worst. It holds only unread rows, so it stays
    // small and costs only their inserts. Made here at every login, so an
    // earlier run's file gets the indexes it lacks.
    const QString table = LQSqlIdentifier::checkSquareBracketsWithString(kSharedTable);
    const struct {
        QString name;
        QStringList columns;
        QString where; // a condition on isread: the index of the rows it holds
    } indexes[] = {
        { QStringLiteral("peer_msgid"), { kPeer, QStringLiteral("msgid") }, {} },
        { QStringLiteral("peer_time"), { kPeer, QStringLiteral("time") }, {} },
        { QStringLiteral("peer_unread"), { kPeer },
            QStringLiteral(" WHERE ") + LQSingleChatUnreadCounts::kUnread },
    };
    for (const auto &index : indexes) {
        const QStringList named
            = index.where.isEmpty() ? index.columns : index.columns + QStringList { "isread" };
        if (!std::all_of(named.begin(), named.end(),
                [&columns](const QString &column) { return columns.contains(column); }))
            continue;
        statements << LQSqlStatement {
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ([%3])%4")
                .arg(LQSqlIdentifier::checkSquareBracketsWithString(
                         kSharedTable + QLatin1Char('_') + index.name),
                    table, index.columns.join(QStringLiteral("], [")), index.where),
            {}
        };
    }
    if (!LQDBManager::executeSyncMultiUpdate(statements))
        return false;
    LQTableStructRegistry::shared().registerTable(kSharedTable, columns);
    // A shared table of an earlier run may lack columns: they are added.
    return LQDBSchema::verifyTableStructWithStructDict({ { kSharedTable, columns } });
}

QString LQSingleChatPlace::quotedTable() const
{
    return LQSqlIdentifier::checkSquareBracketsWithString(m_table);
}

bool LQSingleChatPlace::exists() const
{
    return LQTableStructRegistry::shared().hasTable(m_table);
}

QString LQSingleChatPlace::countKey() const
{
    return isShared() ? sharedCountKey(m_peer) : m_table;
}

QString LQSingleChatPlace::sharedCountKey(const QString &peer)
{
    // No table's name holds a colon.
    return kSharedTable + QLatin1Char(':') + peer;
}

QString LQSingleChatPlace::peerOfCountKeySql(const QString &column)
{
    // Both forms are the storage layer's own names: no outside text.
    const QString shared = sharedCountKey(QString());
    const QString pattern
        = LQDBTableCatalog::shared().peerTablePattern(LQDBTableCatalog::kSingleChat);
    const qsizetype uidAt = qMax(pattern.indexOf(QLatin1String("%1")), qsizetype(0));
    return QStringLiteral("(CASE WHEN substr(%1, 1, %2) = '%3' THEN substr(%1, %4) ELSE "
                          "substr(%1, %5, length(%1) - %6) END)")
        .arg(column)
        .arg(shared.size())
        .arg(shared)
        .arg(shared.size() + 1)
        .arg(uidAt + 1)
        .arg(pattern.size() - 2);
}

QString LQSingleChatPlace::peerAnd() const
{
    return isShared() ? QStringLiteral("[peer] = ? AND ") : QString();
}

QVariantList LQSingleChatPlace::peerValues() const
{
    return isShared() ? QVariantList { m_peer } : QVariantList {};
}

QVariantMap LQSingleChatPlace::where(QVariantMap where) const
{
    if (isShared())
        where.insert(kPeer, m_peer);
    return where;
}

QVariantList LQSingleChatPlace::rows(QVariantList rows, const QStringList &keys) const
{
    if (!isShared())
        return rows;
    for (QVariant &value : rows) {
        QVariantMap row = value.toMap();
        const bool keyed = std::any_of(keys.begin(), keys.end(), [&row](const QString &key) {
            const QVariant held = row.value(key);
            return held.isValid() && !held.isNull();
        });
        if (keyed) {
            row.insert(kPeer, m_peer);
            value = row;
        }
    }
    return rows;
}

QStringList LQSingleChatPlace::keys(const QStringList &keys) const
{
    return isShared() ? QStringList { kPeer } + keys : keys;
}
