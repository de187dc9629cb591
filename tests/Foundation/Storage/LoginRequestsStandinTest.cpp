// Phone login against the stand-in: what is sent, what is kept, which texts the caller gets.
#include "KeyedArchive.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginHttpRequest.h"
#include "StandinSessionFixture.h"

#include <QFile>

namespace
{

// All permission bits except the owner's. A file's permissions masked with this must come out
// empty.
constexpr QFileDevice::Permissions kGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

// done is kept apart from success so that a call without an answer can be told from a refused one.
struct LoginOutcome {
    bool done = false;
    bool success = false;
    QString msg;
    int code = 0;
};

class LoginRequestsStandinTest : public StandinSessionTest
{
protected:
    // Turns the asynchronous login into one result. The callbacks fill a local variable, so settle
    // has to run before the return. If no answer comes, the test fails there and the outcome keeps
    // its defaults.
    LoginOutcome login(const QString &account, const QString &password)
    {
        LoginOutcome outcome;
        LQLoginHttpRequest::doLoginWithAcount(
            account, password,
            [&](const QVariantMap &, int code) {
                outcome = { true, true, {}, code };
            },
            [&](const QString &msg, int code) {
                outcome = { true, false, msg, code };
            });
        EXPECT_TRUE(settle(outcome.done));
        return outcome;
    }
};

TEST_F(LoginRequestsStandinTest, PhoneLoginSendsTheFormAndKeepsTheSessionButNotThePassword)
{
    const LoginOutcome outcome = login("13800000001", "123456");
    ASSERT_TRUE(outcome.success) << outcome.msg.toStdString();

    const QList<QVariantMap> posts = sent("user/login.html");
    // An ASSERT, because the lines below index the first post. It also rules out a login that is
    // sent twice.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].value("platuid"), "13800000001");
    EXPECT_EQ(posts[0].value("pwd"), "123456");
    EXPECT_EQ(posts[0].value("plat"), "12");
    EXPECT_FALSE(posts[0].value("imsi").toString().isEmpty());

    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    EXPECT_EQ(verify->uid, "10001");
    EXPECT_EQ(verify->token, "standin-token-10001");
    EXPECT_EQ(verify->phone, "13800000001");
    EXPECT_EQ(verify->uuid, "acc-10001");

    // Kept across a restart: the newest history entry and the account, without its password.
    restartClient();
    ASSERT_TRUE(LQHistoryLoginStore::getLastHistoryLoginVerify());
    EXPECT_EQ(LQHistoryLoginStore::getLastHistoryLoginVerify()->token, "standin-token-10001");
    const auto account = LQAccountStore::shareStore().lastAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->account, "13800000001");
    EXPECT_TRUE(account->password.isEmpty());
    // Searches the bytes of the file itself, not the decoded account, so a password kept under
    // some other field would be found too. The phone number in the file does not contain 123456
    // and cannot cause a false match.
    QFile accounts(LQAccountStore::shareStore().getAccountFilePath());
    ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
    EXPECT_FALSE(accounts.readAll().contains("123456"));

    // Archives holding tokens are for the owner alone.
    for (const QString &path :
        { LQCustomizedInfosStore::shareStore()->getAccountFilePath(), accounts.fileName() })
        EXPECT_EQ(QFile(path).permissions() & kGroupOrOther, QFileDevice::Permissions())
            << path.toStdString();
}

TEST_F(LoginRequestsStandinTest, LaterLoginIsTheNewestHistoryEntry)
{
    ASSERT_TRUE(login("13800000001", "123456").success);
    // Time moves on between the logins so that their entries do not share one time and "newest"
    // has a clear answer.
    advance(1000);
    LQCacheDataShare::shareStore()->clearCacheData();
    ASSERT_TRUE(login("13800000002", "654321").success);
    advance(1000);
    LQCacheDataShare::shareStore()->clearCacheData();
    ASSERT_TRUE(login("13800000001", "123456").success);

    const auto history = LQHistoryLoginStore::getAllHistoryLoginVerify();
    // Three logins of two accounts give two entries. The second login of 10001 moves its entry to
    // the front instead of adding another.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0]->uid, "10001");
    EXPECT_EQ(history[1]->uid, "10002");
    EXPECT_EQ(LQAccountStore::shareStore().lastAccount()->account, "13800000001");
}

TEST_F(LoginRequestsStandinTest, RefusalsReachTheCallerWithTheTableTexts)
{
    // uuid, uid and sex show how far a login got before it was refused. remembered tells whether
    // the account became the last one, and sentToServer is false for input refused locally.
    struct Case {
        QString account, password;
        int code;
        QString msg;
        QString uuid, uid, sex;
        bool remembered;
        bool sentToServer;
    };
    // A wrong password keeps nothing, while an unknown user is still remembered as the last
    // account. Rows two and three share a code and text, but the third already has a uuid. The
    // fourth gets as far as uid and sex. The empty password is refused before any request is made.
    const Case cases[] = {
        { "13800000001", "bad", -16, "密码错误", "", "", "", false, true },
        { "13900000000", "123456", -11, "没有找到用户", "", "", "", true, true },
        { "13800000009", "123456", -11, "没有找到用户", "acc-10009", "", "", true, true },
        { "13800000008", "123456", -1005, "用户角色为空", "acc-10008", "10008", "0", true, true },
        { "13800000001", "", -1000, "账号或密码为空", "", "", "", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account.toStdString() + "/" + c.password.toStdString());
        // Each case starts from a restarted client and an empty list of received requests, so the
        // session checks and the request count concern this case alone.
        restartClient();
        service.api().clearReceived();
        // Stored accounts outlive the restart, so the last account may come from an earlier case.
        // In the final case it is 13800000008, remembered by the fourth, and the refused login
        // must leave it there.
        const QString before = LQAccountStore::shareStore().lastAccount()
            ? LQAccountStore::shareStore().lastAccount()->account
            : QString();
        advance(1000);
        const LoginOutcome outcome = login(c.account, c.password);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.msg, c.msg);
        EXPECT_EQ(sent("user/login.html").size(), c.sentToServer ? 1 : 0);

        const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
        // However far a login got, a refusal never leaves a token, and the last check of the loop
        // finds no history entry either.
        EXPECT_TRUE(verify->token.isEmpty());
        EXPECT_EQ(verify->uuid, c.uuid);
        EXPECT_EQ(verify->uid, c.uid);
        EXPECT_EQ(LQCacheDataShare::shareStore()->userDetailInfo()->sex, c.sex);
        const auto last = LQAccountStore::shareStore().lastAccount();
        EXPECT_EQ(last ? last->account : QString(), c.remembered ? c.account : before);
        EXPECT_FALSE(LQHistoryLoginStore::getLastHistoryLoginVerify());
    }
}

TEST_F(LoginRequestsStandinTest, SignedInRequestsCarryTheSession)
{
    ASSERT_TRUE(login("13800000001", "123456").success);
    bool done = false;
    QString ip;
    int port = 0;
    // The failure callback sets done as well, so an error ends the wait at once and its message is
    // reported instead of a bare timeout.
    LQLoginHttpRequest::getSyncScoketInfosWithSuccess(
        [&](const QString &i, int p) { ip = i, port = p, done = true; },
        [&](const QString &msg, int) {
            ADD_FAILURE() << msg.toStdString();
            done = true;
        });
    ASSERT_TRUE(settle(done));
    EXPECT_EQ(ip, "127.0.0.1");
    // The port is asked of the running service, not written as a fixed number.
    EXPECT_EQ(port, service.port("message"));
    // value() gives an empty result for a missing request, so the comparison fails cleanly instead
    // of indexing an empty list.
    EXPECT_EQ(sent("sync/scoket.html").value(0).value("token"), "standin-token-10001");
}

} // namespace
