// Password recovery and change, and the resend countdowns each screen owns.
#include "AccountScreenFixture.h"
#include "Image.h"
#include "LQButton.h"
#include "LQChangePasswordViewController.h"
#include "LQForgetPasswordViewController.h"
#include "LQMessageVerifyViewController.h"
#include "LQSettingHttpRequest.h"

namespace
{

bool showsImage(const ui::Image &image, const char *name)
{
    // The null check comes first, so that two missing pictures do not pass as the same one.
    return !image.isNull()
        && image.bitmap() == ui::Image::named(QString::fromLatin1(name)).bitmap();
}

class PasswordScreensTest : public AccountScreenTest
{
protected:
    LQForgetPasswordViewController *openRecovery(const QString &phone)
    {
        // Over another screen, so that a finished reset has somewhere to go back to.
        auto screen = std::make_shared<LQForgetPasswordViewController>(phone);
        show(std::make_shared<ui::ViewController>());
        nav->pushViewController(screen, false);
        advance(kSettleMs);
        // The navigation controller keeps the screen alive, not this pointer. Once the screen may
        // have been popped, only the address may be compared, as the recovery test does with
        // top().
        return screen.get();
    }
    void fillRecovery(LQForgetPasswordViewController &screen, const QString &code,
        const QString &one, const QString &two)
    {
        screen.verifyTextField()->setText(code);
        screen.passwordTextFieldOne()->setText(one);
        screen.passwordTextFieldTwo()->setText(two);
    }
    void confirm(LQForgetPasswordViewController &screen)
    {
        // An old toast would otherwise be taken for the answer to this tap.
        clearToast();
        tap(*screen.enterButton());
        waitIdle(screen);
    }
    int loginCode(const QString &phone, const QString &password)
    {
        return loginWithPhone(phone, password).code;
    }
};

TEST_F(PasswordScreensTest, RecoveryChecksTheCodeBeforeTheResetAndOnlyTheNewPasswordSignsIn)
{
    // Seven digits are not carried into the field, which takes the focus instead; a full number of
    // eleven digits is filled in.
    EXPECT_TRUE(openRecovery("1380000")->phoneTextField()->text().isEmpty());
    EXPECT_TRUE(topAs<LQForgetPasswordViewController>()->phoneTextField()->isFirstResponder());
    LQForgetPasswordViewController *screen = openRecovery("13800000003");
    EXPECT_EQ(screen->phoneTextField()->text(), "13800000003");

    fillRecovery(*screen, "123456", "newpass1", "newpass1");
    confirm(*screen);
    EXPECT_EQ(toast(), "没有获取验证码") << "every field filled, but no code asked for";

    tap(*screen->verifyCodeButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return toast() == "发送验证码成功"; }));
    EXPECT_EQ(screen->verifyCodeButton()->title(), "30s重新获取");
    EXPECT_EQ(screen->verifyCodeButton()->backgroundColor(), QColor("#DDDDDD"));
    const QString code = service.registration().lastCode("13800000003");

    struct Refusal {
        QString code, one, two, toast;
    };
    // Each row breaks one rule and keeps those before it: no code, then a real code with five
    // characters, then two passwords of eight that differ in the last one. The toast therefore
    // names the rule that stopped it.
    for (const Refusal &r : { Refusal { "", "newpass1", "newpass1", "请输入验证码" },
             Refusal { code, "12345", "12345", "请输入6位以上的密码" },
             Refusal { code, "newpass1", "newpass2", "两次密码不一致" } }) {
        fillRecovery(*screen, r.code, r.one, r.two);
        confirm(*screen);
        EXPECT_EQ(toast(), r.toast);
    }
    // Covers the first confirm as well: all four refusals are decided on the screen without a
    // request.
    EXPECT_TRUE(sentPathsOf({ "lqcomm/checkCap.do", "app/recovery/resetpwd.do" }).isEmpty());

    // Six digits pass the screen's own checks, so this refusal comes from the server's answer.
    fillRecovery(*screen, "000000", "newpass1", "newpass1");
    confirm(*screen);
    EXPECT_EQ(sentPathsOf({ "lqcomm/checkCap.do", "app/recovery/resetpwd.do" }),
        QStringList { "lqcomm/checkCap.do" })
        << "a failed check sends no reset";
    EXPECT_EQ(toast(), "验证码不正确");

    fillRecovery(*screen, code, "newpass1 ", "newpass1"); // blanks at the ends do not count
    confirm(*screen);
    // The list runs on from the attempt before: the first check belongs to "000000", the second
    // check and the reset to this one.
    EXPECT_EQ(sentPathsOf({ "lqcomm/checkCap.do", "app/recovery/resetpwd.do" }),
        (QStringList { "lqcomm/checkCap.do", "lqcomm/checkCap.do", "app/recovery/resetpwd.do" }));
    EXPECT_EQ(sent("app/recovery/resetpwd.do")[0].value("pwd").toString(), "newpass1");
    EXPECT_FALSE(sent("app/recovery/resetpwd.do")[0].contains("phone"))
        << "bound to the account, not the field";
    EXPECT_TRUE(lqtest::waitUntil([&] { return top() != screen; })) << "a done reset goes back";
    EXPECT_TRUE(toast().isEmpty());
    // The real code has been through two requests by now and must not show up in the log.
    EXPECT_FALSE(logLines.join('\n').contains(code));

    EXPECT_EQ(loginCode("13800000003", "333333"), -16);
    EXPECT_EQ(loginCode("13800000003", "newpass1"), 1);
}

TEST_F(PasswordScreensTest, ChangeSendsOnceAndOnlyTheNewPasswordSignsIn)
{
    signInAsXiaoming();
    auto screen = std::make_shared<LQChangePasswordViewController>();
    show(screen);
    EXPECT_TRUE(screen->pwdOldTextField()->isFirstResponder());
    struct Refusal {
        QString old, one, two, toast;
    };
    // A lone blank counts as no old password, and five letters are one too few. The toast is not
    // cleared between rows; the three texts differ, so a leftover cannot pass for the next one.
    for (const Refusal &r : { Refusal { " ", "abcdef", "abcdef", "请输入旧密码" },
             Refusal { "123456", "abcde", "abcde", "请输入6位以上新密码" },
             Refusal { "123456", "abcdef", "abcdeg", "两次密码输入不一致" } }) {
        screen->pwdOldTextField()->setText(r.old);
        screen->pwdOneTextField()->setText(r.one);
        screen->pwdTwoTextField()->setText(r.two);
        screen->onNavigationButtonBarAction();
        EXPECT_EQ(toast(), r.toast);
    }
    // Thirteen characters go in and twelve stay.
    typeInto(screen->pwdOneTextField(), "1234567890123");
    EXPECT_EQ(screen->pwdOneTextField()->text().size(), 12);

    screen->pwdOldTextField()->setText("123456");
    screen->pwdOneTextField()->setText("abcdef");
    // The blank at the end is left out of the comparison, so the two entries agree.
    screen->pwdTwoTextField()->setText("abcdef ");
    screen->onNavigationButtonBarAction();
    screen->onNavigationButtonBarAction(); // a second tap before the answer
    ASSERT_TRUE(lqtest::waitUntil([&] { return toast() == "修改密码成功"; }));
    // Gives a second request time to show up before the requests are counted.
    advance(kSettleMs);
    EXPECT_EQ(sent("setting/updatecode.html").size(), 1);

    // Eyes: tag 1 the old field, 2 the new one; twice is back to the start.
    LQButton *eye = screen->visibleButton(1);
    screen->onVisibleButtonAction(*eye);
    EXPECT_FALSE(screen->pwdOldTextField()->isSecureTextEntry());
    EXPECT_TRUE(showsImage(eye->image(), "login_regist_pwd_visible"));
    screen->onVisibleButtonAction(*eye);
    EXPECT_TRUE(screen->pwdOldTextField()->isSecureTextEntry());
    EXPECT_TRUE(showsImage(eye->image(), "login_regist_pwd_invisible"));

    // The sign-ins below must start with nobody signed in.
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(false);
    EXPECT_EQ(loginCode("13800000001", "123456"), -16);
    EXPECT_EQ(loginCode("13800000001", "abcdef"), 1);
}

TEST_F(PasswordScreensTest, EachScreenOwnsItsCountdownAndAClosedScreenIsFreed)
{
    auto verify = std::make_shared<LQMessageVerifyViewController>("13800000077");
    auto recovery = std::make_shared<LQForgetPasswordViewController>("13800000003");
    show(verify);
    nav->pushViewController(recovery, false);
    advance(kSettleMs);
    advance(10000);
    recovery->onVerifyCodeButtonAction(); // starts while the registration's count runs
    // The registration's count began when its screen opened, so it is now past 35 of its 30
    // seconds, while the recovery's stands at 25. Ten more seconds end that one too. A shared
    // count would have ended both together.
    advance(25000);
    LQButton *resend = verify->getPasswordButton();
    EXPECT_EQ(resend->title(), "获取密码") << "the registration's count ended on its own";
    EXPECT_TRUE(resend->isUserInteractionEnabled());
    EXPECT_FALSE(recovery->verifyCodeButton()->isUserInteractionEnabled());
    advance(10000);
    EXPECT_EQ(recovery->verifyCodeButton()->title(), "获取验证码");
    EXPECT_EQ(recovery->verifyCodeButton()->backgroundColor(), QColor("#212223"));
    EXPECT_TRUE(recovery->verifyCodeButton()->isUserInteractionEnabled());

    // A screen closed mid-count goes at once.
    recovery->onVerifyCodeButtonAction();
    advance(3000);
    std::weak_ptr<LQForgetPasswordViewController> gone = recovery;
    // Drops the test's own reference, so that the pop releases the last one. If a running
    // countdown held the screen, the weak pointer would still be alive below.
    recovery.reset();
    nav->popViewController(false);
    advance(kSettleMs);
    EXPECT_TRUE(gone.expired());
    // Longer than the 30 seconds of a count, so a timer still aimed at the freed screen would fire
    // here.
    advance(40000); // nothing of it fires any more
}

} // namespace
