#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class AppDelegate;
namespace ui
{
class AlertView;
class View;
class ViewController;
class Window;
} // namespace ui

// A scripted walk through the client, for the demo without a display and
// for the tour test: each step acts the way a person would (taps, typing),
// waits until what it expects is on screen and writes the window to
// "<NN>-<step>.png". A client that signs in by itself walks the automatic
// sign-in and ends with a sign-in elsewhere (the stand-in's push) that signs
// it out; otherwise it signs in by phone. Given a number to register, a
// first launch registers it instead, sets up the profile, and then opens the
// account screens nothing else reaches. A first launch may walk one part of
// its way only (the tests run the parts side by side).
class LQTour
{
public:
    // What a first launch walks after the sign-in and the main interface.
    enum class Part {
        All,
        SignIn, // nothing more
        PhoneSignIn, // the phone sign-in alone, not even the main interface's tabs
        Messages, // the messages tab, official pages, friends, finding people, the service
                  // chat, the mission hall
        Rooms, // the rooms tab, the developer screens, a live room and its effects
        Broadcast, // a live broadcast of the user's own
    };
    // The part a name ("", "sign-in", "phone-sign-in", "messages", "rooms", "broadcast") means.
    static std::optional<Part> partNamed(const QString &name);

    struct Account {
        QString phone;
        QString password;
        QString wrongPassword;
        // A new number the tour registers (empty: no registration).
        QString registerPhone;
    };
    // A stage of a step that takes several: it acts once the stage before it
    // is done, then waits on its own condition with a limit of its own.
    struct Phase {
        QString name;
        std::function<void()> act;
        std::function<bool()> done;
        int timeoutMs = 5000;
    };
    struct Step {
        QString name;
        std::function<void()> act;
        std::function<bool()> done; // none: done once its phases are
        int timeoutMs = 5000;
        // A moment in an animation: from act on, the run loop's clock is held
        // and moved by hand one frame at a time until done holds, then moved
        // on by handClockMs before the picture, and let go after it (-1: the
        // clock runs freely). Name such a step after the time ("...-0.35s").
        qint64 handClockMs = -1;
        // Run in turn after act, before done; a failure names its phase.
        std::vector<Phase> phases;
    };

    LQTour(AppDelegate &app, QString outputDir, Account account, Part part = Part::All);

    // 0 when every step passed; otherwise the number of the failed step
    // (named on stderr, and as "<NN>-<step>" in the file kFailedStepFile of
    // the output folder: a step's own name may end in "-failed").
    int run();
    static constexpr auto kFailedStepFile = "failed-step";
    const QStringList &writtenFiles() const { return m_written; }
    // One step as run() runs it: its picture, or its "-failed" picture and
    // its name in kFailedStepFile. True when it passed.
    bool runStep(int number, const Step &step);

private:
    std::vector<Step> phoneSignInSteps();
    std::vector<Step> mainInterfaceSteps();
    // The messages tab: every row kind, a row swiped open, the gift messages.
    std::vector<Step> messagesSteps();
    // The conversation list's search bar to the local search, the third title to the group list.
    std::vector<Step> messagesDoorSteps();
    // Both official lists, the recommended-anchor cards and push 5000's grid;
    // closeOfficialPages() takes the last page away again.
    std::vector<Step> officialSteps();
    void closeOfficialPages();
    // The friends page: groups open, a chooser, the applications, the blacklist.
    std::vector<Step> friendsSteps();
    // Over the rooms tab: the add-friend, friend request, contacts and online search screens.
    std::vector<Step> findFriendsSteps();
    // The service chat from the drawer: a text sent and answered, the emotion panel, the draft,
    // a photo picked and sent, a voice message; the service answers each.
    std::vector<Step> chatSteps();
    // A seeded friend's chat from the messages list: a red packet sent and
    // grabbed, the friend's packets opened, the password tip, the details.
    std::vector<Step> redPacketSteps();
    // The drawer's mission hall: its kinds, scrolled, a prize claimed and the new balance.
    std::vector<Step> missionSteps();
    // The rooms tab: its lists, the strip and banner on the hand clock, a room
    // entered, the developer screens.
    std::vector<Step> roomsSteps();
    // The rooms home's boards page: charm, rich, a further page, the pulled
    // podium, an empty board, the family tab; back to the lists.
    std::vector<Step> boardsSteps();
    // The family board and the family detail (src/Tour/LQTourFamily.cpp).
    std::vector<Step> familySteps();
    std::vector<Step> roomFamilySteps();
    // The rooms tab's developer screens, filled from the service.
    std::vector<Step> developerScreenSteps();
    // A seeded live room entered from the rooms tab, watched and left.
    std::vector<Step> liveRoomSteps();
    // Over the playing room: the overlay, the follow guide, cards, the share sheet, the chat.
    std::vector<Step> roomOverlaySteps();
    // The room effects on the hand clock, then the garage over the room.
    std::vector<Step> roomEffectsSteps();
    // The room's activity corner, its red bag on the hand clock and its page.
    std::vector<Step> activitySteps();
    // The six full-screen gift shows, each at a moment of its own.
    std::vector<Step> giftShowSteps();
    std::vector<Step> enterLiveRoomSteps();
    // The anchor pauses, comes back, and the service ends the live.
    std::vector<Step> roomEndSteps();
    // Moments in a playing room: the chat field and a row's cross-fade, the
    // gift panel's last page, the combo, a refusal, the banners.
    std::vector<Step> roomMomentSteps();
    // The broadcaster's camera menu, open.
    Step cameraMenuStep();
    // The camera menu worked: the back camera, the torch on, the menu open again.
    Step cameraTorchStep();
    // "开播" without the camera, then with it: the sheets and a live broadcast.
    std::vector<Step> broadcastSteps();
    // The stand-in plays a room frame (its demo hook); then runs once it has.
    static void roomPush(
        const QString &roomId, int cid, const QVariantMap &body, std::function<void()> then = {});
    std::vector<Step> signOutSteps();
    // The same account verified on a second message-socket connection: this client is
    // signed out elsewhere (src/Tour/LQTourServiceRestart.cpp).
    Step secondSignInStep();
    // In a room, the service restarts; the room comes back and its chat goes on.
    std::vector<Step> serviceRestartRoomSteps();
    // The drawer's settings screen, then the identity form and a report.
    std::vector<Step> settingsSteps();
    // Registration, the profile set-up with a picked head, the new user's main interface.
    std::vector<Step> newAccountSteps();
    // The account screens opened directly on the current navigation stack.
    std::vector<Step> accountScreenSteps();
    // A seeded user's friend request accepted by the new user: the chat it opens.
    Step friendRequestAcceptedStep();
    // The profile edits' screens and pickers over the signed-in main interface.
    std::vector<Step> profileSteps();
    // The personal space: the own page on the third tab and what it opens,
    // another user's page and its photo screens; back to the rooms tab.
    std::vector<Step> zoneSteps();
    // The board pages from the own space (before the way back from it).
    std::vector<Step> boardPageSteps();
    // The live room's guardian popup, from its header's button.
    std::vector<Step> roomGuardianSteps();
    // The wallet, recharges paid and failed, the coupon exchange, the proceeds.
    std::vector<Step> walletSteps();
    void pushScreen(const std::shared_ptr<ui::ViewController> &screen);
    bool screenShown(const ui::ViewController *screen) const;
    void tapDialogButton(const QString &title);
    // The step's phases and its done, each waited for in turn; false with the
    // name of what did not come.
    bool waitForStep(const Step &step, QString &missing);
    int runSteps(int number, const std::vector<Step> &steps);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);
    // The wait of a step on the held clock.
    bool waitOnHeldClock(const std::function<bool()> &condition, int timeoutMs);
    void settle();
    bool writePicture(int number, const QString &name);
    void noteFailedStep(int number, const QString &name);

    ui::Window &window() const;
    ui::ViewController *topScreen() const;
    void tapView(ui::View *view);
    void typeInto(int fieldIndex, const QString &text);
    void tapButtonTitled(const QString &title);
    bool mainInterfaceShown() const;
    ui::AlertView *shownAlert() const;
    bool drawerFraction(double fraction) const;
    // Opens the drawer and taps its menu item of that title.
    static void openDrawerItem(const QString &title);
    bool tabShown(int index) const;
    void tapTab(int index);

    AppDelegate &m_app;
    QString m_dir;
    Account m_account;
    Part m_part;
    QStringList m_written;
    int m_pictureNumber = 0;
};
