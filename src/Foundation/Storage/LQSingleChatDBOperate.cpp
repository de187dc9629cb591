#include "LQSingleChatDBOperate.h"

#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQRawSqlCondition.h"
#include "LQSingleChatPlace.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQSqlBuilder.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "Log.h"
#include "SqliteDatabase.h"

#include <string_view>
#include <unordered_set>

namespace
{

const QString kMsgid = QStringLiteral("msgid");

LQSingleChatMessageList modelsOf(const std::optional<LQSingleChatMessageList> &models)
{
    return models.value_or(LQSingleChatMessageList {});
}

// Sent by the user and neither answered nor failed yet.
constexpr char kUnanswered[]
    = "([status] IS NULL OR [status] = '') AND [cid] IN ('2001', '2002', '2003', '2004') "
      "AND [isFail] IS NOT '1'";

QVariant unansweredCondition()
{
    return QVariant::fromValue(LQRawSqlCondition(kUnanswered));
}

QVariant unreadCondition()
{
    return QVariant::fromValue(LQRawSqlCondition("[isread] IS NULL OR [isread] = '0'"));
}

bool namesReadMark(const QVariantMap &fields)
{
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key().compare(QLatin1String("isread"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// UTF-8 texts as one bound value, a JSON array of strings, for
// "IN (SELECT [value] FROM json_each(?))".
QString jsonArrayOf(const std::vector<QByteArrayView> &texts)
{
    QByteArray json;
    json.reserve(qsizetype(texts.size()) * 36 + 2);
    json += '[';
    for (const QByteArrayView text : texts) {
        if (json.size() > 1)
            json += ',';
        json += '"';
        const bool plain = std::none_of(text.begin(), text.end(),
            [](char c) { return c == '"' || c == '\\' || uchar(c) < 0x20; });
        if (plain) {
            json += text;
        } else {
            for (const char c : text) {
                if (uchar(c) < 0x20)
                    json += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
                else if (c == '"' || c == '\\')
                    json += QByteArray("\\") + c;
                else
                    json += c;
            }
        }
        json += '"';
    }
    json += ']';
    return QString::fromUtf8(json);
}

QString jsonArrayOf(const QStringList &texts)
{
    QByteArrayList utf8;
    utf8.reserve(texts.size());
    for (const QString &text : texts)
        utf8 << text.toUtf8();
    return jsonArrayOf(std::vector<QByteArrayView>(utf8.begin(), utf8.end()));
}

// The unread rows among those a write is about to take away, by msgid.
int unreadWithMsgids(const LQSingleChatPlace &place, const QStringList &msgids)
{
    if (msgids.isEmpty())
        return 0;
    const auto rows = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT COUNT(*) AS [count] FROM %1 WHERE %2[msgid] IN (SELECT [value] "
                         "FROM json_each(?)) AND %3")
                .arg(place.quotedTable(), place.peerAnd(), LQSingleChatUnreadCounts::kUnread),
            place.peerValues() + QVariantList { jsonArrayOf(msgids) } });
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("count")).toInt() : 0;
}

// Runs write in one transaction with the conversation's unread count: less
// the unread rows it takes away (counted before), plus the unread rows it
// adds (above the table's last row before it).
bool keepingCount(const LQSingleChatPlace &place, const std::function<int()> &removedUnread,
    const std::function<bool()> &write)
{
    bool ok = false;
    const bool committed = LQDBManager::executeInTransaction([&] {
        const qint64 last = LQSingleChatUnreadCounts::lastRowid(place);
        const int removed = removedUnread ? removedUnread() : 0;
        ok = write()
            && LQDBManager::executeSyncMultiUpdate(
                { LQSingleChatUnreadCounts::subtract(place, removed),
                    LQSingleChatUnreadCounts::addAbove(place, last) });
    });
    return committed && ok;
}

// Runs write in one transaction with the conversation counted again after it
// (a write that may set read marks of any row; none of the client's does).
bool recounting(const LQSingleChatPlace &place, const std::function<bool()> &write)
{
    bool ok = false;
    const bool committed = LQDBManager::executeInTransaction([&] {
        ok = write() && LQDBManager::executeSyncUpdate(LQSingleChatUnreadCounts::recount(place));
    });
    return committed && ok;
}

} // namespace

QString LQSingleChatDBOperate::tableName(const QString &fid)
{
    return LQDBCreateTable::singleChatTableName(fid);
}

std::optional<LQSingleChatPlace> LQSingleChatDBOperate::writablePlace(const QString &fid)
{
    // A new peer's rows go to the shared table, made at login: no table per
    // peer, no schema change.
    auto place = LQSingleChatPlace::of(fid);
    if (!place || !place->exists())
        return std::nullopt;
    return place;
}

const QStringList &LQSingleChatDBOperate::columns()
{
    static const QStringList names = LQBaseModel::allPropertyNames<LQSingleChatMessageModel>();
    return names;
}

QStringList LQSingleChatDBOperate::textRow(const LQSingleChatMessageModel &model)
{
    QStringList row;
    const QVariantList values = model.valuesForKeys(columns());
    row.reserve(values.size());
    for (const QVariant &value : values)
        row << value.toString(); // nothing held: a null text
    return row;
}

bool LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(
    const QString &fid, LQSingleChatMessageList models)
{
    if (fid.isEmpty() || models.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条单人聊天数据失败, fid或chatModelArray数据为空"));
        return false;
    }
    const auto place = writablePlace(fid);
    if (!place)
        return false;
    for (const LQSingleChatMessagePtr &model : models) {
        // Only a missing key is filled; an empty one was set on purpose.
        if (model && model->objkey.isNull() && !model->md5.isEmpty())
            model->objkey = model->md5;
    }
    return keepingCount(
        *place,
        [&] {
            QStringList msgids;
            for (const LQSingleChatMessagePtr &model : models) {
                if (model && !model->msgid.isEmpty())
                    msgids << model->msgid;
            }
            return unreadWithMsgids(*place, msgids);
        },
        [&] {
            return LQDBHelper::writeMultiDictToTableWithName(place->table(),
                place->rows(LQDBHelper::convertDictArrayWithModeArray(models), { kMsgid }),
                place->keys({ kMsgid }));
        });
}

bool LQSingleChatDBOperate::insertNewMessagesToSingleChatTableWithFid(
    const QString &fid, const LQSingleChatMessageList &models)
{
    if (fid.isEmpty() || models.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条单人聊天数据失败, fid或chatModelArray数据为空"));
        return false;
    }
    QList<QStringList> rows;
    rows.reserve(models.size());
    for (const LQSingleChatMessagePtr &model : models) {
        if (model)
            rows << textRow(*model);
    }
    return insertNewRowsToSingleChatTableWithFid(fid, std::move(rows));
}

bool LQSingleChatDBOperate::insertNewRowsToSingleChatTableWithFid(
    const QString &fid, QList<QStringList> rows)
{
    LQTextRows texts;
    for (const QStringList &row : rows) {
        if (row.size() == columns().size())
            texts.take(row);
    }
    return insertNewRowsToSingleChatTableWithFid(fid, texts);
}

bool LQSingleChatDBOperate::insertNewRowsToSingleChatTableWithFid(
    const QString &fid, const LQTextRows &rows)
{
    if (fid.isEmpty() || rows.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条单人聊天数据失败, fid或chatModelArray数据为空"));
        return false;
    }
    const auto place = writablePlace(fid);
    if (!place)
        return false;
    const QString &table = place->table();
    const auto statement = LQSqlBuilder::spliceInsertIfAbsentSQLWithName(table, columns(), kMsgid);
    if (!statement)
        return false;
    // The shared table's rows take their peer, after the message's columns.
    QStringList insertColumns = statement->quotedColumns;
    const QByteArray peer = place->peer().toUtf8();
    if (place->isShared())
        insertColumns << LQSqlIdentifier::checkSquareBracketsWithString(LQSingleChatPlace::kPeer);
    // Where each column's text goes among the insert's values (-1: the table lacks it).
    std::vector<qsizetype> slotOf(size_t(columns().size()), -1);
    for (qsizetype at = 0; at < statement->columns.size(); ++at)
        slotOf[size_t(columns().indexOf(statement->columns.at(at)))] = at;
    static const qsizetype msgid = columns().indexOf(kMsgid);
    const qsizetype objkey = slotOf[size_t(columns().indexOf(QStringLiteral("objkey")))];
    const qsizetype md5 = slotOf[size_t(columns().indexOf(QStringLiteral("md5")))];
    std::vector<QByteArrayView> msgids;
    msgids.reserve(size_t(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row)
        msgids.push_back(rows.text(row, msgid));
    const bool counts = LQTableStructRegistry::shared().hasColumn(table, QStringLiteral("isread"));
    const qsizetype isread = slotOf[size_t(columns().indexOf(QStringLiteral("isread")))];
    return LQDBManager::executeSyncTransaction([&](platform::SqliteDatabase &db) {
        // The burst's msgids drive the walk, each looked up in the msgid index.
        const auto stored = db.query(
            { QStringLiteral("SELECT t.[msgid] FROM json_each(?) AS j CROSS JOIN %1 AS t "
                             "ON %2t.[msgid] = j.[value]")
                    .arg(place->quotedTable(),
                        place->isShared() ? QStringLiteral("t.[peer] = ? AND ") : QString()),
                QVariantList { jsonArrayOf(msgids) } + place->peerValues() });
        if (!stored)
            return false;
        // A repeated delivery adds nothing, within the burst too. The burst's
        // keys are views of the rows' bytes, not copies.
        QByteArrayList storedKeys;
        std::unordered_set<std::string_view> taken;
        taken.reserve(stored->size() + msgids.size());
        for (const QVariantMap &row : *stored) {
            storedKeys << row.value(kMsgid).toString().toUtf8();
            taken.insert(std::string_view(storedKeys.last().constData(), storedKeys.last().size()));
        }
        // The unread rows it adds, as the count's condition reads them.
        qint64 unread = 0;
        const bool inserted = db.insertEach(statement->quotedTable, insertColumns, rows.size(),
            [&](qsizetype row, std::vector<QByteArrayView> &texts) {
                const QByteArrayView key = msgids[size_t(row)];
                if (key.isEmpty()
                    || !taken.insert(std::string_view(key.data(), size_t(key.size()))).second)
                    return false; // stored already, or earlier in the burst
                rows.forEach(row, [&](qsizetype column, QByteArrayView text) {
                    if (const qsizetype at = slotOf[size_t(column)]; at >= 0)
                        texts[size_t(at)] = text;
                });
                // Only a missing key is filled; an empty one was set on purpose.
                if (objkey >= 0 && md5 >= 0 && texts[size_t(objkey)].isNull()
                    && !texts[size_t(md5)].isEmpty())
                    texts[size_t(objkey)] = texts[size_t(md5)];
                if (isread >= 0 && (texts[size_t(isread)].isNull() || texts[size_t(isread)] == "0"))
                    ++unread;
                if (place->isShared())
                    texts.back() = peer;
                return true;
            });
        return inserted && (!counts || db.execute(LQSingleChatUnreadCounts::add(*place, unread)));
    });
}

bool LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(
    const QString &fid, const LQSingleChatMessagePtr &model)
{
    if (fid.isEmpty() || LQBaseModel::isNullWithModel(model)) {
        LQLog(QStringLiteral("--->写入单人聊天数据失败, fid或model数据为空"));
        return false;
    }
    return writeMultiDataToSingleChatTableWithFid(fid, { model });
}

bool LQSingleChatDBOperate::updateMultiStatusToSingleChatTableWithFid(
    const QString &fid, const LQSingleChatMessageList &models)
{
    if (fid.isEmpty() || models.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天发送状态失败, fid或chatModelArray数据为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    const auto update = [&] {
        return LQDBHelper::updateMultiDataToTableWithName(place->table(),
            place->rows(LQDBHelper::convertDictArrayWithModeArray(models), { kMsgid }),
            place->keys({ kMsgid }));
    };
    const bool marks = std::any_of(models.begin(), models.end(),
        [](const LQSingleChatMessagePtr &model) { return model && !model->isread.isNull(); });
    return marks ? recounting(*place, update) : update();
}

bool LQSingleChatDBOperate::updateStatusToSingleChatTableWithFid(
    const QString &fid, const LQSingleChatMessagePtr &model)
{
    if (fid.isEmpty() || LQBaseModel::isNullWithModel(model) || model->msgid.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天发送状态失败, fid或model或msgid数据为空"));
        return false;
    }
    return updateMultiStatusToSingleChatTableWithFid(fid, { model });
}

bool LQSingleChatDBOperate::updateReceiptToSingleChatTableWithFid(
    const QString &fid, const QString &myUid, const QVariantList &receipts)
{
    if (fid.isEmpty() || myUid.isEmpty() || receipts.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天发送状态失败, fid或回执数据为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    bool ok = true;
    for (const QVariant &value : receipts) {
        const QVariantMap receipt = value.toMap();
        QVariantMap fields;
        for (const QString &key : { QStringLiteral("status"), QStringLiteral("code") }) {
            if (receipt.contains(key))
                fields.insert(key, receipt.value(key));
        }
        if (fields.value(QStringLiteral("status")).toString() == QLatin1String("1"))
            fields.insert(
                QStringLiteral("isFail"), QStringLiteral("0")); // it got through after all
        else if (fields.contains(QStringLiteral("code"))
            && fields.value(QStringLiteral("code")).toString() != "1")
            fields.insert(
                QStringLiteral("isFail"), QStringLiteral("1")); // refused: it never arrives
        const QString msgid = receipt.value(kMsgid).toString();
        if (fields.isEmpty() || msgid.isEmpty())
            continue;
        ok = LQDBHelper::updateDictToTableWithName(place->table(), fields,
                 place->where({ { kMsgid, msgid }, { QStringLiteral("uid"), myUid } }))
            && ok;
    }
    return ok;
}

bool LQSingleChatDBOperate::failUnansweredMessagesWithFid(
    const QString &fid, const QString &myUid, const QStringList &msgids)
{
    const auto place = LQSingleChatPlace::of(fid);
    if (!place || myUid.isEmpty() || !place->exists())
        return false;
    const QVariantMap failed { { QStringLiteral("isFail"), QStringLiteral("1") } };
    QVariantMap where
        = place->where({ { QStringLiteral("uid"), myUid }, { QString(), unansweredCondition() } });
    if (msgids.isEmpty())
        return LQDBHelper::updateDictToTableWithName(place->table(), failed, where);
    bool ok = true;
    for (const QString &msgid : msgids) {
        where.insert(kMsgid, msgid);
        ok = LQDBHelper::updateDictToTableWithName(place->table(), failed, where) && ok;
    }
    return ok;
}

QList<LQSingleChatDBOperate::Unanswered> LQSingleChatDBOperate::unansweredMessages(
    const QString &myUid)
{
    QList<Unanswered> found;
    if (myUid.isEmpty())
        return found;
    // ownPeer: the peer of a table of its own; the shared table names it per row.
    const auto collect = [&](const QString &table, const QString &ownPeer) {
        const QString columns
            = ownPeer.isEmpty() ? QStringLiteral("[peer], [msgid]") : QStringLiteral("[msgid]");
        const auto rows = LQDBManager::executeSyncQuery(
            { QStringLiteral("SELECT %1 FROM [%2] WHERE [uid] = ? AND (%3)")
                    .arg(columns, table, QLatin1String(kUnanswered)),
                { myUid } });
        for (const QVariantMap &row : rows.value_or(LQRows {}))
            found << Unanswered { ownPeer.isEmpty() ? row.value(LQSingleChatPlace::kPeer).toString()
                                                    : ownPeer,
                row.value(kMsgid).toString() };
    };
    // Tables of earlier logins are not known to this one's registry
    // ("SingleChat<uid>Table", names checked when listed); the shared table
    // holds every other peer.
    static const qsizetype prefix = QStringLiteral("SingleChat").size();
    static const qsizetype suffix = QStringLiteral("Table").size();
    for (const QString &table : LQDBCreateTable::storedSingleChatTables())
        collect(table, table.mid(prefix, table.size() - prefix - suffix));
    if (LQTableStructRegistry::shared().hasTable(LQSingleChatPlace::kSharedTable))
        collect(LQSingleChatPlace::kSharedTable, {});
    return found;
}

bool LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(const QString &fid)
{
    const auto place = fid.isEmpty() ? std::nullopt : LQSingleChatPlace::of(fid);
    if (!place) {
        LQLog(QStringLiteral("--->更新单人聊天消息读取状态失败, fid为空"));
        return false;
    }
    return !place->exists()
        || LQDBManager::executeSyncMultiUpdate(LQSingleChatUnreadCounts::markRead(*place));
}

void LQSingleChatDBOperate::updateReadStatusToSingleChatTableWithFid(
    const QString &fid, std::function<void()> done)
{
    const auto place = fid.isEmpty() ? std::nullopt : LQSingleChatPlace::of(fid);
    if (!place || !place->exists()) {
        if (!place)
            LQLog(QStringLiteral("--->更新单人聊天消息读取状态失败, fid为空"));
        if (done)
            done();
        return;
    }
    LQDBManager::executeAsyncMultiUpdate(LQSingleChatUnreadCounts::markRead(*place), done, done);
}

bool LQSingleChatDBOperate::updateImageIsFailToSingleChatTableWithFid(
    const QString &fid, const QString &msgid, const QString &isFail)
{
    if (fid.isEmpty() || msgid.isEmpty() || isFail.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天消息图片发送状态失败, fid为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    const QVariantMap where = place->where({ { kMsgid, msgid } });
    return LQDBHelper::selectDataCountWithName(place->table(), where) > 0
        && LQDBHelper::updateDictToTableWithName(
            place->table(), QVariantMap { { "isFail", isFail } }, where);
}

bool LQSingleChatDBOperate::updateSingleChatTableWithFid(
    const QString &fid, const QString &msgid, const QVariantMap &dataDict)
{
    if (fid.isEmpty() || msgid.isEmpty() || dataDict.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天消息数据失败, fid为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    const auto update = [&] {
        return LQDBHelper::updateDictToTableWithName(
            place->table(), dataDict, place->where({ { kMsgid, msgid } }));
    };
    return namesReadMark(dataDict) ? recounting(*place, update) : update();
}

bool LQSingleChatDBOperate::updateMultiRedPacketStatusToSingleChatTableWithFid(
    const QString &fid, const QVariantList &updateDictArray)
{
    if (fid.isEmpty() || updateDictArray.isEmpty()) {
        LQLog(QStringLiteral("--->更新单人聊天红包领取状态失败, fid或updateDictArray数据为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    const QStringList keys { QStringLiteral("cid"), QStringLiteral("bid") };
    const auto update = [&] {
        return LQDBHelper::updateMultiDataToTableWithName(
            place->table(), place->rows(updateDictArray, keys), place->keys(keys));
    };
    const bool marks = std::any_of(updateDictArray.begin(), updateDictArray.end(),
        [](const QVariant &fields) { return namesReadMark(fields.toMap()); });
    return marks ? recounting(*place, update) : update();
}

bool LQSingleChatDBOperate::deleteSingleChatMessageWithFid(
    const QString &fid, const QVariantMap &whereDict)
{
    if (fid.isEmpty()) {
        LQLog(QStringLiteral("--->删单人聊天记录失败, fid为空"));
        return false;
    }
    const auto place = LQSingleChatPlace::of(fid);
    if (!place)
        return false;
    const QVariantMap where = place->where(whereDict);
    const auto remove
        = [&] { return LQDBHelper::deleteDataFromTableWithName(place->table(), where); };
    if (!place->exists())
        return remove();
    if (whereDict.contains(QString()))
        return recounting(*place, remove);
    return keepingCount(
        *place,
        [&] {
            QVariantMap unread = where;
            unread.insert(QString(), unreadCondition());
            return LQDBHelper::selectDataCountWithName(place->table(), unread);
        },
        remove);
}

int LQSingleChatDBOperate::selectUnreadCountFromSingleChatTableWithFid(const QString &fid)
{
    if (fid.isEmpty()) {
        LQLog(QStringLiteral("--->查询单人聊天未读数量失败, fid为空"));
        return 0;
    }
    const auto place = LQSingleChatPlace::of(fid);
    return place ? LQSingleChatUnreadCounts::count(*place) : 0;
}

QHash<QString, int> LQSingleChatDBOperate::selectUnreadCountsFromSingleChatTablesWithFids(
    const QStringList &fids)
{
    QStringList keys;
    keys.reserve(fids.size());
    for (const QString &fid : fids) {
        const auto place = LQSingleChatPlace::of(fid);
        keys << (place ? place->countKey() : QString());
    }
    const QHash<QString, int> kept = LQSingleChatUnreadCounts::counts(keys);
    QHash<QString, int> counts;
    counts.reserve(fids.size());
    for (qsizetype i = 0; i < fids.size(); ++i)
        counts.insert(fids.at(i), keys.at(i).isEmpty() ? 0 : kept.value(keys.at(i)));
    return counts;
}

int LQSingleChatDBOperate::selectSingleChatMessageCountWithFid(const QString &fid)
{
    if (fid.isEmpty()) {
        LQLog(QStringLiteral("--->查询单人聊天记录数量失败, fid为空"));
        return 0;
    }
    const auto place = LQSingleChatPlace::of(fid);
    return place ? LQDBHelper::selectDataCountWithName(place->table(), place->where()) : 0;
}

LQSingleChatMessageList LQSingleChatDBOperate::selectSingleChatTableWithFid(
    const QString &fid, int curNumber, int limit)
{
    const auto place = fid.isEmpty() ? std::nullopt : LQSingleChatPlace::of(fid);
    if (!place || curNumber < 0 || limit < 1) {
        LQLog(QStringLiteral("--->查询单人聊天记录失败, 非法参数"));
        return {};
    }
    // The rows the oldest-first query of the whole conversation would give
    // from (count - curNumber - limit), read backwards along the time index
    // from the newest end: no count, no sort of the table, however long the
    // conversation. Equal times keep their insertion order either way.
    // The name passed the decimal-uid check; the peer and the bounds are bound.
    const QString sql
        = QStringLiteral(
            "SELECT * FROM (SELECT rowid AS [pageRow], * FROM %1 %2ORDER BY [time] DESC, "
            "[pageRow] DESC LIMIT ? OFFSET ?) ORDER BY [time] ASC, [pageRow] ASC")
              .arg(place->quotedTable(),
                  place->isShared() ? QStringLiteral("WHERE [peer] = ? ") : QString());
    return modelsOf(LQDBHelper::selectModelsWithSql<LQSingleChatMessageModel>(
        sql, place->peerValues() + QVariantList { limit, curNumber }));
}

LQSingleChatMessageList LQSingleChatDBOperate::selectSingleChatTableWithFid(const QString &fid)
{
    const auto place = fid.isEmpty() ? std::nullopt : LQSingleChatPlace::of(fid);
    if (!place) {
        LQLog(QStringLiteral("--->查询单人聊天信息失败, fid为空"));
        return {};
    }
    return modelsOf(LQDBHelper::selectModelsWithName<LQSingleChatMessageModel>(
        place->table(), place->where(), { { "[time]", "ASC" } }));
}

LQSingleChatMessageList LQSingleChatDBOperate::selectRedPacketMessageWithFid(
    const QString &fid, int limit)
{
    const auto place = fid.isEmpty() ? std::nullopt : LQSingleChatPlace::of(fid);
    if (!place) {
        LQLog(QStringLiteral("--->查询红包消息失败, fid为空"));
        return {};
    }
    const QString myUid = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    if (myUid.isEmpty()) {
        LQLog(QStringLiteral("--->查询红包消息失败, uid为空"));
        return {};
    }
    const QString sql = QStringLiteral(
        "SELECT DISTINCT * FROM %1 WHERE %2[cid] = '2019' AND [uid] != ? AND ([state] IS NULL "
        "OR [state] = '0') ORDER BY [time] ASC LIMIT %3 OFFSET 0")
                            .arg(place->quotedTable(), place->peerAnd())
                            .arg(qMax(limit, 0));
    return modelsOf(LQDBHelper::selectModelsWithSql<LQSingleChatMessageModel>(
        sql, place->peerValues() + QVariantList { myUid }));
}
