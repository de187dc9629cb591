/*
 * Holds one process-wide list of the tables a user's file needs, and builds a conversation's table
 * name from its kind and the peer's uid.
 */
#include "LQDBTableCatalog.h"

#include "LQSqlIdentifier.h"
#include "LQStorageTables.h"
#include "Log.h"

LQDBTableCatalog &LQDBTableCatalog::shared()
{
    static LQDBTableCatalog catalog;
    return catalog;
}

LQDBTableCatalog::LQDBTableCatalog()
{
    // Handed this object because calling shared() from here would re-enter the static's unfinished
    // initialisation.
    LQStorageTables::registerTables(*this);
}

void LQDBTableCatalog::addLoginTable(const QString &table, const QStringList &columns)
{
    m_loginTables.insert(table, columns);
}

void LQDBTableCatalog::setPeerTable(
    const QString &kind, const QString &namePattern, const QStringList &columns)
{
    m_peerTables.insert(kind, { namePattern, columns });
}

std::optional<LQDBTableCatalog::PeerTable> LQDBTableCatalog::peerTable(
    const QString &kind, const QString &peerUid) const
{
    const auto it = m_peerTables.constFind(kind);
    if (it == m_peerTables.constEnd()) {
        LQLog(QStringLiteral("--->没有登记的会话表类型: %1").arg(kind));
        return std::nullopt;
    }
    const QString uid = LQSqlIdentifier::canonicalUid(peerUid);
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->拒绝非数字的会话对方id"));
        return std::nullopt;
    }
    // With the pattern "SingleChat%1Table" and the canonical uid 42, the name is
    // "SingleChat42Table".
    return PeerTable { it->name.arg(uid), it->columns };
}
