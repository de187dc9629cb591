// The record forms of the table layer: inserts, writes and updates of
// records, deletes over several tables, and tables made from a record.
#include "LQDBHelper.h"
#include "LQDBSchema.h"
#include "StorageFixture.h"

namespace
{

// Sets only roomId and nickname. The other columns stay out of the record, which the update test
// relies on when it expects city to survive.
std::shared_ptr<LQTestAnchorModel> anchorRecord(const QString &roomId, const QString &name)
{
    auto record = std::make_shared<LQTestAnchorModel>();
    record->roomId = roomId;
    record->nickname = name;
    return record;
}

// "roomId:nickname" of every row, sorted, duplicates kept.
QStringList anchorRows()
{
    QStringList rows;
    // A select that fails gives an empty list here, so the comparison in the test reports it
    // instead of an empty optional being read.
    for (const auto &row :
        LQDBHelper::selectDataWithName(kAnchors, {}, {}, false).value_or(LQRows {}))
        rows << row["roomId"].toString() + ":" + row["nickname"].toString();
    // Sorting frees the tests from the order in which rows are read. Upper case sorts before lower
    // case, so "1:A" comes before "1:again".
    rows.sort();
    return rows;
}

// Every test starts logged in, with the anchors table holding exactly 1:A and 2:B. The expected
// lists in the tests build on these two rows, so changing them here means changing those lists
// too.
class LQDBModelFormsTest : public StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        ASSERT_TRUE(login(uid));
        ASSERT_TRUE(LQDBHelper::writeAllModeToTableWithName(
            kAnchors, QList { anchorRecord("1", "A"), anchorRecord("2", "B") }));
    }
    // Runs an asynchronous call to its answer: true for success.
    bool answered(const std::function<void(LQDBSuccess, LQDBFailure)> &call)
    {
        // The optional tells "no answer yet" from "failed". If the wait runs out, the inner EXPECT
        // fails the test, so a call that never answers cannot pass as an expected failure even
        // though false is returned.
        std::optional<bool> outcome;
        // Both callbacks write to a local variable, which is why the wait has to come before the
        // return.
        call([&] { outcome = true; }, [&] { outcome = false; });
        EXPECT_TRUE(lqtest::waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
};

} // namespace

TEST_F(LQDBModelFormsTest, RecordInsertsAddRowsWithoutReplacingAny)
{
    // Room 1 already exists from SetUp. The insert adds a second row for it, leaving both 1:A and
    // 1:again.
    ASSERT_TRUE(LQDBHelper::insertMultiModeToTableWithName(
        kAnchors, QList { anchorRecord("1", "again"), anchorRecord("3", "C") }));
    EXPECT_EQ(anchorRows(), (QStringList { "1:A", "1:again", "2:B", "3:C" }));

    EXPECT_TRUE(answered([](LQDBSuccess done, LQDBFailure failed) {
        // The null record in the list is skipped and does not fail the batch: the call succeeds
        // and only 4:D is added.
        LQDBHelper::insertMultiModeToTableWithName(kAnchors,
            QList { anchorRecord("4", "D"), std::shared_ptr<LQTestAnchorModel>() }, std::move(done),
            std::move(failed));
    }));
    ASSERT_TRUE(LQDBHelper::insertModeToTableWithName(kAnchors, *anchorRecord("5", "E")));
    EXPECT_EQ(anchorRows(), (QStringList { "1:A", "1:again", "2:B", "3:C", "4:D", "5:E" }));

    // The element type is spelled out because empty braces give the compiler nothing to deduce it
    // from.
    EXPECT_FALSE(LQDBHelper::insertMultiModeToTableWithName(
        kAnchors, QList<std::shared_ptr<LQTestAnchorModel>> {}));
    EXPECT_FALSE(answered([](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::insertMultiModeToTableWithName(kAnchors,
            QList<std::shared_ptr<LQTestAnchorModel>> {}, std::move(done), std::move(failed));
    })) << "nothing to insert fails at once";
}

TEST_F(LQDBModelFormsTest, ATableThisRunDidNotRegisterTakesNoRows)
{
    // In the file, with the right columns, but made behind the layer's back.
    rawExec(uid, "CREATE TABLE [StrayTable] ([roomId] TEXT, [nickname] TEXT)");
    // One list serves all four calls below, so the table is the only reason for them to fail.
    const auto records = QList { anchorRecord("7", "G") };
    EXPECT_FALSE(LQDBHelper::insertMultiModeToTableWithName("StrayTable", records));
    EXPECT_TRUE(logged("--->校验表和字段失败，没有获取到【StrayTable】表的相关字段信息"));
    EXPECT_FALSE(LQDBHelper::insertModeToTableWithName("StrayTable", *records.first()));
    EXPECT_FALSE(answered([&](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::insertMultiModeToTableWithName(
            "StrayTable", records, std::move(done), std::move(failed));
    }));
    EXPECT_FALSE(answered([&](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::writeMultiModeToTableWithName(
            "StrayTable", records, "roomId", std::move(done), std::move(failed));
    }));
    // Read with raw SQL, since the layer does not know this table.
    EXPECT_TRUE(rawQuery(uid, "SELECT * FROM [StrayTable]").isEmpty());
}

TEST_F(LQDBModelFormsTest, RecordWritesWithCallbacksAndNamedUpdates)
{
    EXPECT_TRUE(answered([](LQDBSuccess done, LQDBFailure failed) {
        // The write is keyed by roomId: 2 exists and is replaced, 3 is new and is added, and 1 is
        // not in the list and stays as it was.
        LQDBHelper::writeMultiModeToTableWithName(kAnchors,
            QList { anchorRecord("2", "B2"), anchorRecord("3", "C") }, "roomId", std::move(done),
            std::move(failed));
    }));
    EXPECT_EQ(anchorRows(), (QStringList { "1:A", "2:B2", "3:C" }));

    // An update sets the record's fields and leaves the others.
    rawExec(uid, "UPDATE [HotVevOzevTable] SET [city] = 'sh' WHERE [roomId] = '3'");
    ASSERT_TRUE(
        LQDBHelper::updateModeToTableWithName(kAnchors, *anchorRecord("3", "C2"), "roomId"));
    // The row map has no entry for a column that is NULL, so time is absent although the table has
    // it.
    EXPECT_EQ(LQDBHelper::selectDataWithName(kAnchors, { { "roomId", "3" } })->value(0),
        (QVariantMap { { "roomId", "3" }, { "nickname", "C2" }, { "city", "sh" } }));

    // Unlike the keyed write above, this one replaces the whole content: three rows become the
    // single 9:Z.
    EXPECT_TRUE(answered([](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::writeAllModeToTableWithName(
            kAnchors, QList { anchorRecord("9", "Z") }, std::move(done), std::move(failed));
    }));
    EXPECT_EQ(anchorRows(), (QStringList { "9:Z" }));
}

TEST_F(LQDBModelFormsTest, AsyncDeleteOverSeveralTablesIsOneTransaction)
{
    // One board row, so that a rollback shows as a count of 1 and a completed delete as 0.
    ASSERT_TRUE(LQDBHelper::writeDictToTableWithName(
        "BoardDataTable", { { "boardName", "charm" }, { "jsonStr", "{}" } }, QString("boardName")));
    // The anchors' delete runs after the board's (tables in name order) and fails.
    rawExec(uid,
        "CREATE TRIGGER keep BEFORE DELETE ON [HotVevOzevTable] "
        "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // An empty condition map deletes every row of its table, while the anchors lose only room 1.
    // QVariantMap iterates in key order, so the board comes first whatever the order written here.
    const QVariantMap tables { { "BoardDataTable", QVariantMap {} },
        { kAnchors, QVariantMap { { "roomId", "1" } } } };
    const auto deleteBoth = [&](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::deleteMultiTableDataWithTableDict(tables, std::move(done), std::move(failed));
    };
    EXPECT_FALSE(answered(deleteBoth));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName("BoardDataTable", {}), 1)
        << "the board's delete is rolled back with the failed one";
    EXPECT_EQ(anchorRows(), (QStringList { "1:A", "2:B" }));

    // The same call with the same input now goes through, which shows that the trigger alone
    // caused the failure above.
    rawExec(uid, "DROP TRIGGER keep");
    EXPECT_TRUE(answered(deleteBoth));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName("BoardDataTable", {}), 0);
    EXPECT_EQ(anchorRows(), (QStringList { "2:B" }));

    // An empty dictionary is answered as a failure, not as a success with nothing to do.
    EXPECT_FALSE(answered([](LQDBSuccess done, LQDBFailure failed) {
        LQDBHelper::deleteMultiTableDataWithTableDict({}, std::move(done), std::move(failed));
    }));
    EXPECT_TRUE(logged("--->异步删除多表数据失败，表字典信息为空"));
}

TEST_F(LQDBModelFormsTest, TablesMadeFromARecordOrAFieldDictionary)
{
    // Named by the record's class: LQTestChatModel -> TestChatTable.
    ASSERT_TRUE(LQDBSchema::createTableWithMode(LQTestChatModel()));
    EXPECT_EQ(columnsOf(uid, "TestChatTable"), (QStringList { "msgid", "fid", "text" }));
    LQTestChatModel message;
    message.msgid = "m1";
    message.text = "hi";
    // No table name is passed. The record's class leads to the same TestChatTable that was created
    // above.
    ASSERT_TRUE(LQDBHelper::insertModeToTableWithMode(message)) << "the table is registered";
    EXPECT_EQ(
        LQDBHelper::selectDataStringWithName("TestChatTable", "text", { { "msgid", "m1" } }), "hi");

    // A name given explicitly takes the place of the one derived from the class, while the columns
    // still come from the record.
    ASSERT_TRUE(LQDBSchema::createTableWithMode(LQTestChatModel(), "NamedChatTable", true));
    EXPECT_EQ(columnsOf(uid, "NamedChatTable"), (QStringList { "msgid", "fid", "text" }));

    // The keys become the columns. They come out as a, b although b is written first, because
    // QVariantMap sorts its keys.
    ASSERT_TRUE(
        LQDBSchema::createTableWithName("FieldsTable", QVariantMap { { "b", 1 }, { "a", "x" } }));
    EXPECT_EQ(columnsOf(uid, "FieldsTable"), (QStringList { "a", "b" }));

    // Taken before both refused calls, so the comparison at the end covers the two of them.
    const QStringList before = tablesOf(uid);
    EXPECT_FALSE(LQDBSchema::createTableWithName("EmptyTable", QVariantMap {}));
    EXPECT_TRUE(logged("--->创建表失败，，表名或字段信息字典为空"));
    // The "]" would close the bracket quoting of the table name and let the rest run as SQL, so
    // the name has to be refused before any statement is built from it.
    EXPECT_FALSE(LQDBSchema::createTableWithName(
        "Bad]; DROP TABLE [BoardDataTable", QVariantMap { { "a", 1 } }));
    EXPECT_EQ(tablesOf(uid), before);
}
