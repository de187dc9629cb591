// Social-platform sign-in: the helper's one answer per login, the login
// screen's buttons against the stand-in, and the profile completion.
#include "AccountScreenFixture.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQLoginViewController.h"
#include "LQThirdPartyLoginHelper.h"
#include "LQThirdUserInfoViewController.h"

namespace
{

using Aggregator = platform::SocialAggregator;

// Builds the answer the aggregator will give for one login. An empty union id leaves the key out
// of the raw data altogether, which is the case where the helper has to fall back on the user id.
Aggregator::Identity wechatUser(
    const QString &unionId, Aggregator::State outcome = Aggregator::Success)
{
    Aggregator::Identity identity;
    identity.user.uid = "wx-user-7";
    identity.user.nickname = "微信里的小伙伴"; // seven characters, fourteen GB18030 bytes
    identity.user.icon = "http://127.0.0.1:1/comm/face/wx7.jpg";
    identity.user.gender = Aggregator::Gender::Female;
    // The token serves as a marker: a later check searches the log for this exact text.
    identity.user.rawData
        = { { "access_token", "secret-platform-token" }, { "openid", "wx-user-7" } };
    if (!unionId.isEmpty())
        identity.user.rawData.insert("unionid", unionId);
    identity.outcome = outcome;
    return identity;
}

class SocialLoginTest : public AccountScreenTest
{
protected:
    // Returns a plain pointer while the local handle goes away, so it is good only as long as the
    // shown screen is kept alive by the navigation.
    LQLoginViewController *openLogin()
    {
        auto screen = std::make_shared<LQLoginViewController>();
        show(screen);
        return screen.get();
    }
};

// Runs the helper without a screen. Success must call the first callback once, and failure and
// cancelling must both call the second once. The counters are read after the time has advanced, so
// a callback that came twice in that span would show as 2.
TEST_F(SocialLoginTest, EachOutcomeReachesExactlyOneCallbackOnce)
{
    struct Case {
        Aggregator::State outcome;
        int successes;
        int failures;
    };
    for (const Case &c : { Case { Aggregator::Success, 1, 0 }, Case { Aggregator::Fail, 0, 1 },
             Case { Aggregator::Cancel, 0, 1 } }) {
        SCOPED_TRACE(int(c.outcome));
        // The identity is stored per platform, so it has to be set for the one that number 2
        // stands for, WeChat.
        Aggregator::shared().setIdentity(
            Aggregator::Platform::WeChat, wechatUser("union-1", c.outcome));
        int successes = 0;
        int failures = 0;
        QVariantMap record;
        LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
            2, [&](const QVariantMap &r) { ++successes, record = r; }, [&] { ++failures; });
        advance(1000);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        // The record is filled by the success callback alone and stays empty for the other two
        // outcomes.
        if (c.successes) {
            EXPECT_EQ(record.value("openid").toString(), "union-1")
                << "the union id, not the platform's user id";
            // The identity's gender is Female, which the record carries as 0.
            EXPECT_EQ(record.value("sex").toInt(), 0);
            EXPECT_EQ(record.value("opentype").toInt(), 2);
            EXPECT_EQ(record.value("facepath").toString(), "http://127.0.0.1:1/comm/face/wx7.jpg");
        }
    }
    // Without a union id the platform's user id; an unknown gender is -1.
    Aggregator::Identity plain = wechatUser({});
    plain.user.gender = Aggregator::Gender::Unknown;
    // With no nickname the record must lack the key, and not hold it with a blank value.
    plain.user.nickname.clear();
    Aggregator::shared().setIdentity(Aggregator::Platform::QQ, plain);
    QVariantMap record;
    // Number 9 has no platform of its own, so the answer comes from the QQ identity set above. The
    // failure callback is left empty because this login succeeds.
    LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
        9, [&](const QVariantMap &r) { record = r; }, {});
    advance(1000);
    EXPECT_EQ(record.value("openid").toString(), "wx-user-7");
    EXPECT_EQ(record.value("sex").toInt(), -1);
    EXPECT_EQ(record.value("opentype").toInt(), 9)
        << "any other number asks QQ, and is sent as given";
    EXPECT_FALSE(record.contains("nickname"));
    EXPECT_FALSE(logLines.join('\n').contains("secret-platform-token"))
        << "the raw data is never logged";
    // Shows that the login did reach the log, so the missing token above is not just the result of
    // an empty log.
    EXPECT_TRUE(logLines.join('\n').contains("wx-user-7"));
}

// After a failed or cancelled login the user is back on the same screen with no toast and no
// request to the service. Both outcomes run on one screen, so the first must leave it ready for a
// second try.
TEST_F(SocialLoginTest, AFailedOrCancelledPlatformLoginOnlyTakesTheOverlayAway)
{
    LQLoginViewController *screen = openLogin();
    for (const Aggregator::State outcome : { Aggregator::Fail, Aggregator::Cancel }) {
        Aggregator::shared().setIdentity(Aggregator::Platform::WeChat, wechatUser("u", outcome));
        // Clears what an earlier step may have shown, so the empty toast below speaks for this
        // round.
        clearToast();
        screen->onThirdLoginButtonAction(
            LQLoginViewController::ThirdWechat); // the keyboard covers the row
        // Must be read before time advances, as the overlay goes away with the platform's answer.
        EXPECT_TRUE(busy(*screen));
        advance(1000);
        EXPECT_FALSE(busy(*screen));
        EXPECT_TRUE(toast().isEmpty());
        EXPECT_EQ(top(), screen);
    }
    EXPECT_FALSE(sentPaths().contains("third/login.html"));
}

// The service already knows this union id, so the login leads to the main interface without a
// profile form. The request is checked too, to show that the union id was what identified the
// user.
TEST_F(SocialLoginTest, TheBoundIdentitySignsStraightIn)
{
    LQLoginViewController *screen = openLogin();
    Aggregator::shared().setIdentity(
        Aggregator::Platform::WeChat, wechatUser("standin-wx-union-10001"));
    screen->onThirdLoginButtonAction(
        LQLoginViewController::ThirdWechat); // the keyboard covers the row
    // The service answers over HTTP, so the test waits for the result instead of advancing by a
    // fixed time.
    ASSERT_TRUE(lqtest::waitUntil([&] { return shell.mainInterfaces == 1; }));
    waitIdle(*screen);
    EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->uid, "10001");
    EXPECT_EQ(
        sent("third/login.html").value(0).value("openid").toString(), "standin-wx-union-10001");
    settleSignIn();
}

// Follows a new user from the platform login through the profile form to the registration. The
// form starts with the platform's values, and what the user changes there must win over them in
// the request.
TEST_F(SocialLoginTest, AnUnknownIdentityCompletesItsProfileWithTheChosenSex)
{
    LQLoginViewController *screen = openLogin();
    Aggregator::Identity identity = wechatUser("union-new-1");
    // Must be an address that really delivers a picture, since the form is expected to show it as
    // the head.
    identity.user.icon = service.httpBase() + "comm/face/wx7.jpg"; // on the stand-in's image server
    Aggregator::shared().setIdentity(Aggregator::Platform::WeChat, identity);
    screen->onThirdLoginButtonAction(
        LQLoginViewController::ThirdWechat); // the keyboard covers the row
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return topAs<LQThirdUserInfoViewController>() != nullptr; }));
    advance(kSettleMs);
    auto *completion = topAs<LQThirdUserInfoViewController>();
    EXPECT_FALSE(busy(*screen));
    // Each of these characters takes two bytes in GB18030, so twelve bytes hold six of the seven
    // characters.
    EXPECT_EQ(completion->nicknameTextField()->text(), "微信里的小伙")
        << "cut to twelve GB18030 bytes";
    EXPECT_EQ(completion->selSex(), 0) << "the platform's gender to start with";
    EXPECT_FALSE(completion->cameraImageView()->isHidden()) << "the platform picture is the head";

    // The form starts at 0, the platform's gender, and this button changes it to 1. A request that
    // still took the platform's value would therefore send 0.
    tap(*completion->boyButton());
    tap(*completion->doneButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return shell.mainInterfaces == 1; }));
    waitIdle(*completion);
    // The request carries the name twice: nickname is the shortened text from the form, and name
    // is the platform's full text.
    const QVariantMap reg = sent("third/reg.html").value(0);
    EXPECT_EQ(reg.value("openid").toString(), "union-new-1");
    EXPECT_EQ(reg.value("sex").toString(), "1") << "the chosen sex, not the platform's";
    EXPECT_EQ(reg.value("nickname").toString(), "微信里的小伙");
    EXPECT_EQ(reg.value("name").toString(), "微信里的小伙伴");
    EXPECT_EQ(reg.value("facepath").toString(), identity.user.icon);
    // Asks the service itself whom it bound to this union id under type 2, and expects the user
    // who is now signed in.
    EXPECT_EQ(service.registration().boundUid("union-new-1", 2),
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid);
    settleSignIn();
}

// Takes the same form with as little as a platform can give: no union id, no gender and no
// picture. The sex then has no starting value and has to be chosen before the form is sent.
TEST_F(SocialLoginTest, AnIdentityWithoutPhoneAlsoCompletesAndNoPictureSendsNoFace)
{
    Aggregator::Identity qq = wechatUser({});
    qq.user.uid = "standin-qq-openid-nophone";
    qq.user.icon.clear();
    qq.user.gender = Aggregator::Gender::Unknown;
    Aggregator::shared().setIdentity(Aggregator::Platform::QQ, qq);
    LQLoginViewController *screen = openLogin();
    screen->onThirdLoginButtonAction(LQLoginViewController::ThirdQQ); // the keyboard covers the row
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return topAs<LQThirdUserInfoViewController>() != nullptr; }));
    advance(kSettleMs);
    auto *completion = topAs<LQThirdUserInfoViewController>();
    EXPECT_EQ(completion->selSex(), -1);
    // The first press stops at the toast because the sex is still -1. The test goes on in the same
    // form, which must still accept a second press.
    tap(*completion->doneButton());
    EXPECT_EQ(toast(), "请选择性别");
    tap(*completion->girlButton());
    completion->nicknameTextField()->setText("QQ新朋友");
    tap(*completion->doneButton());
    waitIdle(*completion);
    ASSERT_TRUE(lqtest::waitUntil([&] { return shell.mainInterfaces == 1; }));
    // Takes the whole request rather than its parameters alone, because an uploaded picture would
    // appear among the parts. If there were several registrations, the last one would be kept.
    StandinHttpRequest reg;
    for (const StandinHttpRequest &r : service.api().received())
        if (r.path == "third/reg.html")
            reg = r;
    EXPECT_TRUE(reg.parts.isEmpty()) << "no picture, no face";
    // A QQ login is registered as type 1.
    EXPECT_EQ(reg.params.value("opentype").toString(), "1");
    settleSignIn();
}

} // namespace
