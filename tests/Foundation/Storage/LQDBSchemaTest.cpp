/*
 * Checks how a user's database file gets its tables and columns at login, and which names and uids
 * are accepted for building table names. A test may first shape the file with raw SQL, then logs
 * in and compares the real schema with what is expected. Login creates missing tables, adds
 * missing columns and starts a new registry of known tables, and the write calls work only on
 * registered tables. Peer chat tables are not part of that set: they are created on request, after
 * login.
 */
#include "LQDBHelper.h"
#include "LQDBManager.h"
#include "LQSqlIdentifier.h"
#include "StorageFixture.h"

TEST_F(StorageTest, LoginMakesEveryTableWithEveryColumn)
{
    ASSERT_TRUE(login(uid));
    // The expectation is read from the catalog itself, so a table added there is covered without a
    // change here. The comparison includes the order of the columns.
    const LQTableStructDict wanted = LQDBTableCatalog::shared().loginTables();
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        EXPECT_EQ(columnsOf(uid, it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(tablesOf(uid).contains("BoardDataTable"));
    EXPECT_FALSE(logged("校验表，增加")) << "a new file needs no repair";
}

TEST_F(StorageTest, OldFileGainsMissingColumnsAtNextLoginAndKeepsItsRows)
{
    // Raw SQL before the login leaves a file with two of the four columns, as an older file would
    // have.
    rawExec(uid, "CREATE TABLE [HotVevOzevTable] ([roomId] TEXT, [nickname] TEXT)");
    rawExec(uid, "INSERT INTO [HotVevOzevTable] VALUES ('9', 'old')");
    ASSERT_TRUE(login(uid));
    // The added columns come after the existing ones, since SQLite appends a new column at the
    // end.
    EXPECT_EQ(columnsOf(uid, kAnchors), (QStringList { "roomId", "nickname", "city", "time" }));
    EXPECT_TRUE(logged("--->第1次校验表，增加HotVevOzevTable表中字段:city"));
    const auto rows = LQDBHelper::selectDataWithName(kAnchors);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (LQRows { { { "roomId", "9" }, { "nickname", "old" } } }))
        << "new columns are NULL";
}

TEST_F(StorageTest, ColumnDifferingOnlyInCaseDoesNotFailTheLogin)
{
    // SQLite compares column names without regard to case. Adding [roomId] beside [ROOMID] would
    // fail as a duplicate column, so the check has to count them as the same one.
    rawExec(uid,
        "CREATE TABLE [HotVevOzevTable] ([ROOMID] TEXT, [nickname] TEXT, [city] TEXT, [time] "
        "TEXT)");
    EXPECT_TRUE(login(uid));
    EXPECT_FALSE(logged("--->数据库校验表失败"));
    EXPECT_TRUE(
        LQDBHelper::writeDictToTableWithName(kAnchors, { { "roomId", "1" } }, QString("roomId")));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(kAnchors, { { "roomId", "1" } }), 1);
}

TEST_F(StorageTest, PeerTableIsMadeOnFirstUseForDecimalUidsOnly)
{
    ASSERT_TRUE(login(uid));
    EXPECT_FALSE(tablesOf(uid).contains("SingleChat123Table"));
    ASSERT_TRUE(LQDBCreateTable::createSingleChatTableWithFid("123"));
    EXPECT_EQ(columnsOf(uid, "SingleChat123Table"), (QStringList { "msgid", "fid", "text" }));
    EXPECT_TRUE(LQDBCreateTable::createSingleChatTableWithFid("123"))
        << "a second batch passes at once";

    const QStringList before = tablesOf(uid);
    // Covers empty text, letters, an injected statement, a trailing space, a sign, a newline, zero
    // in two spellings, and 2^64, which is one more than an unsigned 64-bit number can hold.
    for (const char *fid : { "", "12a", "1]; DROP TABLE [BoardDataTable]; --", "1 ", "-5", "123\n",
             "0", "000", "18446744073709551616" })
        EXPECT_FALSE(LQDBCreateTable::createSingleChatTableWithFid(fid)) << fid;
    EXPECT_EQ(tablesOf(uid), before);
}

TEST_F(StorageTest, ChecksTakeTheWholeTextAndUidsHaveOneSpelling)
{
    // isDecimalId looks at the digits only, while canonicalUid also checks the value. So "0" and
    // twenty nines are decimal ids with no canonical uid, and "0020002" is reduced to "20002".
    const struct {
        QString text;
        bool plainName;
        bool decimalId;
        QString canonicalUid;
    } cases[] = {
        { "20002", false, true, "20002" },
        { "0020002", false, true, "20002" },
        { "20002\n", false, false, "" },
        { "0", false, true, "" },
        { "00", false, true, "" },
        { "name", true, false, "" },
        { "name\n", false, false, "" },
        { "\nname", false, false, "" },
        { "18446744073709551615", false, true, "18446744073709551615" },
        { "99999999999999999999", false, true, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(LQSqlIdentifier::isPlainName(c.text), c.plainName);
        EXPECT_EQ(LQSqlIdentifier::isDecimalId(c.text), c.decimalId);
        EXPECT_EQ(LQSqlIdentifier::canonicalUid(c.text), c.canonicalUid);
    }
    ASSERT_TRUE(login(uid));
    // Both spellings of a uid lead to one table, so a peer's messages are not split over two.
    EXPECT_EQ(LQDBCreateTable::singleChatTableName("0020002"), "SingleChat20002Table");
    EXPECT_TRUE(LQDBManager::getDBPathWithName("10001\n").isEmpty());
}

TEST_F(StorageTest, EachLoginStartsAFreshRegistry)
{
    const QString first = uid;
    // A different uid has its own file, so nothing the first user created should be visible after
    // this login.
    const QString second = uid + "0";
    ASSERT_TRUE(login(first));
    ASSERT_TRUE(LQDBCreateTable::createSingleChatTableWithFid("555"));
    ASSERT_TRUE(LQDBHelper::insertDictToTableWithName("SingleChat555Table", { { "msgid", "m1" } }));

    ASSERT_TRUE(login(second));
    EXPECT_FALSE(tablesOf(second).contains("SingleChat555Table")) << "the first user's peer leaked";
    EXPECT_FALSE(
        LQDBHelper::insertDictToTableWithName("SingleChat555Table", { { "msgid", "m2" } }));

    // The peer table is not created again here. The login registers it because the file already
    // holds it.
    ASSERT_TRUE(login(first));
    EXPECT_TRUE(LQDBHelper::insertDictToTableWithName("SingleChat555Table", { { "msgid", "m3" } }))
        << "the user's own earlier conversations are registered from the file";
}
