#pragma once

#include "LQBaseModel.h"
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <optional>

// Row models as the feature issues will declare them.
class LQTestAnchorModel : public LQBaseModel
{
public:
    LQ_FIELDS(roomId, nickname, city, time)
};

class LQTestChatModel : public LQBaseModel
{
public:
    LQ_FIELDS(msgid, fid, text)
};

inline const QString kAnchors = QStringLiteral("HotVevOzevTable");

// Signs a fresh user in (own database file) with the test tables registered.
class StorageTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        savedCatalog.emplace(LQDBTableCatalog::shared());
        LQDBTableCatalog::shared().addLoginTable<LQTestAnchorModel>(kAnchors);
        LQDBTableCatalog::shared().setPeerTable<LQTestChatModel>(
            LQDBTableCatalog::kSingleChat, "SingleChat%1Table");
        static int nextUser = 100;
        uid = QString::number(++nextUser);
    }
    // The test rows replace real ones (the anchors, the single chats); the
    // tests after these get the real rows back.
    void TearDown() override
    {
        LQDBTableCatalog::shared() = *savedCatalog;
        ClockTest::TearDown();
    }

    bool login(const QString &who)
    {
        LQCacheDataShare::resetShareStore();
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid = who;
        return LQDBCreateTable::createBatabaseTables();
    }
    QString filePath(const QString &who) const { return lqtest::dataDir() + "/" + who + ".sqlite"; }

    // A second connection, for looking at the file as the sqlite3 tool would.
    platform::SqlRows rawQuery(
        const QString &who, const QString &sql, const QVariantList &values = {})
    {
        platform::SqliteDatabase db;
        EXPECT_TRUE(db.open(filePath(who)));
        return db.query({ sql, values }).value_or(platform::SqlRows {});
    }
    void rawExec(const QString &who, const QString &sql)
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(filePath(who)));
        ASSERT_TRUE(db.execute({ sql, {} })) << db.lastError().toStdString();
    }
    QStringList tablesOf(const QString &who)
    {
        QStringList names;
        for (const auto &row :
            rawQuery(who, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names << row["name"].toString();
        return names;
    }
    QStringList columnsOf(const QString &who, const QString &table)
    {
        QStringList names;
        for (const auto &row : rawQuery(who, "SELECT name FROM pragma_table_info(?)", { table }))
            names << row["name"].toString();
        return names;
    }
    bool logged(const QString &text) const
    {
        for (const QString &line : logLines)
            if (line.contains(text))
                return true;
        return false;
    }

    QString uid;
    std::optional<LQDBTableCatalog> savedCatalog;
};
