#include "LQDBCreateTable.h"

#include "LQCacheDataShare.h"
#include "LQDBManager.h"
#include "LQDBSchema.h"
#include "LQDBTableCatalog.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "Log.h"

bool LQDBCreateTable::createBatabase()
{
    const QString uid = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->打开数据失败, 没有获取到用户id"));
        return false;
    }
    return LQDBManager::initDataBaseWithName(uid);
}

bool LQDBCreateTable::createBatabaseTables()
{
    if (!createBatabase()) {
        LQLog(QStringLiteral("--->创建数据库表失败，打开数据库失败"));
        return false;
    }
    // The previous user's tables must not follow into this user's file.
    LQTableStructRegistry::shared().reset();
    LQDBSchema::createMultiTableWithDictionary(LQDBTableCatalog::shared().loginTables());
    return LQDBSchema::verifyBatabaseStruct();
}

QString LQDBCreateTable::singleChatTableName(const QString &fid)
{
    const auto table = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, fid);
    return table ? table->name : QString();
}

bool LQDBCreateTable::createSingleChatTableWithFid(const QString &fid)
{
    if (fid.isEmpty()) {
        LQLog(QStringLiteral("--->创建单人聊天表失败,fid为空"));
        return false;
    }
    const auto table = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, fid);
    if (!table || !LQDBSchema::createTableWithName(table->name, table->columns, true))
        return false;
    // Every write and receipt finds its row by msgid; without an index each
    // one reads the whole conversation. History pages walk the time index
    // from the newest end. The name passed the uid check.
    const QString name = LQSqlIdentifier::checkSquareBracketsWithString(table->name);
    const QString index
        = LQSqlIdentifier::checkSquareBracketsWithString(table->name + QStringLiteral("_msgid"));
    const QString timeIndex
        = LQSqlIdentifier::checkSquareBracketsWithString(table->name + QStringLiteral("_time"));
    if (!LQDBManager::executeSyncUpdate(
            { QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ([msgid])").arg(index, name),
                {} }))
        return false;
    return !table->columns.contains(QStringLiteral("time"))
        || LQDBManager::executeSyncUpdate(
            { QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ([time])").arg(timeIndex, name),
                {} });
}
