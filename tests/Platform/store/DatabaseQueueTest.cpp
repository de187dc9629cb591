/*
 * Puts fifty inserts on one database queue without waiting for them, reads them back through a
 * query whose answer arrives in a second callback, and then destroys the queue with an insert just
 * handed over. The order of the work is judged by rowid, and a second queue on the same file shows
 * what reached the disk.
 */
#include "DatabaseQueue.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

using platform::DatabaseQueue;
using platform::SqliteDatabase;

TEST(DatabaseQueue, RunsWorkInOrderAndAnswersOnTheMainThread)
{
    auto queue = std::make_unique<DatabaseQueue>(lqtest::dataDir() + "/queue-test.sqlite");
    ASSERT_TRUE(queue->isOpen());
    queue->sync([](SqliteDatabase &db) {
        db.execute({ "DROP TABLE IF EXISTS n", {} });
        db.execute({ "CREATE TABLE n (v TEXT)", {} });
    });
    for (int i = 0; i < 50; ++i)
        queue->async([i](SqliteDatabase &db) {
            // The number goes into a TEXT column, so 7 is read back as "7" and compared with
            // QString::number.
            db.execute({ "INSERT INTO n VALUES (?)", { i } });
        });

    std::optional<QStringList> seen;
    bool onMain = false;
    queue->async<QStringList>(
        [](SqliteDatabase &db) {
            QStringList values;
            const platform::SqlRows rows
                = db.query({ "SELECT v FROM n ORDER BY rowid", {} }).value();
            for (const auto &row : rows)
                values << row["v"].toString();
            return values;
        },
        [&](QStringList values) {
            onMain = QThread::currentThread() == qApp->thread();
            seen = values;
        });
    // The answer callback writes to locals of this test by reference, so they must outlive it.
    ASSERT_TRUE(lqtest::waitUntil([&] { return seen.has_value(); }));
    EXPECT_TRUE(onMain);
    ASSERT_EQ(seen->size(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(seen->at(i), QString::number(i)) << "work ran out of order";

    // Queued work still runs when the queue goes away.
    queue->async([](SqliteDatabase &db) { db.execute({ "INSERT INTO n VALUES ('last')", {} }); });
    queue.reset();
    DatabaseQueue again(lqtest::dataDir() + "/queue-test.sqlite");
    int count = 0;
    again.sync([&](SqliteDatabase &db) { count = db.query({ "SELECT v FROM n", {} })->size(); });
    // The 50 numbered rows plus 'last' make 51.
    EXPECT_EQ(count, 51);
}
