/*
 * Exercises the table helpers against a real SQLite file: writing by key, conditions, own SQL,
 * records, queued work, hostile input and a full disk. Each test starts from the same four rows in
 * one table, changes them through the helpers and reads the table back to see what else was
 * touched. Results come as optionals, so a failed query can be told from one that finds no rows.
 * Synchronous calls are checked at once, while the queued forms need a wait, since their callbacks
 * arrive later. The last test moves the fixture's clock and signs in a second user, because the
 * full disk notice depends on both.
 */
#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQNotificationObserver.h"
#include "LQRawSqlCondition.h"
#include "StorageFixture.h"

#include <QCoreApplication>
#include <QThread>

namespace
{

// Builds a row with text in each of its four columns; an empty argument is stored as an empty
// text, not as NULL.
QVariantMap anchor(
    const QString &roomId, const QString &name, const QString &city, const QString &time)
{
    return { { "roomId", roomId }, { "nickname", name }, { "city", city }, { "time", time } };
}

// A failed query gives an empty list here, like one without rows. Tests that must tell the two
// apart look at the optional itself.
QStringList roomIds(const std::optional<LQRows> &rows)
{
    QStringList ids;
    for (const auto &row : rows.value_or(LQRows {}))
        ids << row["roomId"].toString();
    return ids;
}

// Logs in and fills the table with four rows. Rooms 1 and 3 share the city "sh", so conditions
// have something to group.
class LQDBHelperTest : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        ASSERT_TRUE(login(uid));
        // The times run in a different order from the room ids: newest first is 4, 1, 3, 2.
        // Sorting by the wrong column therefore shows.
        ASSERT_TRUE(LQDBHelper::writeAllDictToTableWithName(kAnchors,
            { anchor("1", "A", "sh", "1700000000003"), anchor("2", "B", "bj", "1700000000001"),
                anchor("3", "C", "sh", "1700000000002"),
                anchor("4", "D", "gz", "1700000000004") }));
    }
    // The room ids in ascending order, so comparisons do not depend on the order of writing.
    // Identical rows count once, as the last argument asks for distinct rows.
    QStringList all()
    {
        return roomIds(LQDBHelper::selectDataWithName(kAnchors, {}, { { "roomId", "asc" } }, true));
    }
};

} // namespace

TEST_F(LQDBHelperTest, WriteByKeyReplacesRowsAndLaterRowsWin)
{
    // Room 2 is in the table and twice in the batch. The stored row goes first, then the batch's
    // "first" gives way to "second"; room 9 is new and simply added.
    ASSERT_TRUE(LQDBHelper::writeMultiDictToTableWithName(kAnchors,
        { anchor("2", "first", "x", "1"), anchor("2", "second", "y", "2"),
            anchor("9", "N", "z", "3") },
        QString("roomId")));
    EXPECT_EQ(all(), (QStringList { "1", "2", "3", "4", "9" }));
    EXPECT_EQ(LQDBHelper::selectDataStringWithName(kAnchors, "nickname", { { "roomId", "2" } }),
        "second");

    // Models write the same way; a number is stored and read back as its text.
    auto model = LQBaseModel::initWithJsonDict<LQTestAnchorModel>(
        QVariantMap { { "roomId", 4 }, { "nickname", "M" } });
    ASSERT_TRUE(
        LQDBHelper::writeMultiModeToTableWithName(kAnchors, QList { model }, QString("roomId")));
    // The row is replaced, not merged: the city "gz" and the time of the old room 4 are gone, and
    // columns without a value are missing from the dictionary.
    EXPECT_EQ(LQDBHelper::selectDataWithName(kAnchors, { { "roomId", "4" } })->value(0),
        (QVariantMap { { "roomId", "4" }, { "nickname", "M" } }));
}

TEST_F(LQDBHelperTest, AFailingRowRollsBackTheWholeCall)
{
    // The trigger makes one chosen row fail inside SQLite, after earlier rows of the same call
    // have already gone in.
    rawExec(uid,
        "CREATE TRIGGER boom BEFORE INSERT ON [HotVevOzevTable] WHEN NEW.nickname = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'boom'); END");
    // Room 1 is replaced before room 7 fails. Without one transaction around the call it would
    // keep the name "replaced" instead of "A".
    EXPECT_FALSE(LQDBHelper::writeMultiDictToTableWithName(kAnchors,
        { anchor("1", "replaced", "", ""), anchor("7", "boom", "", "") }, QString("roomId")));
    EXPECT_EQ(all(), (QStringList { "1", "2", "3", "4" }));
    EXPECT_EQ(
        LQDBHelper::selectDataStringWithName(kAnchors, "nickname", { { "roomId", "1" } }), "A");
    EXPECT_FALSE(
        LQDBHelper::writeAllDictToTableWithName(kAnchors, { anchor("8", "boom", "", "") }));
    EXPECT_EQ(all().size(), 4) << "write-all leaves the table as it was when it fails";
}

// A row that lacks its key column gives no condition to match on. Treated as "no condition", it
// would replace or update the whole table.
TEST_F(LQDBHelperTest, ARowWithoutKeyValuesNeverTouchesOtherRows)
{
    const QVariantList rows { QVariantMap { { "nickname", "no key" } }, anchor("5", "E", "", "") };
    EXPECT_TRUE(LQDBHelper::writeMultiDictToTableWithName(kAnchors, rows, QString("roomId")));
    EXPECT_EQ(all(), (QStringList { "1", "2", "3", "4", "5" }))
        << "the keyless row is skipped, the rest written";
    // For a single update or write, a missing key or an empty condition is a failure, whereas a
    // batch skips such a row and still succeeds.
    EXPECT_FALSE(LQDBHelper::updateDictToTableWithName(
        kAnchors, { { "nickname", "all" } }, QString("roomId")));
    EXPECT_FALSE(
        LQDBHelper::writeDictToTableWithName(kAnchors, { { "nickname", "x" } }, QVariantMap {}));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, { { "nickname", "all" } }), 0);
    EXPECT_EQ(all().size(), 5);
}

TEST_F(LQDBHelperTest, ConditionDictionariesSelectCountUpdateAndDelete)
{
    using Raw = LQRawSqlCondition;
    // One condition with its order and the rooms it should find; each is used for both a select
    // and a count.
    struct Case {
        const char *name;
        QVariantMap where;
        QVariantMap order;
        QStringList expected;
    };
    // Plain columns and "andwhere" join with AND, "orwhere" with OR. In the raw case the condition
    // must stay bracketed: city bj or gz, and name D, gives room 4 alone. Without brackets AND
    // would bind first and room 2 would match as well.
    const QList<Case> cases {
        { "no condition", {}, { { "roomId", "ASC" } }, { "1", "2", "3", "4" } },
        { "one column", { { "city", "sh" } }, { { "roomId", "asc" } }, { "1", "3" } },
        { "AND", { { "city", "sh" }, { "nickname", "C" } }, {}, { "3" } },
        { "andwhere", { { "andwhere", QVariantMap { { "city", "sh" }, { "nickname", "A" } } } }, {},
            { "1" } },
        { "orwhere", { { "orwhere", QVariantMap { { "city", "bj" }, { "nickname", "D" } } } },
            { { "roomId", "desc" } }, { "4", "2" } },
        { "order by time desc", {}, { { "[time]", "DESC" } }, { "4", "1", "3", "2" } },
        { "bad direction skipped", { { "city", "sh" } }, { { "roomId", "sideways" } },
            { "1", "3" } },
        { "raw with bound value",
            { { "", QVariant::fromValue(Raw("[city] = ? OR [city] = 'gz'", { "bj" })) },
                { "nickname", "D" } },
            {}, { "4" } },
    };
    for (const Case &c : cases) {
        const auto rows = LQDBHelper::selectDataWithName(kAnchors, c.where, c.order, true);
        QStringList got = roomIds(rows);
        // Without an order SQLite promises none, so the ids are sorted before comparing.
        if (c.order.isEmpty())
            got.sort();
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, c.where), c.expected.size())
            << c.name;
    }

    // Renames the two "sh" rows, 1 and 3. Room 2 is then read to show that rows outside the
    // condition are untouched.
    EXPECT_TRUE(LQDBHelper::updateDictToTableWithName(
        kAnchors, { { "nickname", "Z" } }, QVariantMap { { "city", "sh" } }));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, { { "nickname", "Z" } }), 2);
    EXPECT_EQ(LQDBHelper::selectDataStringWithName(kAnchors, "city", { { "roomId", "2" } }), "bj")
        << "other rows keep their columns";
    // Room 1 matches by id and room 4 by its city "gz", so 2 and 3 remain.
    EXPECT_TRUE(LQDBHelper::deleteDataFromTableWithName(
        kAnchors, { { "orwhere", QVariantMap { { "roomId", "1" }, { "city", "gz" } } } }));
    EXPECT_EQ(all(), (QStringList { "2", "3" }));
    EXPECT_TRUE(LQDBHelper::deleteAllDataFromTableWithName(kAnchors));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, {}), 0);
    // With no row to read from, the string is null, not just empty.
    EXPECT_TRUE(LQDBHelper::selectDataStringWithName(kAnchors, "city", {}).isNull());
}

TEST_F(LQDBHelperTest, DistinctAndOwnSqlWithPlaceholders)
{
    // A plain insert does not look for an existing key, so room 1 is now stored twice with equal
    // columns. Distinct reading, the default for this select, gives 1 row; turning it off gives 2.
    ASSERT_TRUE(
        LQDBHelper::insertDictToTableWithName(kAnchors, anchor("1", "A", "sh", "1700000000003")));
    EXPECT_EQ(LQDBHelper::selectDataWithName(kAnchors, { { "roomId", "1" } })->size(), 1);
    EXPECT_EQ(LQDBHelper::selectDataWithName(kAnchors, { { "roomId", "1" } }, false)->size(), 2);
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, { { "roomId", "1" } }, true), 1);

    const QString sql = "SELECT * FROM [HotVevOzevTable] WHERE [nickname] LIKE ? AND [city] = ?";
    EXPECT_EQ(LQDBHelper::selectDataWithSql(sql, { "%B%", "bj" })->size(), 1);
    // The query has two placeholders. One value or three is refused and logged, instead of running
    // with a placeholder unbound or a value dropped.
    EXPECT_FALSE(LQDBHelper::selectDataWithSql(sql, { "%B%" }));
    EXPECT_TRUE(logged("--->转换查询语句失败，参数值过少"));
    EXPECT_FALSE(LQDBHelper::selectDataWithSql(sql, { "a", "b", "c" }));
    EXPECT_TRUE(logged("--->转换查询语句失败，参数值过多"));
    // The "?" here is bound as a value. If it were counted as another placeholder, the two values
    // would be too few and the call would fail.
    EXPECT_EQ(LQDBHelper::selectDataWithSql(sql, { "?", "bj" })->size(), 0)
        << "a '?' value is only a value";
}

// Records read by column hold what initWithJsonDict makes of the same rows'
// dictionaries: NULLs skipped, empty texts kept, the greatest of the names
// that differ in case only, the last of repeated names.
TEST_F(LQDBHelperTest, RecordsReadByColumnMatchTheDictionaryFill)
{
    // Turns the records back into dictionaries, so that both ways of reading can be compared field
    // by field.
    const auto dictionaries = [](const auto &models) {
        QVariantList out;
        for (const auto &model : models.value_or(QList<std::shared_ptr<LQTestAnchorModel>> {}))
            out << model->getDictionary();
        return out;
    };
    // The reference side: the rows are read as dictionaries first and each record is then filled
    // from its own.
    const auto filled = [&](const std::optional<LQRows> &rows) {
        QList<std::shared_ptr<LQTestAnchorModel>> models;
        for (const QVariantMap &row : rows.value_or(LQRows {}))
            models << LQBaseModel::initWithJsonDict<LQTestAnchorModel>(row);
        return dictionaries(std::optional(models));
    };
    // Room 5 has an empty name and no city or time, so the comparison covers both an empty text
    // and NULL.
    ASSERT_TRUE(
        LQDBHelper::insertDictToTableWithName(kAnchors, { { "roomId", "5" }, { "nickname", "" } }));
    EXPECT_EQ(dictionaries(LQDBHelper::selectModelsWithName<LQTestAnchorModel>(
                  kAnchors, {}, { { "roomId", "DESC" } })),
        filled(LQDBHelper::selectDataWithName(kAnchors, {}, { { "roomId", "DESC" } }, true)));
    EXPECT_EQ(dictionaries(LQDBHelper::selectModelsWithName<LQTestAnchorModel>(
                               kAnchors, { { "city", "sh" } }))
                  .size(),
        2);

    // The first two queries give the same three names in opposite column order, and "roomId" is
    // the greatest of them, so 'a' wins both times. In the third its value is NULL and skipped,
    // which leaves 'b'. The last two cover a record without values and a name that occurs both as
    // an alias and in the table.
    const QStringList sqls {
        "SELECT 'a' AS [roomId], 'b' AS [ROOMID], 'c' AS [RoomId]",
        "SELECT 'c' AS [RoomId], 'b' AS [ROOMID], 'a' AS [roomId]",
        "SELECT NULL AS [roomId], 'b' AS [ROOMID]",
        "SELECT 'x' AS [nickname], 'y' AS [nickname], NULL AS [nickname]",
        "SELECT '' AS [city], 'c' AS [unknown], 42 AS [time]",
        "SELECT NULL AS [city], NULL AS [time]",
        "SELECT [roomId] AS [time], * FROM [HotVevOzevTable] ORDER BY [roomId]",
    };
    for (const QString &sql : sqls) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(dictionaries(LQDBHelper::selectModelsWithSql<LQTestAnchorModel>(sql, {})),
            filled(LQDBHelper::selectDataWithSql(sql, {})));
    }

    QStringList seen;
    // The callback runs once per record with the row it came from. roomId is selected as NULL, so
    // the ids found below can come from the callback alone.
    const auto found = LQDBHelper::selectModelsWithSql<LQTestAnchorModel>(
        "SELECT [roomId] AS [linked], NULL AS [roomId], [city] FROM [HotVevOzevTable] WHERE [city] "
        "= ?",
        { "sh" }, [&](LQTestAnchorModel &model, const LQColumnRow &row) {
            seen << row.value("linked");
            model.roomId = row.value("linked");
        });
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(seen, (QStringList { "1", "3" }));
    EXPECT_EQ(found->value(1)->roomId, "3") << "each record sees its own row";
    // A table that does not exist gives no value at all, not an empty list.
    EXPECT_FALSE(
        LQDBHelper::selectModelsWithSql<LQTestAnchorModel>("SELECT * FROM [NoSuchTable]", {}));
}

TEST_F(LQDBHelperTest, AsyncFormsAnswerOnTheMainThread)
{
    std::optional<LQRows> rows;
    bool written = false;
    bool onMain = false;
    // Queued ahead of the select, which must therefore already see room 6. The callbacks write to
    // locals, so the test waits for both before it goes on.
    LQDBHelper::writeMultiDictToTableWithName(
        kAnchors, { anchor("6", "F", "sh", "") }, "roomId", [&] { written = true; }, nullptr);
    LQDBHelper::selectDataWithName(
        kAnchors, {}, { { "city", "sh" } }, { { "roomId", "ASC" } }, true,
        [&](const LQRows &r) {
            // Noted inside the callback, because the thread it runs on is what matters.
            onMain = QThread::currentThread() == qApp->thread();
            rows = r;
        },
        nullptr);
    ASSERT_TRUE(lqtest::waitUntil([&] { return rows.has_value() && written; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(roomIds(rows), (QStringList { "1", "3", "6" })) << "queued work runs in order";

    bool failed = false;
    LQDBHelper::selectDataWithSql(
        "SELECT * FROM [NoSuchTable]", {}, nullptr, [&] { failed = true; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return failed; }));
}

// Reads handed to the queue run there, each in place (not queued behind
// itself), and see what the caller would.
TEST_F(LQDBHelperTest, ReadsOnTheQueueRunThereInPlace)
{
    std::optional<LQRows> rows;
    qint64 count = -1;
    // Starts as true, so it can become false just by the closure running on another thread.
    bool onMain = true;
    // The results are read right after this call without waiting, so it has to return after the
    // closure has finished. That also keeps the captured locals valid.
    LQDBManager::executeReadsOnQueue([&] {
        onMain = QThread::currentThread() == qApp->thread();
        rows = LQDBHelper::selectDataWithName(
            kAnchors, {}, { { "city", "sh" } }, { { "roomId", "ASC" } }, true);
        count = LQDBHelper::selectDataCountWithName(kAnchors, {});
    });
    EXPECT_FALSE(onMain);
    EXPECT_EQ(roomIds(rows), (QStringList { "1", "3" }));
    EXPECT_EQ(count, 4);
}

// Hostile uids, keys, values and search words change nothing they should not.
TEST_F(LQDBHelperTest, InjectionCasesChangeNothingElse)
{
    // Compared again at the end, since a dropped or added table would not show in the rows of this
    // one.
    const QStringList tablesBefore = tablesOf(uid);
    const QStringList hostileValues { "x'); DROP TABLE [HotVevOzevTable]; --", "1' OR '1'='1",
        "]; DELETE FROM [HotVevOzevTable]; [", "a\"b;c", "中文'); --" };
    for (const QString &value : hostileValues) {
        SCOPED_TRACE(value.toStdString());
        // The hostile text is used as key and as value. It has to come back character for
        // character, as it is bound and not pasted into the statement.
        ASSERT_TRUE(LQDBHelper::writeDictToTableWithName(
            kAnchors, anchor(value, value, "", ""), QString("roomId")));
        EXPECT_EQ(
            LQDBHelper::selectDataStringWithName(kAnchors, "nickname", { { "roomId", value } }),
            value);
        // No row has this city, so a successful delete must remove nothing. The search below still
        // finds the row just written.
        EXPECT_TRUE(LQDBHelper::deleteDataFromTableWithName(kAnchors, { { "city", value } }));
        EXPECT_EQ(
            LQDBHelper::selectDataWithSql(
                "SELECT * FROM [HotVevOzevTable] WHERE [nickname] LIKE ?", { "%" + value + "%" })
                ->size(),
            1);
        // Removing the row by its hostile key brings back the four starting rows for the next
        // value.
        EXPECT_TRUE(LQDBHelper::deleteDataFromTableWithName(kAnchors, { { "roomId", value } }));
        EXPECT_EQ(all(), (QStringList { "1", "2", "3", "4" }));
    }

    // A call that must be turned down; it returns true if the helper accepted it.
    struct Refused {
        const char *name;
        std::function<bool()> call;
    };
    // Values can be bound but names cannot, so table and column names have to be checked instead.
    // A raw condition is accepted as an LQRawSqlCondition but not as plain text, nested or not,
    // and own SQL may hold a single statement.
    const QList<Refused> refused {
        { "column name closing its brackets",
            [] {
                return LQDBHelper::deleteDataFromTableWithName(
                    kAnchors, { { "roomId] = '1' OR [roomId", "x" } });
            } },
        { "raw condition from a text value",
            [] {
                return LQDBHelper::deleteDataFromTableWithName(kAnchors, { { "", "1=1" } });
            } },
        { "raw condition nested in orwhere",
            [] {
                return LQDBHelper::deleteDataFromTableWithName(
                    kAnchors, { { "orwhere", QVariantMap { { "", "1=1" } } } });
            } },
        { "table name with a second statement",
            [] {
                return LQDBHelper::deleteAllDataFromTableWithName(
                    "HotVevOzevTable]; DROP TABLE [BoardDataTable");
            } },
        { "unregistered table",
            [] {
                return LQDBHelper::insertDictToTableWithName("sqlite_master", { { "name", "x" } });
            } },
        { "second statement in own sql",
            [] {
                return LQDBHelper::selectDataWithSql("SELECT 1; DELETE FROM [HotVevOzevTable]", {})
                    .has_value();
            } },
        { "records from a table name with a second statement",
            [] {
                return LQDBHelper::selectModelsWithName<LQTestAnchorModel>(
                    "HotVevOzevTable]; DROP TABLE [BoardDataTable")
                    .has_value();
            } },
        { "records from own sql with a second statement",
            [] {
                return LQDBHelper::selectModelsWithSql<LQTestAnchorModel>(
                    "SELECT 1; DELETE FROM [HotVevOzevTable]", {})
                    .has_value();
            } },
        { "hostile column in select",
            [] {
                return LQDBHelper::selectDataWithName(
                    kAnchors, { "roomId FROM sqlite_master; --" }, {}, {}, true)
                    .has_value();
            } },
    };
    for (const Refused &r : refused)
        EXPECT_FALSE(r.call()) << r.name;

    // An unknown column of a row is dropped, an order entry with a hostile name skipped.
    EXPECT_TRUE(LQDBHelper::writeDictToTableWithName(
        kAnchors, { { "roomId", "5" }, { "bad]; --", "x" } }, QString("roomId")));
    // Five rows come back, the four and room 5: the hostile order entry is skipped without failing
    // the query.
    EXPECT_EQ(roomIds(LQDBHelper::selectDataWithName(
                          kAnchors, {}, { { "roomId; DROP TABLE x", "ASC" } }, true))
                  .size(),
        5);
    EXPECT_EQ(all(), (QStringList { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(tablesOf(uid), tablesBefore);
}

// A full disk fails every write; the user is told once in a while, and a
// user who signs in next is told afresh.
TEST_F(LQDBHelperTest, AFullDiskIsToldOnceInAWhileAndAfreshInTheNextFile)
{
    int notices = 0;
    LQNotificationObserver observer;
    observer.observe(
        LQDBManager::kDiskFullNotification, [&](const LQNotification &) { ++notices; });
    // The file may not grow, and a batch of long rows needs new pages.
    const auto writeOnFullDisk = [] {
        // The limit is set to the current page count, so the file cannot grow. The count is taken
        // on each call, which lets the lambda work for the second user's file too.
        const auto pages = LQDBManager::executeSyncQuery({ "PRAGMA page_count", {} });
        ASSERT_TRUE(pages && !pages->isEmpty());
        ASSERT_TRUE(LQDBManager::executeSyncUpdate(
            { "PRAGMA max_page_count = " + pages->first().value("page_count").toString(), {} }));
        QVariantList rows;
        // Twenty names of 4000 characters make about 80,000 characters, far more than the pages
        // freed by the few short rows can take.
        for (int i = 0; i < 20; ++i)
            rows << anchor(QString("full-%1").arg(i), QString(4000, QChar('x')), "", "");
        EXPECT_FALSE(LQDBHelper::writeAllDictToTableWithName(kAnchors, rows));
    };
    writeOnFullDisk();
    EXPECT_EQ(notices, 1);
    // 9'999 is one short of the 10'000 at which the notice is given again. The silent write at
    // this point does not restart the time, or the one after advance(1) would be silent as well.
    advance(9'999);
    writeOnFullDisk();
    EXPECT_EQ(notices, 1) << "told again too soon";
    advance(1);
    writeOnFullDisk();
    EXPECT_EQ(notices, 2);

    // The clock has not moved since the last notice, so the third one comes from the change of
    // user alone.
    ASSERT_TRUE(login(uid + "0"));
    writeOnFullDisk();
    EXPECT_EQ(notices, 3) << "the next user's file is told afresh";
}
