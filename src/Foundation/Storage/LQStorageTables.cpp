/*
 * Declares the tables of the storage layer to the catalog: fixed names whose columns come from a
 * list or a model type, and one name pattern for single chats.
 */
#include "LQStorageTables.h"

#include "LQDBTableCatalog.h"
#include "LQFriendInfosTableModel.h"
#include "LQOfficialMessageModel.h"
#include "LQSetFriendTableModel.h"
#include "LQSetInfoTableModel.h"
#include "LQSingleChatMessageModel.h"
#include "LQVevOzevAnchorModel.h"
#include "LQYaoXinModel.h"
#include "LQZoneInfosModel.h"

void LQStorageTables::registerTables(LQDBTableCatalog &catalog)
{
    catalog.addLoginTable(kBoardData, { QStringLiteral("jsonStr"), QStringLiteral("boardName") });
    catalog.addLoginTable<LQYaoXinModel>(kYaoXinInfos);
    catalog.addLoginTable<LQOfficialMessageModel>(kOfficialMessage);
    catalog.addLoginTable<LQFriendInfosTableModel>(kFriendInfos);
    catalog.addLoginTable<LQSetInfoTableModel>(kSetInfo);
    catalog.addLoginTable<LQSetFriendTableModel>(kSetFriend);
    catalog.addLoginTable<LQZoneInfosModel>(kZoneInfos);
    // These four tables share one model, so a change to its columns concerns all of them.
    for (const QString &table : { kLikeVevOzev, kHotVevOzev, kLastedVevOzev, kNearbyVevOzev })
        catalog.addLoginTable<LQVevOzevAnchorModel>(table);
    // The %1 makes this a pattern for many tables, not the name of one.
    catalog.setPeerTable<LQSingleChatMessageModel>(
        LQDBTableCatalog::kSingleChat, QStringLiteral("SingleChat%1Table"));
}
