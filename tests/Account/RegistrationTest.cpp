// Phone registration and the profile set-up, against the stand-in.
#include "AccountScreenFixture.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginViewController.h"
#include "LQMessageRegisterViewController.h"
#include "LQMessageVerifyViewController.h"
#include "LQSetUserInfoViewController.h"
#include "Label.h"

namespace
{

constexpr auto kNewPhone = "13800000055";

// Drives the real screens by typing and tapping. reachStepTwo builds on openStepOne, so a test
// calls one or the other. Both hand back raw pointers that the test does not own.
class RegistrationTest : public AccountScreenTest
{
protected:
    LQMessageRegisterViewController *openStepOne()
    {
        auto screen = std::make_shared<LQMessageRegisterViewController>();
        show(screen);
        // The local shared_ptr ends with this return, so the pointer stays good only while the
        // shown screen is held elsewhere.
        return screen.get();
    }
    // Step 1 with a new number, up to step 2 on screen.
    LQMessageVerifyViewController *reachStepTwo()
    {
        LQMessageRegisterViewController *one = openStepOne();
        typeInto(one->phoneTextField(), kNewPhone);
        tap(*one->nextButton());
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns
        // void. If step 2 does not come up, the caller gets null and has to check for it.
        EXPECT_TRUE(
            lqtest::waitUntil([&] { return topAs<LQMessageVerifyViewController>() != nullptr; }));
        // The countdown test expects "30s" straight after this helper, so settling must not be
        // long enough to bring a first tick.
        advance(kSettleMs);
        return topAs<LQMessageVerifyViewController>();
    }
};

TEST_F(RegistrationTest, StepOneChecksAgreementAndNumberBeforeAnyRequest)
{
    LQMessageRegisterViewController *screen = openStepOne();
    EXPECT_TRUE(screen->agreeBtn()->isSelected()) << "agreed by default";
    tap(*screen->agreeBtn());
    EXPECT_FALSE(screen->agreeBtn()->isSelected());
    // A valid number is entered while the agreement is off, so the alert that follows can have no
    // other cause than the agreement.
    typeInto(screen->phoneTextField(), kNewPhone);
    tap(*screen->nextButton());
    auto agreement = alert("请先同意使用协议");
    ASSERT_TRUE(agreement);
    tapAlertButton(*agreement, 0); // "同意"
    EXPECT_TRUE(screen->agreeBtn()->isSelected());
    EXPECT_TRUE(screen->nextButton()->isSelected());
    EXPECT_FALSE(sentPaths().contains("lqcomm/getpw.do")) << "agreeing does not go on by itself";

    // The first number is too short, with four digits. The second has the right eleven digits but
    // starts with 2, so a check of length alone would let it through.
    for (const QString &number : { QString("1380"), QString("23800000055") }) {
        screen->phoneTextField()->setText(number);
        // Calling the action directly runs the number check without going through the button's own
        // tap handling.
        screen->onNavigationButtonBarAction();
        EXPECT_EQ(toast(), "请输入正确的手机号码");
    }
    // Fifteen digits are typed and the field keeps eleven, so an overlong number is cut while it
    // is entered.
    typeInto(screen->phoneTextField(), "123456789012345");
    EXPECT_EQ(screen->phoneTextField()->text().size(), 11);
    EXPECT_FALSE(sentPaths().contains("lqcomm/getpw.do"));
}

TEST_F(RegistrationTest, ARegisteredNumberIsOfferedAnotherNumberOrTheLogin)
{
    LQMessageRegisterViewController *screen = openStepOne();
    typeInto(screen->phoneTextField(), "13800000001");
    tap(*screen->nextButton());
    screen->onNavigationButtonBarAction(); // a second tap while the request runs
    waitIdle(*screen);
    // The count is taken after waitIdle, so a request started by the second call would show here
    // as well. One request means that the second call was dropped.
    EXPECT_EQ(sent("lqcomm/getpw.do").size(), 1);
    auto registered = alert("此手机号码已在耀耀平台注册，可以直接登录使用哦~");
    ASSERT_TRUE(registered);
    tapAlertButton(*registered, 0); // "换号注册"
    EXPECT_TRUE(screen->phoneTextField()->text().isEmpty());
    EXPECT_TRUE(screen->phoneTextField()->isFirstResponder());

    // The first alert button has emptied the field, so the number is typed again to bring up the
    // same alert and take its other choice.
    typeInto(screen->phoneTextField(), "13800000001");
    tap(*screen->nextButton());
    waitIdle(*screen);
    tapAlertButton(*alert("此手机号码已在耀耀平台注册，可以直接登录使用哦~"), 1); // "去登录"
    auto *login = topAs<LQLoginViewController>();
    ASSERT_TRUE(login);
    // The login screen takes over the number, so the user need not type it again.
    EXPECT_EQ(login->phoneTextField()->text(), "13800000001");
}

TEST_F(RegistrationTest, StepTwoCountsDownThenRegistersWithTheTextedPassword)
{
    LQMessageVerifyViewController *two = reachStepTwo();
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->phoneLabel()->text().contains(kNewPhone));
    LQButton *resend = two->getPasswordButton();
    // A password has just been sent, so asking for another is blocked. The lock shows in three
    // ways that change together: no touches, a grey background and the seconds left.
    EXPECT_FALSE(resend->isUserInteractionEnabled());
    EXPECT_EQ(resend->backgroundColor(), QColor("#DDDDDD"));
    EXPECT_EQ(resend->title(), "30s后重新获取");
    advance(1000);
    EXPECT_EQ(resend->title(), "29s后重新获取");
    // With the second before it, this makes 31 seconds, just past the end of the 30-second
    // countdown, and the button must be back in its normal state.
    advance(30000);
    EXPECT_EQ(resend->title(), "获取密码");
    EXPECT_EQ(resend->backgroundColor(), QColor("#ffcb37"));
    EXPECT_TRUE(resend->isUserInteractionEnabled());

    // Five characters are one too few. The screen refuses them itself, so no registration request
    // may go out.
    typeInto(two->passwordTextField(), "12345");
    tap(*two->nextButton());
    EXPECT_EQ(toast(), "请输入短信中正确的6位数密码");
    EXPECT_FALSE(sentPaths().contains("lqcomm/reg.do"));

    const QString code = service.registration().lastCode(kNewPhone);
    // An empty code would equal the missing "pwd" and "verifycode" values of a request that was
    // not sent, so its length is settled before the comparisons.
    ASSERT_EQ(code.size(), 6);
    // Clears the five characters of the refused try, so that the field holds nothing but the code.
    two->passwordTextField()->setText({});
    typeInto(two->passwordTextField(), code);
    tap(*two->nextButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return topAs<LQSetUserInfoViewController>() != nullptr; }));
    // value(0) gives an empty map when nothing was sent, so the checks below fail cleanly instead
    // of reading past the list.
    const QVariantMap reg = sent("lqcomm/reg.do").value(0);
    // The texted code serves twice, as the first password and as the proof that the phone received
    // it, and so goes out under both names.
    EXPECT_EQ(reg.value("pwd").toString(), code);
    EXPECT_EQ(reg.value("verifycode").toString(), code);
    EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->phone, kNewPhone);
    EXPECT_FALSE(LQCacheDataShare::shareStore()->userVerifyInfo()->uuid.isEmpty());
    const auto remembered = LQAccountStore::shareStore().lastAccount();
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->account, kNewPhone);
    EXPECT_TRUE(remembered->password.isEmpty()) << "the texted password is not kept";
    EXPECT_FALSE(logLines.join('\n').contains(code)) << "nor logged";
}

TEST_F(RegistrationTest, ANewNumberRegistersSetsUpAProfileAndSignsInAgainByItself)
{
    // Earlier tests' users, stamped by the same hand clock, leave the history.
    for (const auto &earlier : LQHistoryLoginStore::getAllHistoryLoginVerify())
        LQHistoryLoginStore::deleteHistoryLoginUserWithUid(earlier->uid);
    reachStepTwo();
    auto *two = topAs<LQMessageVerifyViewController>();
    typeInto(two->passwordTextField(), service.registration().lastCode(kNewPhone));
    tap(*two->nextButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return topAs<LQSetUserInfoViewController>() != nullptr; }));
    advance(kSettleMs);
    auto *setup = topAs<LQSetUserInfoViewController>();

    // Done is pressed after each entry to show the order of the checks: with nothing filled in the
    // nickname is asked for, and with a nickname the gender.
    tap(*setup->doneButton());
    EXPECT_EQ(toast(), "请输入昵称");
    typeInto(setup->nicknameTextField(), "新人小王");
    tap(*setup->doneButton());
    EXPECT_EQ(toast(), "请选择性别");
    tap(*setup->boyButton());
    EXPECT_EQ(setup->selSex(), 1);
    // Not quite square on purpose: a height 4 pixels over the width is still accepted.
    QImage head(600, 604, QImage::Format_RGB32);
    head.fill(Qt::darkCyan);
    // Hands the picture over as if it had been picked, without opening a picker.
    setup->headPicked(true, head);
    EXPECT_FALSE(setup->cameraImageView()->isHidden());
    tap(*setup->doneButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return shell.mainInterfaces == 1; }));
    waitIdle(*setup);
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());

    // Keeps the last matching request. If there is none, reg stays empty and the checks below
    // fail.
    StandinHttpRequest reg;
    for (const StandinHttpRequest &r : service.api().received())
        if (r.path == "user/reg.html")
            reg = r;
    EXPECT_EQ(reg.params.value("nickname").toString(), "新人小王");
    EXPECT_EQ(reg.params.value("sex").toString(), "1");
    EXPECT_EQ(reg.params.value("phone").toString(), kNewPhone);
    // Fatal, because the next line reads the first part.
    ASSERT_EQ(reg.parts.size(), 1);
    EXPECT_EQ(reg.parts[0].name, "face");

    // The next launch signs the new user in from the login history.
    const QString uid = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
    // The uid was copied out above, so it can be compared with the user data that the next sign-in
    // fills in.
    LQLoginHelper::shareStore().cancellationLoginUserWithAutoLogin(true);
    restartClient();
    LoginOutcome outcome;
    // The return value and the callback are separate answers: true here is required before
    // waiting, while the result comes through the block. The block writes to outcome by reference,
    // so outcome must outlive the wait.
    ASSERT_TRUE(
        LQLoginHelper::shareStore().loginWithHistoryWithBlock([&](int code, const QString &msg) {
            outcome = { outcome.calls + 1, code, msg };
        }));
    ASSERT_TRUE(lqtest::waitUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.code, 1) << outcome.msg.toStdString();
    EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->uid, uid);
    settleSignIn();
}

TEST_F(RegistrationTest, SetUpPicturesAndTakenNicknames)
{
    // Places a user in the store by hand, so the set-up screen can open without going through
    // registration.
    LQCacheDataShare::shareStore()->setUserVerifyInfo(
        LQUserVerifyModel::initWithUUID("acc-10009", {}, "13800000009", {}, {}));
    auto setup = std::make_shared<LQSetUserInfoViewController>();
    show(setup);
    struct Picture {
        QSize size;
        bool accepted;
    };
    // At a width of 800, 5 pixels of difference pass and 6 do not. The 600x606 picture, also 6
    // pixels off, is refused too.
    for (const Picture &p : { Picture { { 800, 805 }, true }, Picture { { 800, 806 }, false },
             Picture { { 600, 606 }, false } }) {
        SCOPED_TRACE(::testing::Message() << p.size.width() << "x" << p.size.height());
        // An accepted picture must leave no toast, so one from an earlier pass has to go first.
        clearToast();
        QImage image(p.size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // From the second pass on this is the accepted 800x805 picture, which a refused one must
        // not displace.
        const ui::Image before = setup->headButton()->image();
        setup->headPicked(true, image);
        EXPECT_EQ(toast(), p.accepted ? QString() : QString("请调整正方形图片上传"));
        EXPECT_EQ(setup->headButton()->image().size() == QSizeF(p.size), p.accepted);
        if (!p.accepted) {
            EXPECT_TRUE(setup->headButton()->image() == before);
        }
    }
    // Each of these characters takes two bytes in GB18030, so seven make 14 bytes and the seventh
    // is cut to stay within 12.
    typeInto(setup->nicknameTextField(), "一二三四五六七");
    EXPECT_EQ(setup->nicknameTextField()->text(), "一二三四五六") << "twelve GB18030 bytes";

    // A taken nickname: the server's message, the entries stay.
    setup->nicknameTextField()->setText("小明");
    // With the gender chosen and the 800x805 picture still in place, the entries are complete and
    // the refusal has to come from the server.
    tap(*setup->girlButton());
    tap(*setup->doneButton());
    waitIdle(*setup);
    EXPECT_EQ(toast(), "昵称重复");
    EXPECT_EQ(setup->nicknameTextField()->text(), "小明");
    // The button must take touches again after the failure, or the user could not try another
    // nickname.
    EXPECT_TRUE(setup->doneButton()->isUserInteractionEnabled());
    EXPECT_EQ(shell.mainInterfaces, 0);
}

} // namespace
