#pragma once

#include "LQBaseModel.h"
#include "LQDBTypes.h"

#include <optional>

// Which tables a user's file has. Login tables are made at every login; peer
// tables (one per conversation) on first use. Registering a row model is one
// line, in LQDBTableCatalog.cpp for the storage layer's own rows or at start-up
// for a feature's:
//     LQDBTableCatalog::shared().addLoginTable<LQZoneInfosModel>("ZoneInfosTable");
//     LQDBTableCatalog::shared().setPeerTable<LQSingleChatMessageModel>(
//         LQDBTableCatalog::kSingleChat, "SingleChat%1Table");
class LQDBTableCatalog
{
public:
    static inline const QString kSingleChat = QStringLiteral("SingleChat");

    static LQDBTableCatalog &shared();

    void addLoginTable(const QString &table, const QStringList &columns);
    template <class M> void addLoginTable(const QString &table)
    {
        addLoginTable(table, LQBaseModel::allPropertyNames<M>());
    }
    const LQTableStructDict &loginTables() const { return m_loginTables; }

    // namePattern holds "%1" where the peer's uid goes.
    void setPeerTable(const QString &kind, const QString &namePattern, const QStringList &columns);
    template <class M> void setPeerTable(const QString &kind, const QString &namePattern)
    {
        setPeerTable(kind, namePattern, LQBaseModel::allPropertyNames<M>());
    }
    struct PeerTable {
        QString name;
        QStringList columns;
    };
    // nullopt for an unknown kind or a peer id that is not a decimal uid (a
    // crafted id from a frame never becomes part of a table name).
    std::optional<PeerTable> peerTable(const QString &kind, const QString &peerUid) const;
    // The kind's name pattern ("%1" for the uid); empty for an unknown kind.
    QString peerTablePattern(const QString &kind) const { return m_peerTables.value(kind).name; }

private:
    LQDBTableCatalog();

    LQTableStructDict m_loginTables;
    QMap<QString, PeerTable> m_peerTables; // kind -> pattern and columns
};
