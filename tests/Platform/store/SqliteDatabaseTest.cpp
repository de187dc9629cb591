/*
 * Exercises the SQLite wrapper on a real file: bound values, refused statements, row shapes,
 * nested transactions, bulk inserts and the page check. Each test starts with an empty table t of
 * two TEXT columns in a directory of its own, and all() reads that table back in rowid order. A
 * row is a map from column name to text in which NULL columns are absent, so a key missing from an
 * expected row stands for NULL. Refusals are checked by return value, and often by a row count
 * that must not have moved.
 */
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using platform::SqliteDatabase;
using platform::SqlRows;

namespace
{

class SqliteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A file of its own: tables another test (or an earlier repeat) made
        // would be in the way.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.open(dir.path() + "/sqlite-test.sqlite"));
        ASSERT_TRUE(db.execute({ "CREATE TABLE t (a TEXT, b TEXT)", {} }));
    }
    // Rows made of nothing but NULLs do not appear here, so the size can be smaller than the
    // number of rows stored.
    SqlRows all() { return db.query({ "SELECT a, b FROM t ORDER BY rowid", {} }).value(); }
    // Declared before db, so it is destroyed after it: the database is closed before its directory
    // is removed.
    QTemporaryDir dir;
    SqliteDatabase db;
};

} // namespace

TEST_F(SqliteDatabaseTest, BoundValuesAreStoredExactlyAsGiven)
{
    // These texts would end a quoted literal or a bracketed name, or pass for a placeholder, if
    // they were ever pasted into the SQL instead of bound.
    const QStringList hostile { "O'Neil", "x'); DROP TABLE t; --", "]; DELETE FROM t; [", "?",
        "中文 ; '' \" ", "" };
    for (const QString &value : hostile)
        ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (?, ?)", { value, 42 } }))
            << db.lastError().toStdString();
    const SqlRows rows = all();
    ASSERT_EQ(rows.size(), hostile.size());
    for (int i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(rows[i]["a"], hostile[i]);
        EXPECT_EQ(rows[i]["b"], "42") << "numbers come back as their text";
    }
}

TEST_F(SqliteDatabaseTest, RefusesSecondStatementsAndWrongValueCounts)
{
    // The whole text is refused, not just its second half: had the first INSERT run, the count at
    // the end would be 2.
    EXPECT_FALSE(db.execute({ "INSERT INTO t (a) VALUES ('1'); DROP TABLE t", {} }));
    EXPECT_FALSE(db.execute({ "INSERT INTO t (a) VALUES (?)", {} }));
    EXPECT_FALSE(db.execute({ "INSERT INTO t (a) VALUES (?)", { "1", "2" } }));
    EXPECT_TRUE(db.execute({ "INSERT INTO t (a) VALUES ('1');  ", {} }))
        << "a trailing ';' is fine";
    // The one row comes from the statement with the trailing semicolon.
    EXPECT_EQ(all().size(), 1);
}

TEST_F(SqliteDatabaseTest, NullColumnsAndAllNullRowsAreLeftOut)
{
    // An invalid QVariant binds NULL, so this row comes back with "a" alone, while the next one
    // has no column left and vanishes.
    ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (?, ?)", { "x", QVariant() } }));
    ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (NULL, NULL)", {} }));
    const SqlRows rows = all();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QVariantMap { { "a", "x" } }));
    EXPECT_EQ(db.query({ "SELECT * FROM t WHERE a = ?", { "none" } })->size(), 0)
        << "no match is an empty result, not a failure";
    // A failed query has no value at all, unlike the query above, which has a value holding no
    // rows.
    EXPECT_FALSE(db.query({ "SELECT * FROM missing", {} }).has_value());
}

TEST_F(SqliteDatabaseTest, QueryEachHandsTextsByColumnWithNullApartFromEmpty)
{
    ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (?, ?)", { "x", QVariant() } }));
    ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (NULL, NULL)", {} }));
    ASSERT_TRUE(db.execute({ "INSERT INTO t (a, b) VALUES (?, ?)", { "", 7 } }));
    QList<QStringList> rows;
    QStringList names;
    // The callback gets the names as the SELECT gives them, so the alias c is reported for the
    // second use of a. Texts match the names by position, and a null QString marks a NULL.
    ASSERT_TRUE(db.queryEach({ "SELECT a, b, a AS c FROM t ORDER BY rowid", {} },
        [&](const QStringList &columns, const QStringList &texts) {
            names = columns;
            rows << texts;
        }));
    EXPECT_EQ(names, (QStringList { "a", "b", "c" }));
    ASSERT_EQ(rows.size(), 2) << "the row of nothing but NULLs is left out";
    EXPECT_EQ(rows[0][0], "x");
    EXPECT_TRUE(rows[0][1].isNull()) << "NULL";
    EXPECT_TRUE(rows[1][0].isEmpty() && !rows[1][0].isNull()) << "an empty text is not NULL";
    EXPECT_EQ(rows[1][1], "7");
    EXPECT_FALSE(db.queryEach(
        { "SELECT * FROM missing", {} }, [](const QStringList &, const QStringList &) {}));
    EXPECT_FALSE(db.queryEach(
        { "SELECT 1; DELETE FROM t", {} }, [](const QStringList &, const QStringList &) {}));
    // The table holds three rows, of which all() leaves out the all-NULL one. A count of 2
    // therefore shows that the DELETE behind the second semicolon never ran.
    EXPECT_EQ(all().size(), 2);
}

TEST_F(SqliteDatabaseTest, TransactionCommitsAllOrNothing)
{
    // Builds work whose first insert succeeds, so its second statement decides the result. That
    // bool is what makes transaction() commit or roll back. The SQL is captured by value because
    // the returned lambda outlives the parameter.
    const auto insertThen = [](const QString &second) {
        return [second](SqliteDatabase &d) {
            return d.execute({ "INSERT INTO t (a) VALUES ('first')", {} })
                && d.execute({ second, {} });
        };
    };
    EXPECT_FALSE(db.transaction(insertThen("INSERT INTO nowhere VALUES (1)")));
    EXPECT_TRUE(all().isEmpty()) << "the first insert was rolled back";
    EXPECT_TRUE(db.transaction(insertThen("INSERT INTO t (a) VALUES ('second')")));
    EXPECT_EQ(all().size(), 2);
}

TEST_F(SqliteDatabaseTest, WorkInsideAnOpenTransactionIsASavepointOfIt)
{
    const auto insert = [](const QString &sql) {
        return [sql](SqliteDatabase &d) {
            return d.execute({ "INSERT INTO t (a) VALUES ('x')", {} }) && d.execute({ sql, {} });
        };
    };
    for (const char *end : { "ROLLBACK", "COMMIT" }) {
        SCOPED_TRACE(end);
        db.execute({ "DELETE FROM t", {} });
        // SQLite refuses a BEGIN inside an open transaction, so transaction() has to notice this
        // one and nest its work in it.
        ASSERT_TRUE(db.execute({ "BEGIN", {} }));
        EXPECT_FALSE(db.transaction(insert("INSERT INTO nowhere VALUES (1)")));
        EXPECT_TRUE(db.inTransaction()) << "a failed part leaves the outer transaction open";
        EXPECT_TRUE(db.transaction(insert("INSERT INTO t (a) VALUES ('y')")));
        EXPECT_EQ(all().size(), 2) << "only the failed part was undone";
        ASSERT_TRUE(db.execute({ end, {} }));
        // Both rows of the successful part still belong to the outer transaction: ROLLBACK takes
        // them from 2 to 0, and COMMIT keeps them.
        EXPECT_EQ(all().size(), QString(end) == "COMMIT" ? 2 : 0);
    }
}

TEST_F(SqliteDatabaseTest, InsertEachAbsentSkipsKeysStoredOrEarlierInTheList)
{
    const QString lookup = "SELECT 1 FROM t WHERE a = ? LIMIT 1";
    const QString insert = "INSERT INTO t (a, b) VALUES (?, ?)";
    ASSERT_TRUE(db.execute({ insert, { "k1", "stored" } }));
    // The last argument is the index of the key within each row's values. k1 keeps "stored", the
    // first k2 wins over "twice", and k3 is added, so four given rows add two. The second k2 is
    // skipped only because the lookup sees rows inserted earlier in the same call.
    ASSERT_TRUE(db.insertEachAbsent(
        lookup, insert, { { "k1", "again" }, { "k2", "new" }, { "k2", "twice" }, { "k3", 3 } }, 0))
        << db.lastError().toStdString();
    EXPECT_EQ(all(),
        (SqlRows { { { "a", "k1" }, { "b", "stored" } }, { { "a", "k2" }, { "b", "new" } },
            { { "a", "k3" }, { "b", "3" } } }));

    // Index 2 lies past the end of a row with two values.
    EXPECT_FALSE(db.insertEachAbsent(lookup, insert, { { "k4", "x" } }, 2))
        << "no value at the key's place";
    // The lookup is given just the key, so one with two placeholders is refused.
    EXPECT_FALSE(
        db.insertEachAbsent("SELECT 1 FROM t WHERE a = ? AND b = ?", insert, { { "k4", "x" } }, 0));
    EXPECT_FALSE(db.insertEachAbsent(lookup, insert, { { "k4" } }, 0))
        << "too few values for the insert";
    // Still k1, k2 and k3: none of the refused calls stored k4.
    EXPECT_EQ(all().size(), 3);
}

TEST_F(SqliteDatabaseTest, InsertEachAbsentTextBindsNullForNullTextsAndLeavesNoBindingBehind)
{
    const QString lookup = "SELECT 1 FROM t WHERE a = ? LIMIT 1";
    const QString insert = "INSERT INTO t (a, b) VALUES (?, ?)";
    const QString chinese = QStringLiteral("你好，世界😀");
    // A null QString becomes NULL, while "" stays an empty text. k5 follows a row with a text in
    // b, so a binding carried over from k4 would show up as "x".
    ASSERT_TRUE(db.insertEachAbsentText(lookup, insert,
        { { "k1", QString() }, { "k2", "" }, { "k3", chinese }, { "k2", "twice" }, { "k4", "x" },
            { "k5", QString() } },
        0))
        << db.lastError().toStdString();
    EXPECT_EQ(all(),
        (SqlRows { { { "a", "k1" } }, { { "a", "k2" }, { "b", "" } },
            { { "a", "k3" }, { "b", chinese } }, { { "a", "k4" }, { "b", "x" } },
            { { "a", "k5" } } }))
        << "a NULL after a text is NULL again";
    // The cached insert runs again with values of its own, none left from the buffers.
    ASSERT_TRUE(db.execute({ insert, { "k6", "y" } }));
    EXPECT_EQ(all().last(), (platform::SqlRow { { "a", "k6" }, { "b", "y" } }));
    EXPECT_FALSE(db.insertEachAbsentText(lookup, insert, { { "k7" } }, 0))
        << "too few values for the insert";
    EXPECT_FALSE(db.insertEachAbsentText(lookup, insert, { { "k7", "x" } }, 2))
        << "no value at the key's place";
}

TEST_F(SqliteDatabaseTest, InsertEachBindsTheTextsFillSetsAndSkipsTheRowsItRefuses)
{
    // The rows below hold views that do not own their bytes, so this array has to live until the
    // insert is done.
    const QByteArray chinese = QStringLiteral("你好，世界😀").toUtf8();
    // A default-made view is null and stands for NULL; "" is empty but not null. The last row has
    // its NULL in the first column, so the set of filled columns changes from row to row.
    const std::vector<std::pair<QByteArrayView, QByteArrayView>> rows { { "k1", {} }, { "k2", "" },
        { "skipped", "x" }, { "k3", chinese }, { "k4", {} }, { {}, "only b" } };
    // The callback is asked for each row by number and writes one text per column, in the order of
    // the column list. Returning false leaves the row out without failing the call, so six rows
    // give five stored ones.
    ASSERT_TRUE(db.insertEach("t", { "a", "b" }, qsizetype(rows.size()),
        [&](qsizetype row, std::vector<QByteArrayView> &texts) {
            const auto &[a, b] = rows[size_t(row)];
            if (a == "skipped")
                return false;
            texts[0] = a;
            texts[1] = b;
            return true;
        }))
        << db.lastError().toStdString();
    EXPECT_EQ(all(),
        (SqlRows { { { "a", "k1" } }, { { "a", "k2" }, { "b", "" } },
            { { "a", "k3" }, { "b", QString::fromUtf8(chinese) } }, { { "a", "k4" } },
            { { "b", "only b" } } }))
        << "an empty text is not NULL, and a NULL after a text is NULL again";

    EXPECT_FALSE(db.insertEach("t", { "a", "b" }, 1,
        [](qsizetype, std::vector<QByteArrayView> &texts) {
            // One text for two columns no longer fits the insert, so the call fails although the
            // callback returned true.
            texts.resize(1);
            return true;
        }))
        << "too few values for the insert";
    EXPECT_FALSE(
        db.insertEach("missing", { "a" }, 1, [](qsizetype, std::vector<QByteArrayView> &texts) {
            texts[0] = "x";
            return true;
        }));
    EXPECT_EQ(all().size(), 5);
}

TEST_F(SqliteDatabaseTest, InsertEachKeepsGoingWhenItsInsertsOutgrowTheStatementCache)
{
    // Seven columns: a row per set of them, more inserts than the cache holds,
    // so it is emptied while earlier inserts are still in use.
    ASSERT_TRUE(db.execute({ "CREATE TABLE wide (c0, c1, c2, c3, c4, c5, c6)", {} }));
    const QStringList columns { "c0", "c1", "c2", "c3", "c4", "c5", "c6" };
    // Seven columns have 2^7 = 128 sets of filled columns, and each set comes up twice.
    constexpr qsizetype kRows = 2 * 128;
    const QByteArray value = "v";
    ASSERT_TRUE(db.insertEach("wide", columns, kRows,
        [&](qsizetype row, std::vector<QByteArrayView> &texts) {
            for (size_t c = 0; c < texts.size(); ++c) {
                // Bit c of the row number decides whether column c is filled: row 5 is binary 101
                // and fills c0 and c2. The other texts are not touched, so this relies on their
                // being null at the start of each row, not left from the row before.
                if ((row % 128) & (1 << c))
                    texts[c] = value;
            }
            return true;
        }))
        << db.lastError().toStdString();
    // Turns the filled columns back into the number they came from, so row 133 must give 133 % 128
    // = 5. The sum is 0 rather than NULL for a row without any value, which keeps rows 0 and 128
    // in the result.
    const auto stored = db.query({ "SELECT (c0 IS NOT NULL) + 2 * (c1 IS NOT NULL) + 4 * (c2 IS "
                                   "NOT NULL) + 8 * (c3 IS NOT NULL) + 16 * (c4 IS NOT NULL) + 32 "
                                   "* (c5 IS NOT NULL) + 64 * (c6 IS NOT NULL) AS [set] FROM wide "
                                   "ORDER BY rowid",
        {} });
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), kRows);
    for (qsizetype row = 0; row < kRows; ++row)
        EXPECT_EQ(stored->at(row).value("set").toInt(), row % 128) << "row " << row;
}

// A schema entry this SQLite cannot parse fails every statement as damage
// does; the pages tell the two apart.
TEST_F(SqliteDatabaseTest, PagesOfAFileWithANewerSchemaEntryAreSoundUnlessDamaged)
{
    // 300 texts of 100 hex digits each are too much for one 4096-byte page, so the table and its
    // index spread over several.
    ASSERT_TRUE(db.execute({ "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 300) INSERT INTO t (a, b) SELECT hex(randomblob(50)), i "
                             "FROM n",
        {} }));
    ASSERT_TRUE(db.execute({ "CREATE INDEX t_a ON t (a)", {} }));
    // Read while the schema can still be parsed; it gives the place to garble in the copies.
    const int tablePage = db.query({ "SELECT rootpage FROM sqlite_master WHERE name = 't'", {} })
                              .value()
                              .value(0)
                              .value("rootpage")
                              .toInt();
    db.close();
    const QString original = dir.path() + "/sqlite-test.sqlite";
    const QString newerView = "INSERT INTO sqlite_master VALUES ('view', 'v', 'v', 0, "
                              "'CREATE VIEW v AS SELECT group_concat(a ORDER BY a) FROM t')";
    // Every a is 100 characters long and so passes the new condition: the index pages already hold
    // what the changed entry calls for, and only its text is unreadable to this parser.
    const QString newerIndex = "UPDATE sqlite_master SET sql = 'CREATE INDEX t_a ON t (a) WHERE "
                               "length(a) < 1_000' WHERE name = 't_a'";
    struct Case {
        const char *name;
        QString entry;
        qint64 garbleAt; // -1: no page garbled
        SqliteDatabase::PageCheck check;
    };
    // Page numbers start at 1, so with 4096-byte pages the table's root page begins at (tablePage
    // - 1) * 4096. Byte 100 is where the first page's own content starts, after the file header,
    // and the 16 bytes written at 0 replace the text that marks a file as SQLite.
    const Case cases[] = {
        { "a view", newerView, -1, SqliteDatabase::PageCheck::Sound },
        { "an index whose pages nothing parsed uses", newerIndex, -1,
            SqliteDatabase::PageCheck::Sound },
        { "a view over a damaged table", newerView, qint64(tablePage - 1) * 4096,
            SqliteDatabase::PageCheck::Damaged },
        { "a damaged schema page", {}, 100, SqliteDatabase::PageCheck::Damaged },
        { "no database", {}, 0, SqliteDatabase::PageCheck::Damaged },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite, so each case needs a name of its own.
        const QString path = dir.path() + QString("/case-%1.sqlite").arg(++n);
        ASSERT_TRUE(QFile::copy(original, path));
        if (!c.entry.isEmpty()) {
            // Closed at the end of this block, before the garbling and the reading. The entry has
            // to go in first, while the pages are still intact.
            SqliteDatabase writer;
            ASSERT_TRUE(writer.open(path));
            ASSERT_TRUE(writer.execute({ "PRAGMA writable_schema = ON", {} }));
            ASSERT_TRUE(writer.execute({ c.entry, {} })) << writer.lastError().toStdString();
        }
        if (c.garbleAt >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(c.garbleAt));
            file.write(QByteArray(16, '\x5a'));
        }
        SqliteDatabase reader;
        // Opening succeeds even where the file is no database; the failure shows up only with the
        // first statement.
        ASSERT_TRUE(reader.open(path));
        EXPECT_FALSE(reader.query({ "SELECT count(*) FROM sqlite_master", {} }));
        // Sound and damaged files look the same up to here, which is why checkPages has to tell
        // them apart.
        EXPECT_TRUE(reader.lastErrorIsUnreadable()) << reader.lastError().toStdString();
        reader.close();
        EXPECT_EQ(SqliteDatabase::checkPages(path), c.check);
    }
    // A file that is not there gets an answer of its own, neither sound nor damaged.
    EXPECT_EQ(SqliteDatabase::checkPages(dir.path() + "/missing.sqlite"),
        SqliteDatabase::PageCheck::Unchecked);
}
