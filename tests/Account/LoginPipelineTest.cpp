// The login pipeline and the sign-out against the stand-in service.
#include "AccountFixture.h"
#include "AlertTestSupport.h"
#include "AlertView.h"
#include "LQDBManager.h"
#include "LQHistoryLoginStore.h"
#include "LQNotificationObserver.h"
#include "LQUserDefaultsStore.h"
#include "StandinMessageSocketServer.h"

#include "Settings.h"
#include "Snapshot.h"
#include "SqliteDatabase.h"
#include "Window.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

namespace
{

// Adds nothing to AccountTest; it only gives these tests a suite name of their own.
class LoginPipelineTest : public AccountTest
{
};

TEST_F(LoginPipelineTest, PhoneLoginAnswersWithTheServersVerdict)
{
    LQLoginHelper::installSessionServices();
    struct Case {
        QString phone, password;
        int code;
        QString msg;
    };
    // The two refusals come before the success, so the signed-in check in the loop sees a client
    // that has not signed in yet. The single main interface expected after the loop also counts
    // over all three attempts, which shows that a refusal opens none.
    const Case cases[] = {
        { "13800000001", "wrong1", -16, "密码错误" },
        { "13900000000", "123456", -11, "没有找到用户" },
        { "13800000001", "123456", 1, "成功" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phone.toStdString() + " " + c.password.toStdString());
        const LoginOutcome outcome = loginWithPhone(c.phone, c.password);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.msg, c.msg);
        EXPECT_EQ(LQLoginHelper::shareStore().isSignedIn(), c.code == 1);
    }
    EXPECT_EQ(shell.mainInterfaces, 1);
}

TEST_F(LoginPipelineTest, SignedInMeansVerifiedSocketAndLoadedDetails)
{
    signInAsXiaoming();
    EXPECT_TRUE(LQSocketMessageCenter::getInstance().isVerified());
    EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->nickname, "小明");
    EXPECT_EQ(LQLoginHelper::shareStore().userInfoModel()->nickname, "小明");
    EXPECT_EQ(shell.mainInterfaces, 1);
    EXPECT_TRUE(LQUserDefaultsStore::readUserDefaultsWithKey("AutoLoginMarkBool").toBool());
    // The chat database is named after the uid, so a sign-in as 10001 must leave this file in the
    // test's data directory.
    EXPECT_TRUE(QFile::exists(dataDir->path() + "/10001.sqlite"));

    // The post-login tasks: the review switch, the refreshes, and 2 s later the phone check.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        return sentPaths().contains("setting/check.html") && sentPaths().contains("update/lq");
    }));
    EXPECT_FALSE(sentPaths().contains("room/checkAuth.html"));
    advance(LQLoginHelper::kAuthCheckDelayMs);
    EXPECT_TRUE(lqtest::waitUntil([&] { return sentPaths().contains("room/checkAuth.html"); }));
}

// Screens built with the first launch's review mode hear of the service's
// answer, and read it from the store when they do.
TEST_F(LoginPipelineTest, TheReviewStateIsToldOnceStored)
{
    // The store starts with true and the service answers false. The observer reads the store
    // inside the notification, so a false there proves that the answer was stored before the
    // notification was posted; the other order would record true.
    LQUserDefaultsStore::addUserDefaultsWithKey("AppStoreReviewStatus", true);
    QVariantList told;
    LQNotificationObserver observer;
    observer.observe("AppStoreReviewStatusUpdate", [&](const LQNotification &) {
        told << LQUserDefaultsStore::readUserDefaultsWithKey("AppStoreReviewStatus");
    });
    signInAsXiaoming();
    ASSERT_TRUE(lqtest::waitUntil([&] { return !told.isEmpty(); }));
    EXPECT_FALSE(told.front().toBool()) << "the service's answer, state 0";
    EXPECT_EQ(told.size(), 1);
}

// A chat file SQLite cannot read is kept aside, not lost, and not the end of
// every later start: a new one is begun, the person is told, sign-in goes on.
TEST_F(LoginPipelineTest, AnUnreadableChatFileIsSetAsideAndSignInGoesOn)
{
    // The notice is looked up in this window, so the window has to be key and visible before the
    // sign-in that raises it.
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    // 64 KiB of pseudo-random bytes, which carry no SQLite header. The fixed seed gives the same
    // content on each run, and fillRange counts 32-bit words, so 65536 bytes are 16384 words.
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator random(98);
    random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
    QFile file(dataDir->path() + "/10001.sqlite");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(garbage) == garbage.size());
    file.close();
    // A preference unrelated to the chat file; the check further down shows that setting the file
    // aside leaves it alone.
    platform::UserDefaults::standard().setValue("location", "31.2,121.4");

    signInAsXiaoming();
    const QDir dir(dataDir->path());
    const QStringList aside = dir.entryList({ "10001.sqlite.unreadable-*" }, QDir::Files);
    // Exactly one is asserted because aside.first() is used next; on failure the whole directory
    // is printed to show what the sign-in left behind.
    ASSERT_EQ(aside.size(), 1) << dir.entryList().join(' ').toStdString();
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage) << "the unreadable file is kept as it was";
    // Asking for a known column shows that the replacement is an open database with its tables
    // created, and not just an empty file.
    EXPECT_TRUE(LQDBManager::getTableStructWithTableName("YaoXinInfosTable").contains("typeid"))
        << "the new file has the tables";
    auto notice = lqtest::shownAlert(*window, LQLoginHelper::kUnreadableHistoryMessage);
    ASSERT_TRUE(notice);
    if (const QString shots = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !shots.isEmpty())
        ui::snapshot(*window, 2).save(QDir(shots).filePath("unreadable-history-notice.png"));
    EXPECT_EQ(platform::UserDefaults::standard().value("location").toString(), "31.2,121.4");

    // The next sign-in finds the new file readable: nothing more is set aside.
    notice->dismissWithClickedButtonIndex(0);
    // Signing out first makes the second sign-in run the whole pipeline again, including the
    // opening of the chat file.
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(false);
    signInAsXiaoming();
    // The pattern is wider than the first one: it also matches a name with something between
    // "sqlite" and "unreadable", such as a set-aside companion file. The one match must still be
    // the file from the first sign-in.
    EXPECT_EQ(dir.entryList({ "10001.sqlite*unreadable*" }, QDir::Files).size(), 1);
    EXPECT_FALSE(lqtest::shownAlert(*window, LQLoginHelper::kUnreadableHistoryMessage));
}

// A chat file as a newer client leaves it: 20 texts, a second table of many
// pages, and one schema entry in SQL this SQLite cannot parse (`entry` runs
// with the schema writable). damage garbles the texts' page: then it is a
// damaged file too.
QByteArray writeNewerChatFile(const QString &path, const QString &entry, bool damage)
{
    // Stays 0 if the lookup below finds no row, which the check before the damage is written turns
    // into a failure.
    int textsPage = 0;
    {
        // The inner scope closes the connection before the file is read as raw bytes. In WAL mode
        // recent changes may sit in a separate file, and closing the last connection moves them
        // into the main one.
        platform::SqliteDatabase db;
        EXPECT_TRUE(db.open(path));
        const QStringList statements {
            "PRAGMA journal_mode = WAL",
            "CREATE TABLE [notes] ([text] TEXT)",
            "CREATE TABLE [later] ([text] TEXT)",
            "CREATE INDEX [later_text] ON [later] ([text])",
        };
        for (const QString &sql : statements)
            EXPECT_TRUE(db.execute({ sql, {} })) << sql.toStdString();
        // Twenty short texts fit on one page, so the table's root page is also the leaf that holds
        // all of them, and damaging that page hits the whole history.
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(
                db.execute({ "INSERT INTO [notes] VALUES (?)", { QString("text %1").arg(i) } }));
        // Each row holds 60 random bytes as 120 hex digits, so 400 rows make about 48000
        // characters. That spreads the table over a dozen or more pages of 4096 bytes, and its
        // index over a similar number.
        EXPECT_TRUE(db.execute({ "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 400) INSERT INTO [later] SELECT hex(randomblob(60)) "
                                 "FROM n",
            {} }));
        // Looked up before the entry goes in, while the schema is still one that this SQLite
        // parses.
        textsPage = db.query({ "SELECT rootpage FROM sqlite_master WHERE name = 'notes'", {} })
                        .value_or(platform::SqlRows {})
                        .value(0)
                        .value("rootpage")
                        .toInt();
        // SQLite refuses INSERT and UPDATE on sqlite_master unless this is on. Nothing parses the
        // text written there at that moment, so the entry is stored as it stands.
        EXPECT_TRUE(db.execute({ "PRAGMA writable_schema = ON", {} }));
        EXPECT_TRUE(db.execute({ entry, {} })) << db.lastError().toStdString();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    if (damage) {
        // Page 1 holds the file header and the schema, so a user table's root is at least 2. A 0
        // from a failed lookup would give a negative offset below.
        EXPECT_GT(textsPage, 1);
        // Pages are numbered from 1 and are 4096 bytes long here, so page 2 starts at byte 4096.
        file.seek(qint64(textsPage - 1) * 4096);
        // The first byte of a b-tree page gives its type, and 0x5a is none of the valid ones.
        // Twelve bytes cover the 8-byte leaf header and the first two cell pointers.
        file.write(QByteArray(12, '\x5a'));
    }
    // The bytes are read back after any damage, so the caller compares against the file exactly as
    // the sign-in will find it.
    file.seek(0);
    return file.readAll();
}

// The texts as a connection that passes over the unparsed entry reads them.
QStringList textsOf(const QString &path)
{
    platform::SqliteDatabase db;
    EXPECT_TRUE(db.open(path));
    // Set before the query, because it is the query that first makes SQLite load the schema.
    // Without it the query would fail on the unparsed entry and the list would come back empty.
    EXPECT_TRUE(db.execute({ "PRAGMA writable_schema = ON", {} }));
    QStringList texts;
    for (const auto &row :
        db.query({ "SELECT [text] FROM [notes]", {} }).value_or(platform::SqlRows {}))
        texts << row.value("text").toString();
    return texts;
}

// SQLite answers "malformed database schema" for a file whose schema holds
// one entry of a newer SQLite: its pages are sound and its history readable,
// so it stays where it is, as it was, and the person is told why the sign-in
// stops. Only a file whose pages fail the check is set aside.
TEST_F(LoginPipelineTest, AChatFileOfNewerSqlStaysWhereItIsAndOnlyADamagedOneGoesAside)
{
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    struct Case {
        const char *name;
        QString entry;
        bool damage;
    };
    // A view owns no pages, so its root page is 0. The part this SQLite cannot parse is the ORDER
    // BY inside the aggregate's parentheses.
    const QString newerView = "INSERT INTO sqlite_master VALUES ('view', 'recent', 'recent', 0, "
                              "'CREATE VIEW [recent] AS SELECT group_concat([text] ORDER BY "
                              "[text]) FROM [notes]')";
    // The first and third cases share the same entry and differ only in the garbled page, so the
    // different outcome can come only from the state of the pages and not from the schema error,
    // which is the same for both.
    const Case cases[] = {
        { "an aggregate's ORDER BY in a view", newerView, false },
        // The index's pages are then used by no entry this SQLite parsed.
        { "a number with digit separators in an index",
            "UPDATE sqlite_master SET sql = 'CREATE INDEX [later_text] ON [later] ([text]) "
            "WHERE length([text]) < 1_000' WHERE name = 'later_text'",
            false },
        { "the view over a damaged page", newerView, true },
    };
    const QDir dir(dataDir->path());
    const QString path = dir.filePath("10001.sqlite");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The wildcard also removes companion files and whatever the previous case set aside, so
        // the count of set-aside files below belongs to this case alone.
        for (const QString &name : dir.entryList({ "10001.sqlite*" }, QDir::Files))
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
        const QByteArray bytes = writeNewerChatFile(path, c.entry, c.damage);
        {
            // Checks the premise first: if this SQLite could parse the entry, the case would prove
            // nothing. The scope closes the connection before the sign-in opens the same file.
            platform::SqliteDatabase plain;
            ASSERT_TRUE(plain.open(path));
            ASSERT_FALSE(plain.query({ "SELECT count(*) FROM sqlite_master", {} }))
                << "this SQLite parses the entry";
            ASSERT_TRUE(plain.lastError().contains("malformed database schema"))
                << plain.lastError().toStdString();
        }

        LQLoginHelper::installSessionServices();
        const LoginOutcome outcome = loginWithPhone("13800000001", "123456");
        const QStringList aside = dir.entryList({ "10001.sqlite.unreadable-*" }, QDir::Files);
        if (c.damage) {
            EXPECT_EQ(outcome.code, 1) << outcome.msg.toStdString();
            ASSERT_EQ(aside.size(), 1);
            QFile kept(dir.filePath(aside.first()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole database
            // files.
            EXPECT_TRUE(kept.readAll() == bytes) << "the damaged file is kept as it was";
            auto notice = lqtest::shownAlert(*window, LQLoginHelper::kUnreadableHistoryMessage);
            ASSERT_TRUE(notice);
            notice->dismissWithClickedButtonIndex(0);
            // This case ended signed in, so it signs out here; the cases below stop before that
            // and have nothing to undo.
            LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(false);
            continue;
        }
        // The code is the same -1 that a time-out gives, so the message is what tells the two
        // apart.
        EXPECT_EQ(outcome.code, -1);
        EXPECT_EQ(outcome.msg, LQLoginHelper::kNewerHistoryMessage);
        EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
        EXPECT_EQ(aside, QStringList());
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Compared before textsOf opens a connection of its own, so the check covers only what the
        // sign-in did to the file.
        EXPECT_TRUE(kept.readAll() == bytes) << "nothing was written into it";
        EXPECT_EQ(textsOf(path).size(), 20);
        EXPECT_FALSE(lqtest::shownAlert(*window, LQLoginHelper::kUnreadableHistoryMessage));
        auto notice = lqtest::shownAlert(*window, LQLoginHelper::kNewerHistoryMessage);
        ASSERT_TRUE(notice);
        if (const QString shots = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !shots.isEmpty())
            ui::snapshot(*window, 2).save(QDir(shots).filePath("newer-history-notice.png"));
        notice->dismissWithClickedButtonIndex(0);
    }
}

// Nobody is signed in, so there is no uid to name a database after. The completion runs inside the
// call itself: the count is already 1 with no wait and no clock step.
TEST_F(LoginPipelineTest, NoUidFailsBeforeAnyRequest)
{
    int calls = 0;
    LQLoginHelper::shareStore().loginReadyWithBolok([&](int code, const QString &msg) {
        ++calls;
        EXPECT_EQ(code, -1);
        EXPECT_EQ(msg, "创建数据库失败");
    });
    EXPECT_EQ(calls, 1);
    // Passing the time-out shows that the early failure leaves no timer behind to report a second
    // time.
    advance(LQLoginHelper::kLoginTimeoutMs);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service.api().received().isEmpty());
}

// The time-out is reported once; the replies that come after it change nothing.
TEST_F(LoginPipelineTest, CompletionsAfterTheTimeOutAreIgnored)
{
    signIn("10001", "standin-token-10001");
    LoginOutcome outcome;
    LQLoginHelper::shareStore().loginReadyWithBolok([&](int code, const QString &msg) {
        // The new outcome takes the previous count plus one, so a second completion would show as
        // calls == 2 instead of silently overwriting the first.
        outcome = { outcome.calls + 1, code, msg };
    });
    // Stops one millisecond short and then takes the last one, which pins the time-out to exactly
    // kLoginTimeoutMs.
    advance(LQLoginHelper::kLoginTimeoutMs - 1);
    EXPECT_EQ(outcome.calls, 0);
    advance(1);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.msg, "登陆超时");

    // The late address arrives: no socket is opened, nobody is signed in.
    ASSERT_TRUE(lqtest::waitUntil([&] { return sentPaths().contains("sync/scoket.html"); }));
    // This wait is meant to run out: only after 300 ms without a connection does it return false.
    EXPECT_FALSE(lqtest::waitUntil([] { return LQSocketMessageCenter::isConnected(); }, 300));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.mainInterfaces, 0);
}

TEST_F(LoginPipelineTest, SilentSocketTimesOutAndIsCut)
{
    // Takes connections, but nothing here ever writes to them, so the client's message socket
    // connects and is never verified.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Answers the address request with the silent server's port. It has to be in place before the
    // pipeline starts, since that is when the address is asked for.
    service.api().addHandler(
        "sync/scoket.html",
        [&](const StandinHttpRequest &) {
            return QVariantMap { { "code", 1 }, { "ip", "127.0.0.1" },
                { "port", silent.serverPort() } };
        },
        StandinApi::Access::Common);
    signIn("10001", "standin-token-10001");
    LoginOutcome outcome;
    LQLoginHelper::shareStore().loginReadyWithBolok([&](int code, const QString &msg) {
        outcome = { outcome.calls + 1, code, msg };
    });
    // Waiting for the connection first places the time-out in the verification step, and not in
    // the request for the address.
    ASSERT_TRUE(lqtest::waitUntil([&] { return LQSocketMessageCenter::isConnected(); }));
    EXPECT_EQ(outcome.calls, 0);
    advance(LQLoginHelper::kLoginTimeoutMs);
    EXPECT_EQ(outcome.msg, "登陆超时");
    EXPECT_FALSE(LQSocketMessageCenter::isConnected());
}

TEST_F(LoginPipelineTest, SignOutCutsBothSocketsAndKeepsTheHistory)
{
    signInAsXiaoming();
    bool roomConnected = false;
    LQSocketBarCenter::socketConnectWithHost(
        "127.0.0.1", service.port("room"), [&](bool ok) { roomConnected = ok; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return roomConnected; }));

    // The order matters: after the sign-out that allows automatic sign-in, the restart signs the
    // user in again, and the second round needs that user to sign out.
    for (const bool autoLogin : { true, false }) {
        SCOPED_TRACE(autoLogin);
        // Written anew in each round, because the sign-out of the round before has cleared it.
        LQUserDefaultsStore::addUserDefaultsWithKey(
            "SingleChatDraftBox", QVariantMap { { "42", "unsent" } });
        LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(autoLogin);
        EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
        // The chat drafts were this user's.
        EXPECT_FALSE(LQUserDefaultsStore::readUserDefaultsWithKey("SingleChatDraftBox").isValid());
        EXPECT_FALSE(LQSocketMessageCenter::isConnected());
        EXPECT_FALSE(LQSocketBarCenter::isConnected());
        EXPECT_TRUE(LQCacheDataShare::shareStore()->userVerifyInfo()->uid.isEmpty());
        EXPECT_TRUE(LQCacheDataShare::shareStore()->userDetailInfo()->nickname.isEmpty());
        // The last login stays in the history even when automatic sign-in is refused, so that
        // refusal has to be recorded separately from the history.
        EXPECT_TRUE(LQHistoryLoginStore::getLastHistoryLoginVerify());

        // The next start: signs in by itself only when allowed.
        restartClient();
        LoginOutcome outcome;
        const bool started = LQLoginHelper::shareStore().loginWithHistoryWithBlock(
            [&](int code, const QString &msg) {
                outcome = { outcome.calls + 1, code, msg };
            });
        // The return value tells whether a sign-in was started at all; when it is false there is
        // no completion to wait for.
        EXPECT_EQ(started, autoLogin);
        if (started) {
            ASSERT_TRUE(lqtest::waitUntil([&] { return outcome.calls > 0; }));
            EXPECT_EQ(outcome.code, 1) << outcome.msg.toStdString();
            EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->uid, "10001");
            EXPECT_TRUE(LQSocketMessageCenter::getInstance().isVerified());
        }
    }
    // One dismissal for each of the two sign-outs.
    EXPECT_EQ(shell.dismissals, 2);
}

} // namespace

TEST_F(LoginPipelineTest, TheVersionCheckAsksOrInsistsOnAnUpdate)
{
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    // Taken from the settings, so the expected address follows the configuration instead of being
    // repeated here.
    const QString storePage = platform::Settings::shared().value("app-store-url");
    // With enforce "0" button 0 postpones and button 1 opens the store. With "1" the update button
    // is the only one, so it moves to index 0, and pressing it signs the user out as well as
    // opening the store.
    struct Case {
        const char *enforce;
        int press;
        QStringList buttons;
        bool signedOut;
        bool opensStore;
    } cases[] = {
        { "0", 0, { "再说啦", "去更新" }, false, false },
        { "0", 1, { "再说啦", "去更新" }, false, true },
        { "1", 0, { "去更新" }, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("enforce ") + c.enforce + " press " + std::to_string(c.press));
        // Registered again in each round with that round's enforce value, and before the sign-in,
        // whose follow-up tasks ask for the update.
        service.api().addHandler("update/lq", [&](const StandinHttpRequest &) {
            return QVariantMap { { "code", 1 },
                { "result",
                    QVariantMap { { "title", "新版本" }, { "text", "修复了问题" },
                        { "enforce", c.enforce } } } };
        });
        // Clears the counters and opened addresses of the round before, so the checks below can
        // expect 0 or 1.
        shell = {};
        signInAsXiaoming();
        std::shared_ptr<ui::AlertView> alert;
        ASSERT_TRUE(lqtest::waitUntil([&] {
            // Searches by title, so another alert in the window is not mistaken for the update
            // notice.
            for (const auto &view : window->subviews())
                if (auto shown = std::dynamic_pointer_cast<ui::AlertView>(view);
                    shown && shown->title() == "新版本")
                    alert = shown;
            return alert != nullptr;
        }));
        EXPECT_EQ(alert->message(), "修复了问题");
        QStringList buttons;
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            buttons << alert->buttonTitleAtIndex(i);
        EXPECT_EQ(buttons, c.buttons);
        alert->dismissWithClickedButtonIndex(c.press);
        EXPECT_EQ(!LQLoginHelper::shareStore().isSignedIn(), c.signedOut);
        EXPECT_EQ(shell.startPages, c.signedOut ? 1 : 0);
        EXPECT_EQ(shell.openedUrls, c.opensStore ? QStringList { storePage } : QStringList {});
        // The optional rounds are still signed in here and need this before the next sign-in; the
        // enforced one arrives already signed out.
        LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(false);
    }
}
