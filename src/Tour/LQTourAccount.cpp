// The tour's new account: registration, profile set-up, and the account
// screens that only the tour and the tests open.
#include "LQTour.h"
#include "LQTourStandin.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "AppDelegate.h"
#include "FriendsApplyTableViewCell.h"
#include "ImagePickerController.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "LQBaseViewController.h"
#include "LQBindPhoneNumberView.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQChangePasswordViewController.h"
#include "LQForgetPasswordViewController.h"
#include "LQFriendApplyModel.h"
#include "LQFriendsApplyViewController.h"
#include "LQHttpHelper.h"
#include "LQMainViewControllerHelper.h"
#include "LQMessageRegisterViewController.h"
#include "LQMessageVerifyViewController.h"
#include "LQSelectImageView.h"
#include "LQServerUrls.h"
#include "LQSetUserInfoViewController.h"
#include "LQSingleChatViewController.h"
#include "LQStartPageButtonsView.h"
#include "LQStartPageViewController.h"
#include "LQTabBarViewController.h"
#include "LQTextField.h"
#include "LQThirdUserInfoViewController.h"
#include "LQWebUpdateUserInfosViewController.h"
#include "NavigationController.h"
#include "Settings.h"
#include "TableView.h"
#include "UserText.h"
#include "Window.h"

#include <cstdio>
#include <memory>

namespace
{

// Replaces Step's default of 5000 ms in the three registration steps that wait on the service or
// on several actions in a row.
constexpr int kAccountSignInTimeoutMs = 15000;
// Length expected of the texted code, which is typed into the password field. It is checked on the
// code before typing and on the field afterwards.
constexpr int kPasswordLength = 6;
// A seeded user who asks the new user to be friends; the request comes and
// is answered in this launch, so no other launch's friends change.
const QString kRequester = QStringLiteral("10002");

// Null when there is no screen or it is of another type. An act then does nothing and a done
// answers false, so a wrong screen ends as a timeout of its step.
template <class T> T *as(ui::ViewController *screen)
{
    return dynamic_cast<T *>(screen);
}

// Asked for afresh on each call because it follows the current tab. Callers have to check for
// null.
ui::NavigationController *mainNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
}

// The chat on top of the current tab's stack, if one is.
LQSingleChatViewController *shownChat()
{
    ui::NavigationController *nav = mainNavigation();
    return nav ? dynamic_cast<LQSingleChatViewController *>(nav->topViewController()) : nullptr;
}

// Puts one slash between base and path, so path must not begin with one: a base ending in "demo"
// or in "demo/" gives "demo/web/profile.html" either way.
QString webPage(const QString &path)
{
    QString base = platform::Settings::shared().value(QStringLiteral("web-base"));
    if (!base.endsWith('/'))
        base += '/';
    return base + path;
}

} // namespace

// Looks only at action sheets lying directly in the window. A title not found is passed over
// silently, which lets a done call this again on each look until the sheet is up.
void LQTour::tapDialogButton(const QString &title)
{
    for (const auto &view : window().subviews()) {
        auto *sheet = dynamic_cast<ui::ActionSheet *>(view.get());
        if (!sheet)
            continue;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == title) {
                // buttonRect() is in the sheet's own coordinates, so its centre is converted to
                // the window's before the tap. The return leaves the loop at once, since the tap
                // may change the subviews it walks.
                window().tap(sheet->convertRectTo(sheet->buttonRect(i), nullptr).center());
                return;
            }
        }
    }
}

// Leaves the stack as its root plus this screen, whatever was open before, so steps using it do
// not depend on each other's screens. The pop is not animated, so the push's transition is the
// only one running.
void LQTour::pushScreen(const std::shared_ptr<ui::ViewController> &screen)
{
    if (ui::NavigationController *nav = mainNavigation()) {
        if (nav->viewControllers().size() > 1)
            nav->popToRootViewController(false);
        nav->pushViewController(screen, true);
    }
}

bool LQTour::screenShown(const ui::ViewController *screen) const
{
    ui::NavigationController *nav = mainNavigation();
    // Compares identity, not type, and waits for the push to end so the picture does not catch the
    // screen halfway in.
    return nav && nav->topViewController() == screen && !nav->isTransitioning();
}

// The steps form a chain: each starts on the screen the one before it left. Several done
// conditions also act, and since they are polled, each such action has a guard against being
// repeated.
std::vector<LQTour::Step> LQTour::newAccountSteps()
{
    // Held by shared pointers because the lambdas outlive this call and get copied along with the
    // steps; all copies must see the same values.
    auto code = std::make_shared<QString>();
    auto codeAsked = std::make_shared<bool>(false);
    auto sheetOpened = std::make_shared<bool>(false);
    return {
        { "register-phone",
            [this] {
                if (auto *page = as<LQStartPageViewController>(topScreen()))
                    tapView(page->buttonsView()->registerButton());
            },
            [this] {
                auto *screen = as<LQMessageRegisterViewController>(topScreen());
                if (!screen)
                    return false;
                // Typing only into an empty field keeps later looks from appending the number a
                // second time.
                if (screen->phoneTextField()->text().isEmpty())
                    typeInto(0, m_account.registerPhone);
                return screen->phoneTextField()->text() == m_account.registerPhone;
            } },
        { "register-password",
            [this] {
                if (auto *screen = as<LQMessageRegisterViewController>(topScreen()))
                    screen->onNavigationButtonBarAction();
            },
            [this, code, codeAsked] {
                auto *screen = as<LQMessageVerifyViewController>(topScreen());
                if (!screen)
                    return false;
                // The stand-in's outbox stands in for the phone's messages.
                if (!std::exchange(*codeAsked, true)) {
                    // Sent once, on the first look that finds the verify screen. The reply arrives
                    // later and fills the shared code; if the request fails, the code stays empty
                    // and the step runs into its time limit.
                    tourStandinPost(QStringLiteral("textcode.html"),
                        { { "phone", m_account.registerPhone } },
                        [code](const QVariantMap &reply, int) {
                            *code = reply.value("verifycode").toString();
                        },
                        {});
                }
                // Until the reply is in, the code's length is 0 and nothing is typed. A
                // six-character code is typed once, after which the field is no longer empty.
                if (code->size() == kPasswordLength
                    && screen->passwordTextField()->text().isEmpty())
                    typeInto(0, *code);
                return screen->passwordTextField()->text().size() == kPasswordLength;
            },
            kAccountSignInTimeoutMs },
        { "profile-setup",
            [this] {
                if (auto *screen = as<LQMessageVerifyViewController>(topScreen()))
                    screen->onNextButtonClickAction();
            },
            [this, sheetOpened] {
                // Under the picker while it is up: the start page's stack's top.
                auto *stack
                    = dynamic_cast<ui::NavigationController *>(window().rootViewController());
                auto *screen
                    = stack ? as<LQSetUserInfoViewController>(stack->topViewController()) : nullptr;
                if (!screen)
                    return false;
                // One thing per look, each after the keyboard's slide has ended.
                const auto &keyboard = ui::Keyboard::shared();
                if (keyboard.isAnimating())
                    return false;
                // The order matters. Successive looks enter the nickname, put the keyboard away,
                // choose the sex, open the sheet, choose the album and pick a picture. The picker
                // is tested before the sheet, or a look with the picker up would go on to search
                // for the sheet's button.
                if (screen->nicknameTextField()->text().isEmpty()) {
                    typeInto(0, QStringLiteral("新朋友小耀"));
                    screen->nicknameTextField()->resignFirstResponder();
                } else if (keyboard.isVisible()) {
                    screen->nicknameTextField()->resignFirstResponder();
                } else if (screen->selSex() != 0) {
                    tapView(screen->girlButton());
                } else if (ui::ImagePickerController *picker
                    = LQSelectImageView::shareView()->imagePicker()) {
                    // The picker can be up before it has pictures; the pick then waits for a later
                    // look.
                    if (picker->numberOfPictures() > 0)
                        picker->pickPicture(0);
                } else if (screen->cameraImageView()->isHidden() && !*sheetOpened) {
                    *sheetOpened = true;
                    // The flag is set before the tap, so later looks go for the sheet's album
                    // button instead of tapping the head again.
                    tapView(screen->headButton());
                } else {
                    tapDialogButton(QStringLiteral("从相册选择"));
                }
                // The picker must be gone too, because the next step expects the profile screen as
                // topScreen().
                return !screen->cameraImageView()->isHidden()
                    && !LQSelectImageView::shareView()->imagePicker();
            },
            kAccountSignInTimeoutMs },
        { "profile-setup-keyboard",
            [this] {
                if (auto *screen = as<LQSetUserInfoViewController>(topScreen()))
                    tapView(screen->nicknameTextField());
            },
            [this] {
                auto *screen = as<LQSetUserInfoViewController>(topScreen());
                const auto &keyboard = ui::Keyboard::shared();
                if (!screen || !keyboard.isVisible() || keyboard.isAnimating())
                    return false;
                // Passes once the form leaves the field clear of the keyboard. With y growing
                // downwards, a field bottom at 300 passes against a keyboard top of 320, while one
                // at 340 keeps waiting.
                const ui::View &field = *screen->nicknameTextField();
                return field.convertRectTo(field.bounds(), nullptr).bottom()
                    <= keyboard.frame().top();
            } },
        { "new-user-main",
            [this] {
                if (auto *screen = as<LQSetUserInfoViewController>(topScreen()))
                    screen->onFinishButtonClickAction();
            },
            [this] { return mainInterfaceShown() && tabShown(LQTabBarViewController::TabVevOzev); },
            kAccountSignInTimeoutMs },
    };
}

// The pushed screens are built here, with the list, and shown later by their steps; only the
// friend request's screen is made while its step runs.
std::vector<LQTour::Step> LQTour::accountScreenSteps()
{
    const QVariantMap record { { "openid", QStringLiteral("standin-demo-openid") },
        { "nickname", QStringLiteral("微信里的小伙伴") },
        { "facepath",
            platform::Settings::shared().value(QStringLiteral("image-base"))
                + QStringLiteral("face/wechat-demo.jpg") },
        { "sex", 0 }, { "opentype", 2 } };
    // The slot holds whichever screen was pushed last: open() fills it when its step acts, and the
    // one shown condition reads it for all the steps.
    auto screen = std::make_shared<std::shared_ptr<ui::ViewController>>();
    auto open = [this, screen](std::shared_ptr<ui::ViewController> next) {
        return [this, screen, next] {
            *screen = next;
            pushScreen(next);
        };
    };
    auto shown = [this, screen] { return screenShown(screen->get()); };
    // The binding form is a bare view, so a plain base controller is made to carry it, with a
    // title and a way back.
    auto binding = std::make_shared<LQBaseViewController>();
    binding->setTitle(QStringLiteral("绑定手机"));
    binding->view()->addSubview(std::make_shared<LQBindPhoneNumberView>(binding->view()->bounds()));
    binding->enableNavigationBackWithPopFunction(LQBaseViewController::BackPop, true);
    auto web = std::make_shared<LQWebUpdateUserInfosViewController>();
    web->setNavTitle(QStringLiteral("编辑资料"));
    // The step's condition is only that the screen is on top, so the picture does not prove that
    // the page has loaded.
    web->setWebUrlString(webPage(QStringLiteral("web/profile.html")));
    return {
        { "social-completion", open(std::make_shared<LQThirdUserInfoViewController>(record)),
            shown },
        { "password-recovery",
            open(std::make_shared<LQForgetPasswordViewController>(m_account.registerPhone)),
            shown },
        { "password-change", open(std::make_shared<LQChangePasswordViewController>()), shown },
        { "phone-binding-view", open(binding), shown },
        { "web-profile-page", open(web), shown },
        friendRequestAcceptedStep(),
    };
}

// A seeded user's friend request (the stand-in's demo hook sends it as theirs),
// its row on the applications screen, then "接受": the chat with the requester
// opens, titled with the requester's name.
LQTour::Step LQTour::friendRequestAcceptedStep()
{
    const auto sent = std::make_shared<bool>(false);
    const auto screen = std::make_shared<std::shared_ptr<LQFriendsApplyViewController>>();
    const auto requesterName = std::make_shared<QString>();
    // Searches the list afresh on each call. Null until the second phase has made the screen and
    // its data holds the requester's record.
    const auto application = [screen]() -> std::shared_ptr<LQFriendApplyModel> {
        if (!*screen)
            return nullptr;
        for (const auto &record : (*screen)->dataArray())
            if (record->uid == kRequester)
                return record;
        return nullptr;
    };
    return { .name = "friend-request-accepted-chat",
        .act =
            [sent] {
                // Goes out in the requester's name with the signed-in user as the target, so the
                // new account must be signed in by then. Only a good reply sets the flag; a
                // failure is printed and the phase "the request" times out.
                tourStandinPost(
                    QStringLiteral("friendapply.html"),
                    { { "uid", kRequester },
                        { "fid", LQCacheDataShare::shareStore()->userDetailInfo()->uid },
                        { "reason", QStringLiteral("一起看直播吧") } },
                    [sent](const QVariantMap &, int) { *sent = true; },
                    [](const QVariantMap &reply, int code) {
                        std::fprintf(stderr, "tour: the stand-in sent no friend request (%d %s)\n",
                            code, qPrintable(reply.value("msg").toString()));
                    });
            },
        .done =
            [this, requesterName] {
                // The last phase ends as soon as a chat is on top; this then waits for its
                // transition and checks that it is the requester's. The name goes through the same
                // UserText::name() before it is compared with the title.
                LQSingleChatViewController *chat = shownChat();
                return chat && screenShown(chat) && !requesterName->isEmpty()
                    && chat->title() == ui::UserText::name(*requesterName);
            },
        .phases = { { "the request", {}, [sent] { return *sent; } },
            { "the request's row",
                [this, screen] {
                    *screen = std::make_shared<LQFriendsApplyViewController>();
                    pushScreen(*screen);
                },
                [this, screen, application] {
                    return screenShown(screen->get()) && application();
                } },
            { "the chat",
                [this, screen, application, requesterName] {
                    const auto record = application();
                    if (!record)
                        return;
                    *requesterName = record->nickname;
                    // The layout is forced first so that the row's cell exists when it is asked
                    // for. If there is still none, nothing is tapped and the phase times out.
                    ui::TableView *table = (*screen)->xTableView();
                    table->layoutIfNeeded();
                    // Finds the record by its pointer, which came from this same array. Being
                    // second there means row 1 of section 0.
                    const int row = int((*screen)->dataArray().indexOf(record));
                    auto cell = std::dynamic_pointer_cast<FriendsApplyTableViewCell>(
                        table->cellForRowAtIndexPath({ 0, row }));
                    if (cell)
                        tapView(cell->acceptBtn());
                },
                [] { return shownChat() != nullptr; } } } };
}
