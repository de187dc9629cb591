#pragma once

#include "LQDBTypes.h"
#include "LQSingleChatPlace.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The unread messages of every conversation, kept as one number per
// conversation in "UnreadCountTable" ([name], [unread]) under its place's
// count key and changed in the same transaction as the rows it counts: the
// conversation list and the badge read one row per conversation instead of
// counting every chat, and marking a chat read knows how many rows to touch.
// A file of the earlier layout counts its conversations once, at login.
class LQSingleChatUnreadCounts
{
public:
    static inline const QString kTable = QStringLiteral("UnreadCountTable");
    // Which rows of a chat table are unread; also the condition of the shared
    // table's index of unread rows, which a query uses only when it names
    // this condition word for word.
    static inline const QString kUnread = QStringLiteral("([isread] IS NULL OR [isread] = '0')");

    // At login, after the whole-file check: the table made when missing, and
    // a count for every chat table that has none.
    static bool prepareFile();

    // 0 for a conversation without a count.
    static int count(const LQSingleChatPlace &place);
    // The counts under these keys that are not 0, by count key.
    static QHash<QString, int> counts(const QStringList &keys);
    // The table's newest rowid (0 when empty): rows inserted later lie above it.
    static qint64 lastRowid(const LQSingleChatPlace &place);

    // Statements for the caller's transaction.
    // A new table's count, or a table without one counted once.
    static LQSqlStatement start(const LQSingleChatPlace &place);
    // Adds the unread rows above rowid (those the caller just inserted).
    static LQSqlStatement addAbove(const LQSingleChatPlace &place, qint64 rowid);
    // Adds rows the caller counted among those it just inserted.
    static LQSqlStatement add(const LQSingleChatPlace &place, qint64 rows);
    static LQSqlStatement subtract(const LQSingleChatPlace &place, qint64 rows);
    static LQSqlStatement recount(const LQSingleChatPlace &place);
    // Marks the conversation's unread rows read and clears the count: in the
    // shared table every unread row of the peer, read from its index of
    // unread rows; in a table of its own the newest unread rows, as many as
    // are counted (every one when there is no count), walking back from the
    // newest row until it has found them.
    static LQSqlStatements markRead(const LQSingleChatPlace &place);
};
