/*
 * Stores room rows and board texts through LQDBHelper. The room tables share two ways of writing:
 * writeRooms adds rows by roomId and reports a result, while replaceRooms swaps the whole content
 * and reports nothing.
 */
#include "LQVevOzevDBOperate.h"

#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQStorageTables.h"
#include "Log.h"

#include <QSet>

QString LQVevOzevDBOperate::likeTable()
{
    return LQStorageTables::kLikeVevOzev;
}
QString LQVevOzevDBOperate::hotTable()
{
    return LQStorageTables::kHotVevOzev;
}
QString LQVevOzevDBOperate::lastedTable()
{
    return LQStorageTables::kLastedVevOzev;
}
QString LQVevOzevDBOperate::nearbyTable()
{
    return LQStorageTables::kNearbyVevOzev;
}

// An empty list is refused here and leaves the table as it was; replaceRooms takes the same list
// as an order to clear it.
bool LQVevOzevDBOperate::writeRooms(const QString &table, const QVariantList &rows)
{
    if (rows.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条数据到%1, modelArray为空").arg(table));
        return false;
    }
    return LQDBHelper::writeMultiDictToTableWithName(table, rows, QStringLiteral("roomId"));
}

void LQVevOzevDBOperate::replaceRooms(const QString &table, const QVariantList &rows)
{
    // A list may show a room twice (the followed list keeps what the server
    // sends); its table holds each roomId once, the first, as later pages add.
    QVariantList rooms;
    QSet<QString> seen;
    for (const QVariant &row : rows) {
        const QString roomId = row.toMap().value(QStringLiteral("roomId")).toString();
        // Rows with roomIds 7, 9, 7 leave 7 and 9, in that order. Rows without a roomId cannot be
        // told apart, so they are kept as they come.
        if (roomId.isEmpty() || !seen.contains(roomId)) {
            seen.insert(roomId);
            rooms << row;
        }
    }
    // An empty list has its own branch, so that rooms from an earlier list do not stay behind.
    if (rooms.isEmpty())
        LQDBHelper::deleteAllDataFromTableWithName(table, {}, {});
    else
        LQDBHelper::writeAllDictToTableWithName(table, rooms, {}, {});
}

// IF NOT EXISTS lets this run again at each login. The table name is part of the index name
// because SQLite wants index names unique within a database. The indexes are not UNIQUE, so the
// database itself does not refuse a second row with the same roomId; the writes have to see to
// that.
bool LQVevOzevDBOperate::prepareFile()
{
    LQSqlStatements statements;
    for (const QString &table : { likeTable(), hotTable(), lastedTable(), nearbyTable() })
        statements << LQSqlStatement {
            QStringLiteral("CREATE INDEX IF NOT EXISTS [%1_roomId] ON [%1] ([roomId])").arg(table),
            {}
        };
    return LQDBManager::executeSyncMultiUpdate(statements);
}

bool LQVevOzevDBOperate::deleteAllDataFromLikeVevOzevTable()
{
    return LQDBHelper::deleteAllDataFromTableWithName(likeTable());
}

bool LQVevOzevDBOperate::deleteAllDataFromHotVevOzevTable()
{
    return LQDBHelper::deleteAllDataFromTableWithName(hotTable());
}

bool LQVevOzevDBOperate::deleteAllDataFromLastedVevOzevTable()
{
    return LQDBHelper::deleteAllDataFromTableWithName(lastedTable());
}

bool LQVevOzevDBOperate::deleteAllDataFromNearbyVevOzevTable()
{
    return LQDBHelper::deleteAllDataFromTableWithName(nearbyTable());
}

bool LQVevOzevDBOperate::deleteLikeVevOzevTableDataWithRoomId(const QString &roomId)
{
    if (roomId.isEmpty()) {
        LQLog(QStringLiteral("--->删除关注的包房数据失败, roomId为空"));
        return false;
    }
    return LQDBHelper::deleteDataFromTableWithName(
        likeTable(), { { QStringLiteral("roomId"), roomId } });
}

// A failed read and an empty table both give an empty list.
QList<std::shared_ptr<LQLikeVevOzevModel>> LQVevOzevDBOperate::selectAllLikeVevOzevTableData()
{
    return LQDBHelper::selectModelsWithName<LQLikeVevOzevModel>(likeTable())
        .value_or(QList<std::shared_ptr<LQLikeVevOzevModel>> {});
}

bool LQVevOzevDBOperate::writeBoardJSONString(const QString &jsonStr, const QString &boardName)
{
    if (jsonStr.isNull() || boardName.isEmpty()) {
        LQLog(QStringLiteral("--->写入榜单数据失败，JsonStr 为空或 boardName 为空"));
        return false;
    }
    // The board name is the key, so each board is found again by its name alone.
    return LQDBHelper::writeDictToTableWithName(LQStorageTables::kBoardData,
        { { "jsonStr", jsonStr }, { "boardName", boardName } }, QStringLiteral("boardName"));
}

// Null also answers an empty name, so a caller cannot tell that from a board without a row.
QString LQVevOzevDBOperate::selectBoardJSONStringWithBoardName(const QString &boardName)
{
    if (boardName.isEmpty()) {
        LQLog(QStringLiteral("--->获取榜单数据失败，boardName 为空"));
        return {};
    }
    return LQDBHelper::selectDataStringWithName(LQStorageTables::kBoardData,
        QStringLiteral("jsonStr"), { { QStringLiteral("boardName"), boardName } });
}
