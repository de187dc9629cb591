#pragma once

#include "LQSingleChatMessageModel.h"
#include "LQSingleChatPlace.h"
#include "LQTextRows.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

using LQSingleChatMessagePtr = std::shared_ptr<LQSingleChatMessageModel>;
using LQSingleChatMessageList = QList<LQSingleChatMessagePtr>;

// The one-to-one chats, rows keyed by msgid, each in its place
// (LQSingleChatPlace): a peer's own table in a file of the earlier layout,
// else the shared table. fid must be a decimal uid; anything else is refused.
class LQSingleChatDBOperate
{
public:
    // A message without objkey takes its md5.
    static bool writeMultiDataToSingleChatTableWithFid(
        const QString &fid, LQSingleChatMessageList models);
    static bool writeDataToSingleChatTableWithFid(
        const QString &fid, const LQSingleChatMessagePtr &model);
    // Pushed messages: a row whose msgid the table holds stays as it is, so a
    // repeated delivery adds nothing and no frame replaces another sender's row.
    static bool insertNewMessagesToSingleChatTableWithFid(
        const QString &fid, const LQSingleChatMessageList &models);
    // The same for messages as rows of text by column (columns()), bound
    // without a record or a list per row: a row without a msgid stays out, a
    // missing image key takes the md5. One look-up finds the msgids the table
    // holds, one insert prepared once takes the rows.
    static bool insertNewRowsToSingleChatTableWithFid(const QString &fid, const LQTextRows &rows);
    // The same for rows as lists in the order of columns() (a null text where
    // the message holds nothing).
    static bool insertNewRowsToSingleChatTableWithFid(const QString &fid, QList<QStringList> rows);
    // A message's fields in column order, and the message as such a row.
    static const QStringList &columns();
    static QStringList textRow(const LQSingleChatMessageModel &model);

    // Sets every field the models hold on the rows with their msgid.
    static bool updateMultiStatusToSingleChatTableWithFid(
        const QString &fid, const LQSingleChatMessageList &models);
    static bool updateStatusToSingleChatTableWithFid(
        const QString &fid, const LQSingleChatMessagePtr &model);
    // A send receipt: only status and code (a success clears a failed mark
    // the time-out set, a refusal's code sets it), and only on a row the user sent.
    static bool updateReceiptToSingleChatTableWithFid(
        const QString &fid, const QString &myUid, const QVariantList &receipts);
    // The user's chat messages (2001-2004) still waiting for a receipt become
    // failed (isFail "1"): the given msgids in fid's table, or every one in
    // every table.
    static bool failUnansweredMessagesWithFid(
        const QString &fid, const QString &myUid, const QStringList &msgids);
    // The user's chat messages still waiting for a receipt, in every table.
    struct Unanswered {
        QString peer;
        QString msgid;
        bool operator==(const Unanswered &) const = default;
    };
    static QList<Unanswered> unansweredMessages(const QString &myUid);
    // Marks the conversation's unread rows read (only those: the unread count
    // says how many of the newest rows to look at) and clears its count.
    static bool updateReadStatusToSingleChatTableWithFid(const QString &fid);
    // The same on the database's queue without waiting; done (may be empty)
    // runs on the main thread once it is over.
    static void updateReadStatusToSingleChatTableWithFid(
        const QString &fid, std::function<void()> done);
    // False when no stored row has the msgid (the caller may store the message).
    static bool updateImageIsFailToSingleChatTableWithFid(
        const QString &fid, const QString &msgid, const QString &isFail);
    static bool updateSingleChatTableWithFid(
        const QString &fid, const QString &msgid, const QVariantMap &dataDict);
    // Each dictionary's values on the rows whose cid and bid equal its own.
    static bool updateMultiRedPacketStatusToSingleChatTableWithFid(
        const QString &fid, const QVariantList &updateDictArray);

    // No condition: every row (the table stays).
    static bool deleteSingleChatMessageWithFid(
        const QString &fid, const QVariantMap &whereDict = {});

    // The kept count (LQSingleChatUnreadCounts), changed with every write.
    static int selectUnreadCountFromSingleChatTableWithFid(const QString &fid);
    // The same counts for many peers in one read (the conversation list reads
    // thousands); a peer without a table, or whose fid is no uid, counts 0.
    static QHash<QString, int> selectUnreadCountsFromSingleChatTablesWithFids(
        const QStringList &fids);
    static int selectSingleChatMessageCountWithFid(const QString &fid);
    // One page of history, oldest first: curNumber messages are already shown,
    // counted from the newest. Empty when nothing older is left.
    static LQSingleChatMessageList selectSingleChatTableWithFid(
        const QString &fid, int curNumber, int limit);
    static LQSingleChatMessageList selectSingleChatTableWithFid(const QString &fid);
    // The oldest red packets received from the peer and not yet opened.
    static LQSingleChatMessageList selectRedPacketMessageWithFid(const QString &fid, int limit);

    // The name of the peer's own table (as files of the earlier layout have
    // it), empty (with a log line) for a fid that is not a uid.
    static QString tableName(const QString &fid);

private:
    // nullopt when the peer's rows have no table to go to.
    static std::optional<LQSingleChatPlace> writablePlace(const QString &fid);
};
