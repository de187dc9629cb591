#pragma once

#include "LQLikeVevOzevModel.h"
#include "LQVevOzevAnchorModel.h"

#include <QList>

#include <memory>

// The room tables (followed, hot, latest, nearby; rows by roomId) and the
// board table (a board's first page as JSON text, by board name).
class LQVevOzevDBOperate
{
public:
    // Refused (no) for an empty list.
    template <class M>
    static bool writeMultiDataToLikeVevOzevTableWithModelArray(
        const QList<std::shared_ptr<M>> &models)
    {
        return writeRooms(likeTable(), rowsOf(models));
    }
    template <class M>
    static bool writeMultiDataToHotVevOzevTableWithModelArray(
        const QList<std::shared_ptr<M>> &models)
    {
        return writeRooms(hotTable(), rowsOf(models));
    }
    template <class M>
    static bool writeMultiDataToLastedVevOzevTableWithModelArray(
        const QList<std::shared_ptr<M>> &models)
    {
        return writeRooms(lastedTable(), rowsOf(models));
    }
    template <class M>
    static bool writeMultiDataToNearbyVevOzevTableWithModelArray(
        const QList<std::shared_ptr<M>> &models)
    {
        return writeRooms(nearbyTable(), rowsOf(models));
    }
    // The table (one of the four room tables) then holds exactly these rooms,
    // each roomId once (its first row), none for an empty list. Written on
    // the database queue: the caller does not wait, and a read after it
    // still finds them.
    template <class M>
    static void replaceRoomsOfTable(const QString &table, const QList<std::shared_ptr<M>> &models)
    {
        replaceRooms(table, rowsOf(models));
    }
    // Every write, delete and page by roomId finds its rows by the index: a
    // page of n rooms would otherwise read the whole table n times. Run at
    // each login, after the tables are checked.
    static bool prepareFile();

    static bool deleteAllDataFromLikeVevOzevTable();
    static bool deleteAllDataFromHotVevOzevTable();
    static bool deleteAllDataFromLastedVevOzevTable();
    static bool deleteAllDataFromNearbyVevOzevTable();
    static bool deleteLikeVevOzevTableDataWithRoomId(const QString &roomId);
    static QList<std::shared_ptr<LQLikeVevOzevModel>> selectAllLikeVevOzevTableData();

    // A null text is refused; an empty one is stored.
    static bool writeBoardJSONString(const QString &jsonStr, const QString &boardName);
    // Null when no row has the name.
    static QString selectBoardJSONStringWithBoardName(const QString &boardName);

private:
    template <class M> static QVariantList rowsOf(const QList<std::shared_ptr<M>> &models)
    {
        QVariantList rows;
        for (const auto &model : models) {
            if (model)
                rows << model->getDictionary();
        }
        return rows;
    }
    static bool writeRooms(const QString &table, const QVariantList &rows);
    static void replaceRooms(const QString &table, const QVariantList &rows);
    static QString likeTable();
    static QString hotTable();
    static QString lastedTable();
    static QString nearbyTable();
};
