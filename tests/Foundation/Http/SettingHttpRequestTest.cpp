// The account-security requests against the stand-in service.
#include "LQCacheDataShare.h"
#include "LQSettingHttpRequest.h"
#include "LQUrlEncode.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"

namespace
{

// What one request answered, and how often.
struct SettingAnswer {
    // Kept as counts so that a repeated callback, or one called beside the other, can be told from
    // a single answer.
    int successes = 0;
    int failures = 0;
    QString msg;
    int code = 0;
    // Filled by the requests that deliver data; the plain success callback leaves it empty.
    QVariantList values;
    bool done() const { return successes + failures > 0; }
};

// Each test starts a request with callbacks bound to a SettingAnswer, settles it, and then
// compares the answer with what the service received or now holds.
class SettingHttpRequestTest : public SignedInStandinTest
{
protected:
    // The callback writes through a reference, so the answer must stay alive until the request has
    // finished.
    static LQSettingHttpRequest::Failure failure(SettingAnswer &a)
    {
        return [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; };
    }
    static LQSettingHttpRequest::Done success(SettingAnswer &a)
    {
        return [&a] { ++a.successes; };
    }
    void settle(const SettingAnswer &a)
    {
        ASSERT_TRUE(lqtest::waitUntil([&a] { return a.done(); }));
        // Moves the hand clock on a little after the answer, so that a second callback queued
        // behind it would be counted.
        advance(10);
        EXPECT_EQ(a.successes + a.failures, 1);
    }
    // Hides the base fixture's sent(), which returns only the parameters. The whole request is
    // needed here because the verification test looks at the uploaded parts.
    QList<StandinHttpRequest> sent(const QString &path)
    {
        QList<StandinHttpRequest> requests;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == path)
                requests << request;
        }
        return requests;
    }
    // Gives -1 when the request failed and stored no value, which differs from the 0, 1 and 2 that
    // the seeded users answer with.
    int checkAuth()
    {
        SettingAnswer a;
        LQSettingHttpRequest::checkAuthWithSuccess(
            [&a](int auth) { ++a.successes, a.values = { auth }; }, failure(a));
        settle(a);
        return a.values.value(0, -1).toInt();
    }
};

// Covers two ways of refusing: most calls answer with a message and -1000, while the password
// change calls neither callback and leaves only a log line.
TEST_F(SettingHttpRequestTest, EmptyArgumentsAreRefusedWithoutARequest)
{
    const QByteArray photo("jpeg bytes");
    struct Case {
        const char *name;
        std::function<void(SettingAnswer &)> call;
        int failures; // 0: neither callback
        QString msg;
        // An empty text means that the log is not checked for this case.
        QString log;
    };
    const QList<Case> cases {
        { "bind without openid",
            [](SettingAnswer &a) {
                LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
                    "", 2, "f", "n", success(a), failure(a));
            },
            1, "参数为空", "--->绑定第三方账号失败，openid为空" },
        { "change without old password",
            [](SettingAnswer &a) {
                LQSettingHttpRequest::changePasswordWithOldPwd("", "new", success(a), failure(a));
            },
            0, "", "--->设置修改密码失败, oldPwd或newPwd参数为空" },
        { "change without new password",
            [](SettingAnswer &a) {
                LQSettingHttpRequest::changePasswordWithOldPwd(
                    "123456", "", success(a), failure(a));
            },
            0, "", "--->设置修改密码失败, oldPwd或newPwd参数为空" },
        { "verify without name",
            [photo](SettingAnswer &a) {
                LQSettingHttpRequest::verifyUserInfoWithRealName(
                    "", "", {}, success(a), failure(a));
            },
            1, "参数错误，realname 为空", "" },
        { "verify without number",
            [photo](SettingAnswer &a) {
                LQSettingHttpRequest::verifyUserInfoWithRealName(
                    "张三", "", { photo, photo }, success(a), failure(a));
            },
            1, "参数错误，IDNumber 为空", "" },
        { "verify with one photo",
            [photo](SettingAnswer &a) {
                LQSettingHttpRequest::verifyUserInfoWithRealName(
                    "张三", "110", { photo }, success(a), failure(a));
            },
            1, "参数错误，图片数据为空", "" },
        { "verify with an empty second photo",
            [photo](SettingAnswer &a) {
                LQSettingHttpRequest::verifyUserInfoWithRealName(
                    "张三", "110", { photo, QByteArray() }, success(a), failure(a));
            },
            1, "参数错误，图片数据为空", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        SettingAnswer a;
        c.call(a);
        EXPECT_EQ(a.successes, 0);
        // Checked straight after the call, before any event is processed, so the refusal has to be
        // synchronous.
        EXPECT_EQ(a.failures, c.failures) << "answered inside the call";
        EXPECT_EQ(a.msg, c.msg);
        // Where no callback is expected the code keeps its initial 0, so -1000 is asked for only
        // when a failure came.
        if (c.failures) {
            EXPECT_EQ(a.code, -1000);
        }
        if (!c.log.isEmpty()) {
            EXPECT_TRUE(logLines.join('\n').contains(c.log));
        }
        advance(10);
        // The same count after the clock has moved shows that no late answer follows, which
        // matters most for the cases that expect none.
        EXPECT_EQ(a.successes + a.failures, c.failures);
    }
    EXPECT_TRUE(service.api().received().isEmpty());
}

TEST_F(SettingHttpRequestTest, ListsBecomeModelsAndAMissingListIsEmpty)
{
    SettingAnswer blocked;
    LQSettingHttpRequest::getBlackListWithSuccess(
        [&blocked](const QList<std::shared_ptr<LQBlackListModel>> &users) {
            ++blocked.successes;
            // Each model is flattened into one "uid:nickname:time" text, so a single list
            // comparison covers the fields and the order of the users.
            for (const auto &u : users)
                blocked.values << u->uid + ":" + u->nickname + ":" + u->time;
        },
        failure(blocked));
    settle(blocked);
    EXPECT_EQ(blocked.values,
        (QVariantList { "10301:刷屏的:2026-11-02 20:15:00", "10302:Spammer:2026-12-01 09:40:00" }));

    SettingAnswer accounts;
    LQSettingHttpRequest::getThirdPartyAccountWithSuccess(
        [&accounts](const QList<std::shared_ptr<LQThirdPartyAccountModel>> &list) {
            ++accounts.successes;
            for (const auto &a : list)
                accounts.values << a->openType + ":" + a->openId + ":" + a->phone;
        },
        failure(accounts));
    settle(accounts);
    EXPECT_EQ(accounts.values, QVariantList { "1:standin-qq-openid-10001:13800000001" });

    // Switches to a seeded user whose block list comes back without entries.
    signIn("10002");
    SettingAnswer none;
    LQSettingHttpRequest::getBlackListWithSuccess(
        [&none](const QList<std::shared_ptr<LQBlackListModel>> &users) {
            // Storing the size tells an empty list, which gives { 0 }, from a success that never
            // came, which gives {}.
            ++none.successes, none.values << users.size();
        },
        failure(none));
    settle(none);
    EXPECT_EQ(none.values, QVariantList { 0 });
}

TEST_F(SettingHttpRequestTest, BindingSendsEmptyTextsForMissingFaceAndNickname)
{
    // The face and nickname are passed as null strings; the request must still carry both
    // parameters, as empty texts.
    SettingAnswer bind;
    LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
        "wx-open-1", 2, QString(), QString(), success(bind), failure(bind));
    settle(bind);
    EXPECT_EQ(bind.successes, 1);
    ASSERT_EQ(sent("third/bindaccount.html").size(), 1);
    const QVariantMap params = sent("third/bindaccount.html")[0].params;
    EXPECT_EQ(params.value("openid").toString(), "wx-open-1");
    EXPECT_EQ(params.value("opentype").toString(), "2");
    // value() also gives an empty text for an absent key, so contains() is needed to prove that
    // the parameter was sent.
    EXPECT_TRUE(params.contains("face") && params.value("face").toString().isEmpty());
    EXPECT_TRUE(params.contains("nickname") && params.value("nickname").toString().isEmpty());
    // The seeded user already has one bound account, so the new one is the second entry.
    const QVariantList bound = service.accountSecurity().boundAccounts("10001");
    ASSERT_EQ(bound.size(), 2);
    EXPECT_EQ(bound[1].toMap().value("wxOpenId").toString(), "wx-open-1");

    // The type 9 passes the client and is refused by the service, which is why the code is -19 and
    // not the local -1000.
    SettingAnswer refused;
    LQSettingHttpRequest::bindThirdPartyAccountWithOpenid(
        "x", 9, "", "", success(refused), failure(refused));
    settle(refused);
    EXPECT_EQ(refused.failures, 1);
    EXPECT_EQ(refused.code, -19) << "the server's code reaches the caller";
    EXPECT_FALSE(refused.msg.isEmpty());
}

TEST_F(SettingHttpRequestTest, PasswordChangeChecksTheOldOneAndTheNextLoginNeedsTheNewOne)
{
    // The wrong attempt comes first, while 123456 is still the stored password; after the second
    // call it would no longer be the old one.
    SettingAnswer wrong;
    LQSettingHttpRequest::changePasswordWithOldPwd(
        "000000", "abc123", success(wrong), failure(wrong));
    settle(wrong);
    EXPECT_EQ(wrong.failures, 1);
    EXPECT_EQ(wrong.code, -16);
    EXPECT_FALSE(wrong.msg.isEmpty());

    SettingAnswer right;
    LQSettingHttpRequest::changePasswordWithOldPwd(
        "123456", "abc123", success(right), failure(right));
    settle(right);
    EXPECT_EQ(right.successes, 1);
    // Index 1 is the second request; index 0 is the refused attempt with the wrong old password.
    const QVariantMap params = sent("setting/updatecode.html").value(1).params;
    EXPECT_EQ(params.value("pwd").toString(), "123456");
    EXPECT_EQ(params.value("newpwd").toString(), "abc123");
    // Read from the service's user record, so the change is proven beyond the success callback.
    EXPECT_EQ(service.users().byPhone("13800000001")->password, "abc123");
    EXPECT_FALSE(logLines.join('\n').contains("abc123")) << "passwords never reach the log";
}

TEST_F(SettingHttpRequestTest, AuthBySeededUserAndVerificationLiftsTheIdentityCheck)
{
    struct Case {
        QString uid;
        int auth;
    };
    // The order matters: 10003 comes last and stays signed in with auth 1, and the verification
    // below is made for that user.
    for (const Case &c : { Case { "10001", 0 }, Case { "10002", 2 }, Case { "10003", 1 } }) {
        SCOPED_TRACE(c.uid.toStdString());
        signIn(c.uid);
        EXPECT_EQ(checkAuth(), c.auth);
    }

    SettingAnswer verify;
    LQSettingHttpRequest::verifyUserInfoWithRealName(
        "张三", "110101199003070011", { "front", "back" }, success(verify), failure(verify));
    settle(verify);
    EXPECT_EQ(verify.successes, 1);
    const StandinHttpRequest request = sent("user/rna.html").value(0);
    EXPECT_EQ(request.params.value("realname").toString(), "张三");
    EXPECT_EQ(request.params.value("idnumber").toString(), "110101199003070011");
    // Collected by name, so the check does not depend on the order of the parts in the upload. The
    // first photo must go as idone and the second as idtwo.
    QMap<QString, QByteArray> parts;
    for (const StandinUploadPart &part : request.parts)
        parts.insert(part.name, part.data);
    EXPECT_EQ(parts, (QMap<QString, QByteArray> { { "idone", "front" }, { "idtwo", "back" } }));
    // The same user answered 1 in the loop above, so the 0 is the effect of the verification.
    EXPECT_EQ(checkAuth(), 0) << "a verified user may broadcast";
    EXPECT_FALSE(logLines.join('\n').contains("110101199003070011"));
}

TEST(LQUrlEncodeTest, EscapesReservedAndNonAsciiCharacters)
{
    struct Case {
        QString in;
        QString out;
    };
    // Unreserved characters stay as they are and a space becomes %20, not a plus sign. The percent
    // sign is escaped too, so encoding a text twice changes it twice. Other characters are escaped
    // byte by byte in UTF-8: 耀 has the three bytes E8 80 80.
    for (const Case &c : { Case { "abcXYZ019-._~", "abcXYZ019-._~" }, Case { "a b", "a%20b" },
             Case { "!*'();:@&=+$,/?%#[]",
                 "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D" },
             Case { "耀", "%E8%80%80" }, Case { "", "" } }) {
        EXPECT_EQ(LQUrlEncode::urlEncodedString(c.in), c.out) << c.in.toStdString();
    }
}

} // namespace
