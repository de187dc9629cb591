#pragma once

#include <QString>

class LQDBTableCatalog;

// The tables of the storage layer's own row records, by name.
class LQStorageTables
{
public:
    static inline const QString kYaoXinInfos = QStringLiteral("YaoXinInfosTable");
    static inline const QString kOfficialMessage = QStringLiteral("OfficialMessageTable");
    static inline const QString kFriendInfos = QStringLiteral("FriendInfosTable");
    static inline const QString kSetInfo = QStringLiteral("SetInfoTable");
    static inline const QString kSetFriend = QStringLiteral("SetFriendTable");
    static inline const QString kZoneInfos = QStringLiteral("ZoneInfosTable");
    static inline const QString kLikeVevOzev = QStringLiteral("LikeVevOzevTable");
    static inline const QString kHotVevOzev = QStringLiteral("HotVevOzevTable");
    static inline const QString kLastedVevOzev = QStringLiteral("LastedVevOzevTable");
    static inline const QString kNearbyVevOzev = QStringLiteral("NearbyVevOzevTable");
    static inline const QString kBoardData = QStringLiteral("BoardDataTable");

    // Registers every table above and the one-to-one chat tables (again, for tests).
    static void registerTables(LQDBTableCatalog &catalog);
};
