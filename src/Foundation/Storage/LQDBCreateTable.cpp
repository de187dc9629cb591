#include "LQDBCreateTable.h"

#include "LQCacheDataShare.h"
#include "LQDBManager.h"
#include "LQDBSchema.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatPlace.h"
#include "LQSingleChatUnreadCounts.h"
#include "LQSqlBuilder.h"
#include "LQSqlIdentifier.h"
#include "LQTableStructRegistry.h"
#include "LQVevOzevDBOperate.h"
#include "LQYaoXinDBOperate.h"
#include "Log.h"

#include <QRegularExpression>

bool LQDBCreateTable::createBatabase()
{
    const QString uid = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    if (uid.isEmpty()) {
        LQLog(QStringLiteral("--->打开数据失败, 没有获取到用户id"));
        return false;
    }
    return LQDBManager::initDataBaseWithName(uid);
}

bool LQDBCreateTable::createBatabaseTables(Unreadable *unreadable)
{
    if (!createBatabase()) {
        LQLog(QStringLiteral("--->创建数据库表失败，打开数据库失败"));
        return false;
    }
    switch (LQDBManager::openFileState()) {
    case LQDBManager::FileState::Readable:
        break;
    case LQDBManager::FileState::SchemaUnreadable:
        // Nothing may be written into it: a table made again beside one this
        // SQLite cannot see would damage it for the client that can.
        LQDBManager::closeDataBase();
        LQLog(QStringLiteral("--->创建数据库表失败，数据库结构无法识别，文件保留原处"));
        if (unreadable)
            unreadable->keptInPlace = true;
        return false;
    case LQDBManager::FileState::Damaged: {
        const QString aside = LQDBManager::setAsideDataBaseWithName(
            LQCacheDataShare::shareStore()->userVerifyInfo()->uid);
        if (aside.isEmpty() || !createBatabase()) {
            LQLog(QStringLiteral("--->创建数据库表失败，数据库文件无法读取"));
            return false;
        }
        if (unreadable)
            unreadable->setAside = aside;
        break;
    }
    }
    // The previous user's tables must not follow into this user's file.
    LQTableStructRegistry::shared().reset();
    LQDBSchema::createMultiTableWithDictionary(LQDBTableCatalog::shared().loginTables());
    if (!LQDBSchema::verifyBatabaseStruct())
        return false;
    // New peers' messages have nowhere else to go.
    if (!LQSingleChatPlace::prepareFile())
        return false;
    // Without counts the conversations still open; their unread marks count 0.
    if (!LQSingleChatUnreadCounts::prepareFile())
        LQLog(QStringLiteral("--->统计未读消息失败"));
    // Without them the list reads the same, only slower.
    if (!LQYaoXinDBOperate::prepareFile())
        LQLog(QStringLiteral("--->创建耀信表索引失败"));
    if (!LQVevOzevDBOperate::prepareFile())
        LQLog(QStringLiteral("--->创建包房表索引失败"));
    return true;
}

QString LQDBCreateTable::singleChatTableName(const QString &fid)
{
    const auto table = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, fid);
    return table ? table->name : QString();
}

QStringList LQDBCreateTable::storedSingleChatTables()
{
    const auto names = LQDBManager::executeSyncQuery(
        { QStringLiteral("SELECT [name] FROM [sqlite_master] WHERE [type] = 'table' AND [name] "
                         "LIKE 'SingleChat%Table'"),
            {} });
    // Written into SQL later: only the names a peer's uid makes.
    static const QRegularExpression chatTable(QStringLiteral("^SingleChat([0-9]+)Table$"));
    QStringList tables;
    for (const QVariantMap &row : names.value_or(LQRows {})) {
        const QString table = row.value(QStringLiteral("name")).toString();
        const QRegularExpressionMatch match = chatTable.match(table);
        if (match.hasMatch() && singleChatTableName(match.captured(1)) == table)
            tables << table;
    }
    return tables;
}

bool LQDBCreateTable::createSingleChatTableWithFid(const QString &fid)
{
    if (fid.isEmpty()) {
        LQLog(QStringLiteral("--->创建单人聊天表失败,fid为空"));
        return false;
    }
    const auto table = LQDBTableCatalog::shared().peerTable(LQDBTableCatalog::kSingleChat, fid);
    if (!table)
        return false;
    // Every write and receipt finds its row by msgid; without an index each
    // one reads the whole conversation. History pages walk the time index
    // from the newest end. The table, its indexes and its unread count come
    // in one transaction: each CREATE reads the whole schema, a commit each
    // would read it again. The name passed the uid check.
    const QString name = LQSqlIdentifier::checkSquareBracketsWithString(table->name);
    LQSqlStatements statements = LQSqlBuilder::convertCreateTableSQLArrayWithDictionary(
        { { table->name, table->columns } });
    if (statements.isEmpty())
        return false;
    for (const QString &column : { QStringLiteral("msgid"), QStringLiteral("time") }) {
        if (!table->columns.contains(column))
            continue;
        const QString index = LQSqlIdentifier::checkSquareBracketsWithString(
            table->name + QLatin1Char('_') + column);
        statements << LQSqlStatement {
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ([%3])").arg(index, name, column),
            {}
        };
    }
    if (table->columns.contains(QStringLiteral("isread")))
        statements << LQSingleChatUnreadCounts::start(LQSingleChatPlace::ownTable(table->name));
    if (!LQDBManager::executeSyncMultiUpdate(statements))
        return false;
    LQTableStructRegistry::shared().registerTable(table->name, table->columns);
    // A table of an earlier run may lack columns: they are added.
    return LQDBSchema::verifyTableStructWithStructDict({ { table->name, table->columns } });
}
