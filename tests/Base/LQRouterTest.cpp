/*
 * Checks the router through which screens are opened: a shared object holds one replaceable
 * function per operation, and static calls forward their arguments to it. A table pairs each
 * operation with a recorder, a call and the expected record. One loop runs every row twice, first
 * filled and then after a reset, when the call must only leave a log line. A separate test covers
 * a function that resets the router while it is running.
 */
#include "LQRouter.h"
#include "TestSupport.h"

#include <functional>

namespace
{

class LQRouterTest : public lqtest::ClockTest
{
protected:
    void TearDown() override
    {
        // The recorders hold references to lists local to a test. Left in the shared router they
        // would outlive those lists, so the router is emptied after every test.
        LQRouter::reset();
        ClockTest::TearDown();
    }
};

// One operation: how a test fills it with a recorder of its arguments, how a
// caller opens it, what the recorder must see and the screen its log names.
struct RouteCase {
    // Serves as the trace label and also as the exact ending of the log line written when the
    // operation is empty, so it must match the router's own wording.
    const char *screen;
    // Stores a recorder that keeps a reference to the list, so the list must live until the router
    // is reset or refilled.
    std::function<void(LQRouter &, QStringList &calls)> fill;
    // Goes through the static call, as a real caller would, and not through the stored function;
    // this way the forwarding is tested too.
    std::function<void()> open;
    QString expected;
};

// Joins the arguments in order, so a swapped or lost one changes the text: uid 10003 and its name
// become "10003|小红".
QString joined(const QStringList &parts)
{
    return parts.join('|');
}

// Built on the first call and kept for the whole run. To cover a new operation, add a row here;
// the loop in the test needs no change.
const std::vector<RouteCase> &routeCases()
{
    static const std::vector<RouteCase> cases = {
        { "live room",
            [](LQRouter &r, QStringList &calls) {
                r.liveRoom = [&calls](const LQLiveRoomEntry &room) {
                    calls << joined(
                        { room.roomId, room.imageUrl, room.liveStreamUrl, room.roomKey });
                };
            },
            [] {
                LQRouter::openLiveRoom(
                    { "20001", "room/20001.png", "rtmp://127.0.0.1/live/20001", "k9" });
            },
            "20001|room/20001.png|rtmp://127.0.0.1/live/20001|k9" },
        { "personal space",
            [](LQRouter &r, QStringList &calls) {
                r.zone = [&calls](const QString &uid) { calls << uid; };
            },
            [] { LQRouter::openZone("10002"); }, "10002" },
        { "chat",
            [](LQRouter &r, QStringList &calls) {
                r.chat = [&calls](const QString &uid, const QString &name) {
                    calls << joined({ uid, name });
                };
            },
            [] { LQRouter::openChat("10003", QStringLiteral("小红")); },
            QStringLiteral("10003|小红") },
        { "recharge",
            [](LQRouter &r, QStringList &calls) { r.recharge = [&calls] { calls << "-"; }; },
            [] { LQRouter::openRecharge(); }, "-" },
        { "mission hall",
            [](LQRouter &r, QStringList &calls) { r.missionHall = [&calls] { calls << "-"; }; },
            [] { LQRouter::openMissionHall(); }, "-" },
        { "board",
            [](LQRouter &r, QStringList &calls) {
                r.board = [&calls](int kind, const QString &uid) {
                    calls << joined({ QString::number(kind), uid });
                };
            },
            [] { LQRouter::openBoard(1, "10004"); }, "1|10004" },
        { "blacklist",
            [](LQRouter &r, QStringList &calls) { r.blacklist = [&calls] { calls << "-"; }; },
            [] { LQRouter::openBlacklist(); }, "-" },
        { "hot rooms",
            [](LQRouter &r, QStringList &calls) { r.hotRooms = [&calls] { calls << "-"; }; },
            [] { LQRouter::openHotRooms(); }, "-" },
        { "friend request",
            [](LQRouter &r, QStringList &calls) {
                r.friendRequest = [&calls](const QString &uid) { calls << uid; };
            },
            [] { LQRouter::openFriendRequest("10005"); }, "10005" },
        { "online search",
            [](LQRouter &r, QStringList &calls) {
                // A function cannot be compared with a text, so the recorder notes just whether a
                // callable one arrived: "hot" if so, "-" if it was empty.
                r.onlineSearch
                    = [&calls](std::function<void()> hot) { calls << (hot ? "hot" : "-"); };
            },
            [] { LQRouter::openOnlineSearch([] {}); }, "hot" },
        { "main interface",
            [](LQRouter &r, QStringList &calls) { r.mainInterface = [&calls] { calls << "-"; }; },
            [] { LQRouter::showMainInterface(); }, "-" },
        { "main interface (close)",
            [](LQRouter &r, QStringList &calls) {
                r.closeMainInterface = [&calls] { calls << "-"; };
            },
            [] { LQRouter::dismissMainInterface(); }, "-" },
        { "start page",
            [](LQRouter &r, QStringList &calls) {
                // The brackets make an empty message visible. This row calls without an argument
                // and expects "[]"; the next one passes a text and expects it between the
                // brackets.
                r.startPage = [&calls](const QString &message) { calls << "[" + message + "]"; };
            },
            [] { LQRouter::showStartPage(); }, "[]" },
        { "start page",
            [](LQRouter &r, QStringList &calls) {
                r.startPage = [&calls](const QString &message) { calls << "[" + message + "]"; };
            },
            [] { LQRouter::showStartPage(QStringLiteral("您的账号已在别处登录")); },
            QStringLiteral("[您的账号已在别处登录]") },
        { "outside page",
            [](LQRouter &r, QStringList &calls) {
                r.outsidePage = [&calls](const QString &url) { calls << url; };
            },
            [] { LQRouter::openOutsidePage("https://store.example/lq"); },
            "https://store.example/lq" },
        { "web page",
            [](LQRouter &r, QStringList &calls) {
                r.servicePage = [&calls](const QString &url) { calls << url; };
            },
            [] { LQRouter::openServicePage("http://127.0.0.1/withdraw/phone/readybind.html"); },
            "http://127.0.0.1/withdraw/phone/readybind.html" },
    };
    return cases;
}

} // namespace

TEST_F(LQRouterTest, AFilledOperationCallsItsFillerOnceWithTheArgumentsAnEmptyOneOnlyLogs)
{
    for (const RouteCase &c : routeCases()) {
        SCOPED_TRACE(c.screen);
        QStringList calls;
        // Clears what the previous row stored, so a call that reaches the wrong operation cannot
        // be answered by an older recorder.
        LQRouter::reset();
        c.fill(LQRouter::shared(), calls);
        logLines.clear();
        c.open();
        // Comparing the whole list checks the arguments and the number of calls at once: a second
        // call would add an entry.
        EXPECT_EQ(calls, QStringList { c.expected });
        EXPECT_TRUE(logLines.isEmpty()) << logLines.join('\n').toStdString();

        // Emptied, it names its screen in one log line and calls nothing.
        LQRouter::reset();
        c.open();
        EXPECT_EQ(calls.size(), 1);
        // An assertion that stops the test, because first() on an empty list is not allowed.
        ASSERT_EQ(logLines.size(), 1);
        EXPECT_TRUE(logLines.first().endsWith(QStringLiteral("尚未接入: ") + c.screen))
            << logLines.first().toStdString();
    }
}

TEST_F(LQRouterTest, AnOperationMayResetTheRouterWhileItRuns)
{
    int calls = 0;
    LQRouter::shared().recharge = [&calls] {
        // The reset drops the very function that is running, and the next line still uses its
        // captured reference. This works only if the router keeps the function alive until the
        // call returns, for instance by calling a copy.
        LQRouter::reset();
        ++calls;
    };
    LQRouter::openRecharge();
    // The operation is empty by now, so this call just logs and the count stays at 1.
    LQRouter::openRecharge();
    EXPECT_EQ(calls, 1);
}
