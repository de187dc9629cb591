// The phone login screen against the stand-in service.
#include "AccountFixture.h"
#include "DisplayLink.h"
#include "Image.h"
#include "Keyboard.h"
#include "LQAccountStore.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQLoginViewController.h"
#include "LQSetUserInfoViewController.h"
#include "LQTextField.h"
#include "LQToastBoxView.h"
#include "LayerAnimator.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "ProgressHUD.h"
#include "Screen.h"
#include "Snapshot.h"
#include "Window.h"

#include "Settings.h"

#include <QDir>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTcpServer>

namespace
{

// Milliseconds the tests move the clock to let a keyboard slide or page transition finish before
// the next touch or check.
constexpr qint64 kSettleMs = 600;

// Compares pixels with the named picture. The null test comes first so that a missing image counts
// as not shown, instead of matching a name that also yields nothing.
bool shows(const ui::Image &image, const char *name)
{
    return !image.isNull()
        && image.bitmap() == ui::Image::named(QString::fromLatin1(name)).bitmap();
}

// Puts the login screen in a real window and drives it with key events and touches. A test calls
// open() first, because the other helpers work on the screen it creates; tapLogin() then starts
// the request and waitForAnswer() sees it through.
class LoginScreenTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // These objects are shared by the whole process, so animations, screen state or a raised
        // keyboard from an earlier test would carry over without the resets.
        ui::LayerAnimator::shared().reset();
        ui::Screen::main().reset();
        ui::Keyboard::shared().reset();
        LQAccountStore::resetShareStore();
        // A remembered account would fill the phone field and change which field has the keyboard,
        // so each test starts with none.
        for (const auto &account : LQAccountStore::shareStore().allAccount())
            LQAccountStore::shareStore().removeAccountWithMoel(account);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        LQLoginHelper::installSessionServices();
    }
    void TearDown() override
    {
        // The qualified call runs the base class's version and skips any override, so the focus is
        // given up without a field's own end-of-editing behaviour.
        if (auto *responder = ui::Responder::firstResponder())
            responder->Responder::resignFirstResponder();
        // The controllers and the window go before the keyboard and animator are reset, and the
        // base fixture's teardown comes last, the reverse of SetUp.
        window->setRootViewController(nullptr);
        window.reset();
        ui::Keyboard::shared().reset();
        ui::LayerAnimator::shared().reset();
        AccountTest::TearDown();
    }

    // Each call builds a new screen and replaces the previous one, so a test can open several in a
    // row. An empty phone means that the opener passed no number. The single frame lets the new
    // page be laid out.
    void open(const QString &phone = {})
    {
        screen = std::make_shared<LQLoginViewController>(phone);
        window->setRootViewController(std::make_shared<ui::NavigationController>(screen));
        advance(ui::DisplayLink::kFrameIntervalMs);
    }
    void typeInto(LQTextField *field, const QString &text)
    {
        field->becomeFirstResponder();
        for (const QChar c : text) {
            // The event carries only text and key code 0. It goes through the window to the first
            // responder, so the field's own limits apply, which setting the text directly could
            // bypass.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            window->sendKeyPress(&key);
        }
    }
    void fill(const QString &phone, const QString &password)
    {
        typeInto(screen->phoneTextField(), phone);
        typeInto(screen->passwordTextField(), password);
    }
    void tapLogin()
    {
        advance(kSettleMs); // the keyboard's slide holds touches until it ends
        const ui::View &button = *screen->loginButton();
        // Touches are given in window coordinates, so the button's bounds are converted first;
        // nullptr stands for the window.
        window->tap(button.convertRectTo(button.bounds(), nullptr).center());
    }
    // Deletes with the same key events as typing does, so the screen hears of each change and can
    // update its button.
    void erase(LQTextField *field)
    {
        field->becomeFirstResponder();
        while (!field->text().isEmpty()) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            window->sendKeyPress(&key);
        }
    }
    ui::ViewController *top() const
    {
        // Relies on open() having made a navigation controller the window's root.
        return static_cast<ui::NavigationController *>(window->rootViewController())
            ->topViewController();
    }
    // Signs in as the stand-in's account that has no profile: the refusal
    // leaves its uid without a token in the shared store, and the profile
    // page comes up.
    LQSetUserInfoViewController *reachProfilePage()
    {
        open();
        fill(kRoleless, "123456");
        tapLogin();
        EXPECT_TRUE(lqtest::waitUntil(
            [&] { return dynamic_cast<LQSetUserInfoViewController *>(top()) != nullptr; }));
        advance(kSettleMs);
        // The refusal for a missing profile must lead to the page without an error message.
        EXPECT_TRUE(toast().isEmpty());
        const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
        EXPECT_EQ(verify->uid, kRolelessUid);
        EXPECT_TRUE(verify->token.isEmpty());
        // Null if the page never came up, since the EXPECT above does not stop the test; callers
        // assert the pointer before using it.
        return dynamic_cast<LQSetUserInfoViewController *>(top());
    }

    static constexpr auto kRoleless = "13800000008";
    static constexpr auto kRolelessUid = "10008";

    bool busy() const { return !ui::ProgressHUD::allHUDsForView(screen->view().get()).empty(); }
    QString toast() const
    {
        // The cast gives null both when no dialog is up and when the dialog is of another kind, so
        // an empty string means that no toast is showing.
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    // Waits for the request (and the pipeline) to answer the screen.
    void waitForAnswer()
    {
        // The spinner's end marks the answer; the extra time then lets a toast or transition
        // settle before the caller looks.
        EXPECT_TRUE(lqtest::waitUntil([&] { return !busy(); }));
        advance(kSettleMs);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LQLoginViewController> screen;
};

TEST_F(LoginScreenTest, TheButtonTakesTouchesOnlyWithBothFieldsFilled)
{
    open();
    EXPECT_TRUE(screen->phoneTextField()->isFirstResponder())
        << "no remembered account: the phone has the keyboard";
    if (const QString shots = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !shots.isEmpty())
        ui::snapshot(*window, 2).save(QDir(shots).filePath("login-empty.png"));
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    EXPECT_TRUE(shows(
        screen->loginButton()->backgroundImage(ui::Control::Disabled), "login_login_btn_gray"));

    // Three digits are not a phone number, yet the button is enabled once the password has text
    // too: it asks only for filled fields, and the format is checked at the tap.
    typeInto(screen->phoneTextField(), "138");
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    // Sixteen characters are typed and the first twelve stay.
    typeInto(screen->passwordTextField(), "1234567890123456");
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_TRUE(shows(screen->loginButton()->backgroundImage(), "login_login_btn_orange"));
    EXPECT_EQ(screen->passwordTextField()->text(), "123456789012") << "twelve at most";

    EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());
    screen->onVisibleButtonAction();
    EXPECT_FALSE(screen->passwordTextField()->isSecureTextEntry());
    EXPECT_TRUE(shows(screen->visibleButton()->image(), "login_regist_pwd_visible"));
    screen->onVisibleButtonAction();
    EXPECT_TRUE(shows(screen->visibleButton()->image(), "login_regist_pwd_invisible"));
}

TEST_F(LoginScreenTest, ThePhoneFieldStartsWithTheOpenersNumberOrTheLastAccount)
{
    LQAccountStore::shareStore().addAccountWithAccount("13800000001", "123456");
    open("13900000000");
    EXPECT_EQ(screen->phoneTextField()->text(), "13900000000");
    // Too short to be a phone number, so the remembered account is used instead; the full number
    // above took precedence over it.
    open("12345");
    EXPECT_EQ(screen->phoneTextField()->text(), "13800000001");
    EXPECT_TRUE(screen->passwordTextField()->text().isEmpty())
        << "a remembered password is never filled in";
}

TEST_F(LoginScreenTest, LocalChecksStopBeforeAnyRequest)
{
    // In order: ten digits instead of eleven, eleven digits that start with 2, a password of five
    // characters, and one of six that has only four without its blanks and so is refused as too
    // short.
    const struct {
        QString phone, password, toast;
    } cases[] = {
        { "1380000000", "123456", "请输入正确的手机号码" },
        { "23800000001", "123456", "请输入正确的手机号码" },
        { "13800000001", "12345", "密码错误" },
        { "13800000001", " 1234 ", "密码错误" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phone.toStdString() + " / " + c.password.toStdString());
        open();
        fill(c.phone, c.password);
        tapLogin();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(busy());
        EXPECT_TRUE(screen->loginButton()->isEnabled());
    }
    // Checked once after the loop, so it covers all four cases.
    EXPECT_FALSE(sentPaths().contains("user/login.html"));
}

TEST_F(LoginScreenTest, AWrongPasswordShowsTheServersMessageAndGivesTheButtonBack)
{
    open();
    fill("13800000001", "wrong1");
    tapLogin();
    // Checked right after the tap, before the test waits for the answer that would end the busy
    // state.
    EXPECT_TRUE(busy());
    EXPECT_FALSE(screen->loginButton()->isEnabled())
        << "a second tap while the request runs does nothing";
    waitForAnswer();
    EXPECT_EQ(toast(), "密码错误");
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.mainInterfaces, 0);
}

// A server that takes the connection and never answers: the spinner goes
// after the pipeline's 10 s with its message, not after the transport's 30 s.
TEST_F(LoginScreenTest, AServerThatNeverAnswersEndsInTheLoginTimeOut)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto &settings = platform::Settings::shared();
    const QString api = settings.value("api-base");
    settings.set("api-base", QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    // Restores the address however the test ends, including the early return of a failed ASSERT;
    // later tests would otherwise talk to the silent server.
    const auto restore = qScopeGuard([&] { settings.set("api-base", api); });
    open();
    fill("13800000001", "123456");
    tapLogin();
    // A pending connection shows that the request has left the client, so the time-out strikes
    // while an answer is awaited.
    ASSERT_TRUE(lqtest::waitUntil([&] { return silent.hasPendingConnections(); }));
    // One millisecond before the limit the spinner must still turn, and the next one ends it.
    advance(LQLoginHelper::kLoginTimeoutMs - 1);
    EXPECT_TRUE(busy());
    advance(1);
    EXPECT_FALSE(busy());
    EXPECT_EQ(toast(), "登陆超时");
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
}

TEST_F(LoginScreenTest, TheRightPasswordWithBlanksAroundThePhoneSignsIn)
{
    open();
    fill(" 13800000001 ", "123456");
    const QString shots = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (!shots.isEmpty())
        ui::snapshot(*window, 2).save(QDir(shots).filePath("login.png"));
    tapLogin();
    waitForAnswer();
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.mainInterfaces, 1) << "the pipeline, not the screen, moves on";
    EXPECT_TRUE(toast().isEmpty());
    EXPECT_TRUE(screen->loginButton()->isEnabled());
}

TEST_F(LoginScreenTest, TheDrawnKeysTypePhoneAndPasswordAndSignIn)
{
    open(); // no remembered account: the phone field takes the keyboard
    advance(kSettleMs);
    // The position is looked up for each tap, because the keys on show change with the keyboard's
    // page. A failed ASSERT leaves only the lambda, so that key is skipped and the test goes on.
    auto tapKey = [this](const QString &title) {
        const auto point = ui::Keyboard::shared().keyPoint(title);
        ASSERT_TRUE(point) << title.toStdString();
        window->touchDown(1, *point);
        window->touchUp(1, *point);
    };
    // Twelve digits are tapped and the last one, 9, must not arrive.
    for (const QChar digit : QStringLiteral("138000000019")) // one more than the field takes
        tapKey(digit);
    EXPECT_EQ(screen->phoneTextField()->text(), "13800000001");
    const ui::View &password = *screen->passwordTextField();
    window->tap(password.convertRectTo(password.bounds(), nullptr).center());
    advance(kSettleMs);
    ASSERT_TRUE(screen->passwordTextField()->isFirstResponder());
    // The key titled "123" comes first, because the password keyboard does not open on its digits.
    for (const char *title : { "123", "1", "2", "3", "4", "5", "6" })
        tapKey(QString::fromLatin1(title));
    EXPECT_EQ(screen->passwordTextField()->text(), "123456");
    tapKey(QStringLiteral("前往")); // the password field's return key signs in
    waitForAnswer();
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.mainInterfaces, 1);
}

TEST_F(LoginScreenTest, TheReturnKeyMovesOnThenSignsIn)
{
    open();
    typeInto(screen->phoneTextField(), "13800000001");
    // Calls the delegate method directly, so this covers the screen's reaction without depending
    // on the drawn keyboard.
    screen->textFieldShouldReturn(*screen->phoneTextField());
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
    typeInto(screen->passwordTextField(), "123456");
    screen->textFieldShouldReturn(*screen->passwordTextField());
    waitForAnswer();
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
}

// Whatever an unfinished profile left in the shared store, the next
// sign-in goes through, and the profile itself can be completed.
TEST_F(LoginScreenTest, AnAccountWithoutAProfileGoesBackAndAnotherSignsIn)
{
    LQSetUserInfoViewController *setup = reachProfilePage();
    ASSERT_TRUE(setup);
    const auto back = setup->navigationItem().leftBarButtonItems().front()->customView();
    window->tap(back->convertRectTo(back->bounds(), nullptr).center());
    advance(kSettleMs);
    // It is the same screen object as before, so its fields still hold the first account's input
    // and have to be erased before the next fill.
    ASSERT_EQ(top(), screen.get());

    erase(screen->phoneTextField());
    erase(screen->passwordTextField());
    fill("13800000001", "123456");
    tapLogin();
    waitForAnswer();
    EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    // The uid left by the refused account must be replaced by the one that signed in.
    EXPECT_EQ(LQCacheDataShare::shareStore()->userVerifyInfo()->uid, "10001");
    EXPECT_EQ(shell.mainInterfaces, 1);
}

TEST_F(LoginScreenTest, AnAccountWithoutAProfileCompletesItAndSignsIn)
{
    LQSetUserInfoViewController *setup = reachProfilePage();
    ASSERT_TRUE(setup);
    typeInto(setup->nicknameTextField(), "小八");
    // As in tapLogin(), touches are held until the keyboard's slide ends, so each tap on this page
    // waits first.
    advance(kSettleMs);
    window->tap(
        setup->girlButton()->convertRectTo(setup->girlButton()->bounds(), nullptr).center());
    advance(kSettleMs);
    window->tap(
        setup->doneButton()->convertRectTo(setup->doneButton()->bounds(), nullptr).center());
    // Saving the profile is followed by the login pipeline, so the test waits for the main
    // interface, which comes at the end of both.
    ASSERT_TRUE(lqtest::waitUntil([&] { return shell.mainInterfaces == 1; }))
        << toast().toStdString();
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    EXPECT_EQ(verify->uid, kRolelessUid) << "the account keeps the uid it was refused with";
    // The token was empty when the profile page came up, so a filled one shows that completing the
    // profile brought it.
    EXPECT_FALSE(verify->token.isEmpty());
}

} // namespace
