/*
 * Walks the running app through a list of steps, acting on its views much as a user would, and
 * saves a picture after each. run() waits for the first screen, picks the step lists from what
 * appeared, the account and the chosen part, and hands them to runSteps, which stops at the first
 * failure. A step acts, waits for its phases and its end condition, settles and is then pictured.
 * Waiting pumps Qt events and the app's run loop on the calling thread, in real time or on a held
 * clock. Steps share the app's state, so each relies on where the one before left it.
 */
#include "LQTour.h"

#include "AlertView.h"
#include "AppDelegate.h"
#include "Button.h"
#include "DisplayLink.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "KeyboardView.h"
#include "LQAppRoutes.h"
#include "LQCacheDataShare.h"
#include "LQCustomSettingItem.h"
#include "LQDialogView.h"
#include "LQHttpHelper.h"
#include "LQLeftSliderMainViewController.h"
#include "LQLoginViewController.h"
#include "LQMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQServerUrls.h"
#include "LQStartPageButtonsView.h"
#include "LQStartPageViewController.h"
#include "LQTabBarViewController.h"
#include "LQTextField.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "Snapshot.h"
#include "TabBar.h"
#include "TextField.h"
#include "Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>
#include <iterator>

namespace
{
// settle() waits this long in full, so it is added to each step, whether it passes or fails.
constexpr int kSettleMs = 700;
constexpr int kSignInTimeoutMs = 15000;
// Used twice in a round of waitFor, as the limit for handling events and as the sleep, so the
// condition is looked at about every 10 to 20 ms.
constexpr int kPollMs = 10;
// The finger that holds a key down for the keyboard's picture.
constexpr int kHoldFinger = 7;
constexpr int kKeyboardTimeoutMs = 2000;

// Collects depth first, a parent before its children, so an index into found follows the order of
// the subviews. A hidden view takes its whole subtree out, which keeps fields the user cannot see
// from shifting the count.
template <class T> void collect(ui::View &root, std::vector<T *> &found)
{
    if (root.isHidden())
        return;
    if (auto *match = dynamic_cast<T *>(&root))
        found.push_back(match);
    for (const auto &child : root.subviews())
        collect(*child, found);
}

// Follows presented screens first and navigation stacks second until neither leads further. A
// navigation controller whose top page presents another one ends at the top page of the second. A
// drawer is not looked into and is returned itself; an empty stack gives null.
ui::ViewController *topOf(ui::ViewController *screen)
{
    while (screen) {
        if (auto *presented = screen->presentedViewController())
            screen = presented;
        else if (auto *nav = dynamic_cast<ui::NavigationController *>(screen))
            screen = nav->topViewController();
        else
            return screen;
    }
    return nullptr;
}
} // namespace

LQTour::LQTour(AppDelegate &app, QString outputDir, Account account, Part part)
    : m_app(app)
    , m_dir(std::move(outputDir))
    , m_account(std::move(account))
    , m_part(part)
{
}

// The match is exact and case-sensitive. An empty name means the whole tour, and an unknown one
// gives nullopt rather than a default.
std::optional<LQTour::Part> LQTour::partNamed(const QString &name)
{
    static const std::pair<const char *, Part> parts[]
        = { { "", Part::All }, { "sign-in", Part::SignIn }, { "phone-sign-in", Part::PhoneSignIn },
              { "messages", Part::Messages }, { "rooms", Part::Rooms },
              { "broadcast", Part::Broadcast } };
    for (const auto &[text, part] : parts) {
        if (name == QLatin1String(text))
            return part;
    }
    return std::nullopt;
}

ui::Window &LQTour::window() const
{
    return *m_app.window();
}

ui::ViewController *LQTour::topScreen() const
{
    return topOf(window().rootViewController());
}

// The condition is tested before anything is pumped, so one that already holds returns true at
// once. The time-out is looked at only between rounds, and a slow event handler can overrun it.
bool LQTour::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    auto &loop = platform::RunLoop::main();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        if (loop.isManual())
            loop.runPending(); // the held clock: what was posted still runs
        QThread::msleep(kPollMs);
    }
    return true;
}

bool LQTour::waitOnHeldClock(const std::function<bool()> &condition, int timeoutMs)
{
    auto &loop = platform::RunLoop::main();
    // The time-out counts the held clock's frames, not real time: a busy
    // machine that draws fewer frames a second still gets all of them.
    for (qint64 heldMs = 0;; heldMs += ui::DisplayLink::kFrameIntervalMs) {
        // Replies and frames land at the held time; then what is due then runs.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        loop.runPending();
        // Tested after the due work and before the time-out, so a condition met in the very last
        // frame still counts.
        if (condition())
            return true;
        if (heldMs > timeoutMs)
            return false;
        // One frame on, never ahead of real time (replies and time-outs keep
        // their pace): what waits for a timer gets there, and done is seen
        // within a frame of its coming.
        QThread::msleep(ui::DisplayLink::kFrameIntervalMs);
        loop.advance(ui::DisplayLink::kFrameIntervalMs);
    }
}

// The condition never holds, so this pumps events for the full 700 ms and the false result means
// nothing.
void LQTour::settle()
{
    waitFor([] { return false; }, kSettleMs);
}

// The number is padded to two digits: 3 and "keyboard" give "03-keyboard.png". The path joins
// m_written only once the file is saved.
bool LQTour::writePicture(int number, const QString &name)
{
    const QString path = QDir(m_dir).filePath(
        QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(name));
    const QImage image = ui::snapshot(window(), 2);
    if (image.isNull() || !image.save(path))
        return false;
    m_written.append(path);
    return true;
}

// Leaves one line such as "05-drawer-open", replacing what was there. run() removes the file at
// its start, so one found afterwards belongs to the latest run.
void LQTour::noteFailedStep(int number, const QString &name)
{
    QFile file(QDir(m_dir).filePath(QLatin1String(kFailedStepFile)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(
            QStringLiteral("%1-%2\n").arg(number, 2, 10, QLatin1Char('0')).arg(name).toUtf8());
}

// The window gets the tap at the view's centre, so the view must be laid out and in place by then.
// Null is ignored, which lets callers pass on a lookup that found nothing.
void LQTour::tapView(ui::View *view)
{
    if (!view)
        return;
    window().tap(view->convertPointTo(view->bounds().center(), &window()));
}

// fieldIndex counts the visible text fields of the top screen from 0 and must not be negative. An
// index past the end does nothing, and the step then shows it by never reaching its end condition.
void LQTour::typeInto(int fieldIndex, const QString &text)
{
    ui::ViewController *screen = topScreen();
    if (!screen)
        return;
    std::vector<ui::TextField *> fields;
    collect(*screen->view(), fields);
    if (fieldIndex >= int(fields.size()))
        return;
    ui::TextField *field = fields[fieldIndex];
    tapView(field);
    field->becomeFirstResponder();
    // Selecting everything first makes the new text replace the old, as when the right password
    // follows the wrong one.
    field->selectAll();
    field->insertText(text);
}

void LQTour::tapButtonTitled(const QString &title)
{
    ui::ViewController *screen = topScreen();
    if (!screen)
        return;
    std::vector<ui::Button *> buttons;
    collect(*screen->view(), buttons);
    for (ui::Button *button : buttons) {
        if (button->currentTitle() == title) {
            tapView(button);
            // Ends at the first match; the tap may change the screen, and the remaining pointers
            // in buttons are not used after it.
            return;
        }
    }
}

// The root controller tells the two worlds apart: a drawer once signed in, a navigation controller
// on the start and login pages.
bool LQTour::mainInterfaceShown() const
{
    return dynamic_cast<ui::DrawerController *>(window().rootViewController()) != nullptr;
}

bool LQTour::drawerFraction(double fraction) const
{
    auto *drawer = dynamic_cast<ui::DrawerController *>(window().rootViewController());
    // qFuzzyCompare does not work against 0, so 1 is added to both sides: a closed drawer compares
    // 1.0 with 1.0.
    return drawer && qFuzzyCompare(1.0 + drawer->visibleFraction(), 1.0 + fraction);
}

// Calls the item's own click handler instead of tapping it, so the item need not be scrolled into
// view. The drawer opens without animation first.
void LQTour::openDrawerItem(const QString &title)
{
    auto &helper = LQMainViewControllerHelper::defaultHelper();
    if (const auto &drawer = helper.leftSliderController())
        drawer->openDrawer(false);
    if (const auto &menu = helper.leftSliderVC()) {
        for (const auto &item : menu->items()) {
            if (item->title == title && item->itemClick)
                item->itemClick(*item);
        }
    }
}

// The tab controller and the helper each keep a current tab, and both must agree before the switch
// counts as done.
bool LQTour::tabShown(int index) const
{
    const auto &tabs = LQMainViewControllerHelper::defaultHelper().tabBarController();
    return tabs && tabs->selectedIndex() == index
        && LQMainViewControllerHelper::defaultHelper().currentNavigationContrller() == index;
}

void LQTour::tapTab(int index)
{
    if (const auto &tabs = LQMainViewControllerHelper::defaultHelper().tabBarController()) {
        ui::TabBar &bar = tabs->tabBar();
        window().tap(bar.convertPointTo(bar.slotRect(index).center(), &window()));
    }
}

std::vector<LQTour::Step> LQTour::phoneSignInSteps()
{
    // The steps run after this function has returned, so they capture these small lambdas by
    // value.
    auto startPage = [this] { return dynamic_cast<LQStartPageViewController *>(topScreen()); };
    auto loginScreenShown = [this, startPage] {
        auto *nav = dynamic_cast<ui::NavigationController *>(window().rootViewController());
        return nav && !startPage() && !nav->isTransitioning();
    };
    auto toastShown = [] { return LQDialogView::shareDialog()->mDialogView() != nullptr; };
    // Types the first digits on the drawn keys, then holds the next one down.
    auto typeOnKeys = [this] {
        ui::ViewController *screen = topScreen();
        std::vector<ui::TextField *> fields;
        if (screen)
            collect(*screen->view(), fields);
        if (fields.empty())
            return;
        tapView(fields.front());
        auto &keyboard = ui::Keyboard::shared();
        // The result is not tested here. If the keyboard fails to come up, no key is held and
        // keyHeld makes the step fail.
        waitFor([&keyboard] { return keyboard.isVisible() && !keyboard.isAnimating(); },
            kKeyboardTimeoutMs);
        // For a number starting 1234, the keys 1, 2 and 3 are tapped and 4 is held down, so the
        // picture shows a pressed key.
        for (const QChar digit : m_account.phone.left(3)) {
            if (const auto point = keyboard.keyPoint(digit))
                window().tap(*point);
        }
        if (const auto point = keyboard.keyPoint(m_account.phone.mid(3, 1)))
            window().touchDown(kHoldFinger, *point);
    };
    auto keyHeld = [] {
        const ui::KeyboardView *keys = ui::Keyboard::shared().keysView();
        return keys && keys->pressedKey() != nullptr;
    };
    return {
        { "login-screen", [this, startPage] { tapView(startPage()->buttonsView()->loginButton()); },
            loginScreenShown },
        { "keyboard", typeOnKeys, keyHeld },
        { "wrong-password",
            [this] {
                // Lets go of the finger that the keyboard step left down. The digits typed there
                // do not matter, as typeInto replaces the whole field.
                window().touchCancel(kHoldFinger);
                // An older toast has to go first: toastShown only asks whether one exists, and
                // would otherwise be met before the service answers.
                LQDialogView::dismissDialog();
                typeInto(0, m_account.phone);
                typeInto(1, m_account.wrongPassword);
                tapButtonTitled("登录");
            },
            toastShown, kSignInTimeoutMs },
        { "phone-sign-in",
            [this] {
                LQDialogView::dismissDialog();
                // Only the password is typed again; the phone number is still in field 0 from the
                // step before.
                typeInto(1, m_account.password);
                tapButtonTitled("登录");
            },
            [this] { return mainInterfaceShown() && tabShown(LQTabBarViewController::TabVevOzev); },
            kSignInTimeoutMs },
    };
}

// Ends on the rooms tab with the drawer closed.
std::vector<LQTour::Step> LQTour::mainInterfaceSteps()
{
    auto head = [] {
        const auto &rooms = LQMainViewControllerHelper::defaultHelper().vevOzevVC();
        return rooms ? rooms->headImageView() : nullptr;
    };
    return {
        { "drawer-open", [this, head] { tapView(head()); },
            [this] { return drawerFraction(1.0); } },
        { "tab-messages",
            [this] {
                // The step before left the drawer open. It is closed without animation so that the
                // tab bar is back in its place when the tap lands.
                if (auto *drawer
                    = dynamic_cast<ui::DrawerController *>(window().rootViewController()))
                    drawer->closeDrawer(false);
                tapTab(LQTabBarViewController::TabYaoXin);
            },
            [this] { return drawerFraction(0) && tabShown(LQTabBarViewController::TabYaoXin); } },
        { "tab-zone", [this] { tapTab(LQTabBarViewController::TabZone); },
            [this] { return tabShown(LQTabBarViewController::TabZone); } },
        { "tab-rooms", [this] { tapTab(LQTabBarViewController::TabVevOzev); },
            [this] { return tabShown(LQTabBarViewController::TabVevOzev); } },
    };
}

// Looks only at the window's direct subviews and returns the first alert among them.
ui::AlertView *LQTour::shownAlert() const
{
    for (const auto &view : window().subviews()) {
        if (auto *alert = dynamic_cast<ui::AlertView *>(view.get()))
            return alert;
    }
    return nullptr;
}

std::vector<LQTour::Step> LQTour::signOutSteps()
{
    return {
        secondSignInStep(),
        { "sign-out",
            [this] {
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
            },
            [this] {
                auto *page = dynamic_cast<LQStartPageViewController *>(topScreen());
                // The start page counts as ready once its background image has left the view tree,
                // the same test as for the tour's first picture.
                return page && page->bgImageView() && !page->bgImageView()->superview();
            } },
        // The login screen offers the number that was signed in, drawn in its field.
        { "login-remembered-number",
            [this] {
                if (auto *page = dynamic_cast<LQStartPageViewController *>(topScreen()))
                    tapView(page->buttonsView()->loginButton());
            },
            [this] {
                auto *login = dynamic_cast<LQLoginViewController *>(topScreen());
                auto *nav = login ? login->navigationController() : nullptr;
                // Waits for the end of the transition as well as for the number, so the picture
                // does not catch the page half way in.
                return login && nav && !nav->isTransitioning()
                    && login->phoneTextField()->text() == m_account.phone;
            } },
    };
}

// Runs the phases in order and stops at the first that times out, leaving its name in missing for
// the failure message. A phase or step without a condition counts as met at once.
bool LQTour::waitForStep(const Step &step, QString &missing)
{
    const bool handClock = step.handClockMs >= 0;
    const auto wait = [this, handClock](const std::function<bool()> &done, int timeoutMs) {
        if (!done)
            return true;
        return handClock ? waitOnHeldClock(done, timeoutMs) : waitFor(done, timeoutMs);
    };
    for (const Phase &phase : step.phases) {
        if (phase.act)
            phase.act();
        if (!wait(phase.done, phase.timeoutMs)) {
            missing = phase.name;
            return false;
        }
    }
    missing = QStringLiteral("what it waits for");
    return wait(step.done, step.timeoutMs);
}

bool LQTour::runStep(int number, const Step &step)
{
    auto &loop = platform::RunLoop::main();
    const bool handClock = step.handClockMs >= 0;
    // Held before the step acts, so that animations it starts begin on the held time.
    if (handClock)
        loop.holdClock();
    // Let go on every path, so a failed step leaves the app running.
    const auto release = qScopeGuard([&loop, handClock] {
        if (handClock)
            loop.releaseClock();
    });
    // Each step's times go to the log: where a slow build's walk spends them.
    QElapsedTimer took;
    took.start();
    if (step.act)
        step.act();
    QString missing;
    const bool passed = waitForStep(step, missing);
    const qint64 waitedMs = took.elapsed();
    if (passed && handClock) {
        // Moves on from the moment the condition was met: a handClockMs of 150 pictures the screen
        // 150 ms later, and 0 pictures that moment itself.
        loop.advance(step.handClockMs);
        ui::DisplayLink::shared().fire(); // the picture shows this very time
    }
    // The clock is still held here, and waitFor does not advance it, so settling does not move the
    // picture on.
    settle();
    if (!passed) {
        std::fprintf(stderr, "tour: step %d (%s) failed: %s did not appear (after %lld ms)\n",
            number, qPrintable(step.name), qPrintable(missing), waitedMs);
        // The picture of a failed step shows where the app got stuck, under a name that cannot be
        // taken for a good one.
        writePicture(number, step.name + QStringLiteral("-failed"));
        noteFailedStep(number, step.name);
        return false;
    }
    if (!writePicture(number, step.name)) {
        std::fprintf(stderr, "tour: step %d (%s) failed: cannot write its picture into %s\n",
            number, qPrintable(step.name), qPrintable(m_dir));
        noteFailedStep(number, step.name);
        return false;
    }
    // The first time covers the whole step and the second ends before settling, so they differ by
    // at least the 700 ms of settle().
    std::printf("tour: %02d %s (%lld ms, %lld waiting)\n", number, qPrintable(step.name),
        took.elapsed(), waitedMs);
    std::fflush(stdout);
    return true;
}

int LQTour::run()
{
    QDir().mkpath(m_dir);
    QFile::remove(QDir(m_dir).filePath(QLatin1String(kFailedStepFile)));
    ui::LayerAnimator::shared().setJumpsToEnd(false);
    // The start page either signs a remembered user in or uncovers its buttons.
    const Step start { "start-page", {},
        [this] {
            if (mainInterfaceShown())
                return true;
            auto *page = dynamic_cast<LQStartPageViewController *>(topScreen());
            return page && page->bgImageView() && !page->bgImageView()->superview();
        },
        kSignInTimeoutMs };
    int number = 1;
    // The first step does not go through runStep because its picture is named after what appeared,
    // the buttons or the main interface.
    const bool started = waitFor(start.done, start.timeoutMs);
    settle();
    const bool automatic = mainInterfaceShown();
    const QString firstName = automatic ? QStringLiteral("automatic-sign-in") : start.name;
    if (!started || !writePicture(number, firstName)) {
        std::fprintf(stderr,
            "tour: step 1 (%s) failed: neither the buttons nor the main interface appeared\n",
            qPrintable(start.name));
        noteFailedStep(number, start.name);
        return number;
    }
    std::printf("tour: 01 %s\n", qPrintable(firstName));
    // A remembered user rules out registering. Otherwise a phone to register leads to a walk of
    // its own, which ignores m_part.
    const bool registering = !automatic && !m_account.registerPhone.isEmpty();
    std::vector<Step> steps;
    const auto add = [&steps](std::vector<Step> more) {
        std::move(more.begin(), more.end(), std::back_inserter(steps));
    };
    if (registering) {
        add(newAccountSteps());
        add(accountScreenSteps());
        return runSteps(number, steps);
    }
    const auto walks = [this](Part part) { return m_part == Part::All || m_part == part; };
    if (!automatic)
        add(phoneSignInSteps());
    // With this part, a user who was signed in automatically gets no steps beyond the first
    // picture, and the result is 0.
    if (m_part == Part::PhoneSignIn)
        return runSteps(number, steps);
    add(mainInterfaceSteps());
    if (!automatic && walks(Part::Messages)) {
        add(messagesSteps());
        // The official lists and recommended anchors, then the list's search
        // and the group list, which first close their last page, before the
        // way back to the rooms tab.
        Step back = std::move(steps.back());
        // The last of the messages steps is the way back to the rooms tab. It is set aside and put
        // in again after the steps that still need the messages tab, so messagesSteps() must not
        // be empty.
        steps.pop_back();
        add(officialSteps());
        std::vector<Step> after = messagesDoorSteps();
        after.push_back(std::move(back));
        // The old action is moved into the new one before the assignment replaces it, so closing
        // the official pages comes in front of it and nothing is lost.
        after.front().act = [this, act = std::move(after.front().act)] {
            closeOfficialPages();
            if (act)
                act();
        };
        add(std::move(after));
        add(friendsSteps());
        add(findFriendsSteps());
        add(chatSteps());
        add(redPacketSteps());
        add(missionSteps());
    }
    // An automatic sign-in walks the rooms whatever part was chosen; m_part is asked only after a
    // sign-in by hand.
    if (automatic || walks(Part::Rooms))
        add(roomsSteps());
    if (automatic) {
        add(zoneSteps());
        // As with the messages, the zone's last step is held back until the board pages have been
        // walked.
        Step zoneBack = std::move(steps.back());
        steps.pop_back();
        add(boardPageSteps());
        steps.push_back(std::move(zoneBack));
        add(profileSteps());
        add(settingsSteps());
        add(walletSteps());
        // Comes last because it leaves the main interface that the steps before it need.
        add(signOutSteps());
    } else {
        if (walks(Part::Rooms)) {
            add(boardsSteps());
            add(familySteps());
            add(developerScreenSteps());
            add(liveRoomSteps());
        }
        if (walks(Part::Broadcast))
            add(broadcastSteps());
    }
    return runSteps(number, steps);
}

// The number of the step that failed, or 0; number counts on from the steps
// already run.
int LQTour::runSteps(int number, const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        // Counted up before the step runs: the start page was 1, so the first of these is 2, and a
        // failure returns the number in its picture's name.
        ++number;
        if (!runStep(number, step))
            return number;
    }
    return 0;
}
