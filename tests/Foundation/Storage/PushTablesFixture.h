#pragma once

#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQPushFrame.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatPlace.h"
#include "LQStorageTables.h"
#include "SqliteDatabase.h"
#include "TestSupport.h"

// A signed-in user ("me") with the storage layer's own tables, and frames as
// the batch writer hands them over.
class PushTablesTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        static int nextUser = 500;
        me = QString::number(++nextUser);
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = me;
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    }

    static LQPushFrame frame(qint32 cid, qint64 sender, const QVariantMap &body,
        qint64 time = 1'700'000'000'000, qint32 extend1 = 0)
    {
        return LQPushFrame::fromDictionary({ { "cid", cid }, { "uid", sender }, { "time", time },
                                               { "extend1", extend1 }, { "pid", 2 } },
            body);
    }
    LQPushFrame own(
        qint32 cid, const QString &to, const QString &msgid, const QString &content, qint64 time)
    {
        return frame(cid, me.toLongLong(),
            { { "touid", to }, { "msgid", msgid }, { "content", content } }, time);
    }

    // The peer's chat rows as (field -> values), oldest first.
    QStringList column(const QString &fid, const QString &field)
    {
        QStringList values;
        for (const auto &row : LQSingleChatDBOperate::selectSingleChatTableWithFid(fid))
            values << row->valueForKey(field).toString();
        return values;
    }
    platform::SqlRows rawQuery(const QString &sql, const QVariantList &values = {})
    {
        platform::SqliteDatabase db;
        EXPECT_TRUE(db.open(lqtest::dataDir() + "/" + me + ".sqlite"));
        return db.query({ sql, values }).value_or(platform::SqlRows {});
    }
    // The peer's rows as the file holds them: in its own table (a file of the
    // earlier layout) or in the shared one.
    platform::SqlRows stored(const QString &fid)
    {
        const QString own = LQSingleChatDBOperate::tableName(fid);
        if (tables().contains(own))
            return rawQuery(QString("SELECT * FROM [%1] ORDER BY rowid").arg(own));
        return rawQuery(QString("SELECT * FROM [%1] WHERE [peer] = ? ORDER BY rowid")
                            .arg(LQSingleChatPlace::kSharedTable),
            { fid });
    }
    int unreadStored(const QString &fid)
    {
        int unread = 0;
        for (const auto &row : stored(fid))
            unread += row.value("isread", "0").toString() == "0" ? 1 : 0;
        return unread;
    }
    QStringList tables()
    {
        QStringList names;
        for (const auto &row :
            rawQuery("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names << row["name"].toString();
        return names;
    }

    QString me;
};
