#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Where one peer's messages live. A file of the earlier layout has a table
// per peer ("SingleChat<uid>Table"); where it exists it is read and written
// as before. Every other peer's rows are in one shared table told apart by
// [peer]: a new peer adds nothing to the schema, and every CREATE would
// re-read the whole schema, which grows with each conversation.
class LQSingleChatPlace
{
public:
    static inline const QString kSharedTable = QStringLiteral("PeerChatTable");
    static inline const QString kPeer = QStringLiteral("peer");

    // nullopt for a fid that is not a uid.
    static std::optional<LQSingleChatPlace> of(const QString &fid);
    // A peer's own table (of a name the uid check made).
    static LQSingleChatPlace ownTable(const QString &table);
    // At login: the shared table, its indexes and any missing column.
    static bool prepareFile();

    const QString &table() const { return m_table; }
    QString quotedTable() const;
    // The peer's uid in the shared table; empty for a table of its own.
    const QString &peer() const { return m_peer; }
    bool isShared() const { return !m_peer.isEmpty(); }
    // The table is there to be read and written this login.
    bool exists() const;
    // The peer's name among the unread counts: its own table's name, or one
    // that no table takes.
    QString countKey() const;
    static QString sharedCountKey(const QString &peer);
    // An SQL expression of the peer's uid held in a count key (the column
    // named), whichever place the key is of.
    static QString peerOfCountKeySql(const QString &column);

    // "[peer] = ? AND " before a condition of the caller's (nothing for an own
    // table), and the value it binds.
    QString peerAnd() const;
    QVariantList peerValues() const;
    // A condition dictionary limited to the peer's rows.
    QVariantMap where(QVariantMap where = {}) const;
    // Rows written or updated by keys: a row with a key value takes the peer,
    // which becomes one of the keys (a row without one names no row).
    QVariantList rows(QVariantList rows, const QStringList &keys) const;
    QStringList keys(const QStringList &keys) const;

private:
    LQSingleChatPlace(QString table, QString peer);

    QString m_table;
    QString m_peer;
};
