/*
 * Checks how a D-Bus session bus is judged reachable and what programs are told when it is not.
 * The judgement works on an environment passed in, so most cases are plain values; one test
 * changes the process's own variables and puts them back on leaving scope. NoLaunch and
 * LQReportSessionBus build on the same idea: an existing bus is left alone, otherwise a
 * placeholder address or a private bus is handed out. Lifetimes matter here, as the effects of
 * both objects are checked while they live and, where they must end, after.
 */
#include "LQSessionBusCheck.h"
#include "LQReportSessionBus.h"

#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

// Sets or unsets an environment variable for the scope, then puts it back.
class ScopedVariable
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. The name is
    // kept as a bare pointer, so pass a literal or something that outlives the object.
    ScopedVariable(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // A variable that was unset is unset again, not left as an empty string; the two mean
    // different things to the bus check.
    ~ScopedVariable() { set(m_was); }
    // A copy would put the old value back a second time, at the wrong moment.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_was;
};

} // namespace

TEST(LQSessionBusCheckTest, ABusIsOutOfReachOnlyWithNoAddressNoUserBusAndNoLauncher)
{
    QTemporaryDir withBus;
    QTemporaryDir withoutBus;
    // An ordinary file named "bus" is enough for the check to count a user bus, so no real socket
    // is needed.
    QFile socket(withBus.filePath("bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    // The environment's fields are the address, the runtime folder and the launcher, in that
    // order. An empty address still counts as given, unlike an absent one written {}.
    const struct {
        const char *name;
        LQSessionBusCheck::Environment environment;
        bool reachable;
    } cases[] = {
        { "nothing", {}, false },
        { "a runtime folder without a bus", { {}, withoutBus.path(), {} }, false },
        { "an address", { QByteArray("unix:path=/run/user/1000/bus"), {}, {} }, true },
        { "an empty address: the library's to refuse", { QByteArray(), {}, {} }, true },
        { "a user bus", { {}, withBus.path(), {} }, true },
        { "dbus-launch", { {}, withoutBus.path(), "/usr/bin/dbus-launch" }, true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LQSessionBusCheck::mayReach(c.environment), c.reachable) << c.name;
}

TEST(LQSessionBusCheckTest, NoLaunchNamesAFailingBusOnlyWhileAliveAndOnlyWhereNoneIsReachable)
{
    QTemporaryDir emptyFolder;
    // These objects are undone in reverse order, so the address set further down returns to unset
    // before this one restores what the process started with. The folder is declared first and so
    // outlives them.
    const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", emptyFolder.path().toLocal8Bit());
    // An empty folder as the whole PATH keeps an installed dbus-launch from being found there.
    const ScopedVariable path("PATH", emptyFolder.path().toLocal8Bit());
    // dbus-launch in the bus library's own folder still counts here.
    const bool reachable = LQSessionBusCheck::mayReach(LQSessionBusCheck::current());
    {
        const LQSessionBusCheck::NoLaunch noLaunch;
        // The variable is set exactly when no bus can be reached, so the test holds on machines of
        // either kind.
        EXPECT_EQ(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !reachable);
        if (!reachable)
            EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), LQSessionBusCheck::kNoBus);
    }
    // Leaving the block destroyed the guard, which must take its address away again.
    EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));

    // An address the user gave is left as it is.
    const ScopedVariable given("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/tmp/given"));
    {
        const LQSessionBusCheck::NoLaunch noLaunch;
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/tmp/given");
    }
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/tmp/given");
}

TEST(LQReportSessionBusTest, EveryProgramTimedIsGivenTheSameBus)
{
    QTemporaryDir withBus;
    QTemporaryDir withoutBus;
    QFile socket(withBus.filePath("bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    const QProcessEnvironment none;
    // Applies the bus to an empty environment; "(unset)" shows that the variable was not touched,
    // as distinct from being set to nothing.
    const auto given = [&none](const LQReportSessionBus &bus) {
        return bus.apply(none).value("DBUS_SESSION_BUS_ADDRESS", "(unset)").toLatin1();
    };
    // Where a bus runs, each program keeps the environment's: none is started.
    for (const LQSessionBusCheck::Environment &running :
        { LQSessionBusCheck::Environment { QByteArray("unix:path=/tmp/given"), {}, {} },
            LQSessionBusCheck::Environment { {}, withBus.path(), {} } }) {
        const LQReportSessionBus bus(running);
        EXPECT_EQ(given(bus), "(unset)");
    }
    // A launcher is no running bus; without a daemon to start, all are told there is none.
    const LQReportSessionBus noDaemon(
        { {}, withoutBus.path(), "/usr/bin/dbus-launch" }, QStringLiteral("no-such-dbus-daemon"));
    // The made-up daemon name makes the start fail, which must end in the placeholder address.
    EXPECT_EQ(given(noDaemon), LQSessionBusCheck::kNoBus);
}

namespace
{

// Whether a bus answers at the address (dbus-send asks it its id).
bool answers(const QByteArray &address)
{
    QProcess ask;
    ask.start(QStandardPaths::findExecutable(QStringLiteral("dbus-send")),
        { QStringLiteral("--bus=") + QString::fromLatin1(address), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.GetId") });
    // Waits at most five seconds, so a bus that hangs counts as not answering. The exit code means
    // something only after a normal exit, hence the order.
    return ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit
        && ask.exitCode() == 0;
}

} // namespace

TEST(LQReportSessionBusTest, APrivateBusRunsWhileTheReportDoesAndAnswers)
{
    // Both tools are needed, one to run the bus and one to question it; without them the test is
    // skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
        GTEST_SKIP() << "no dbus-daemon or dbus-send";
    QTemporaryDir withoutBus;
    // Declared outside the block so that the address can be tried again once the bus object is
    // gone.
    QByteArray address;
    {
        // With no address, no user bus and no launcher given, the object has to start a bus of its
        // own.
        const LQReportSessionBus bus({ {}, withoutBus.path(), {} });
        address = bus.address();
        ASSERT_TRUE(address.startsWith("unix:")) << address.constData();
        EXPECT_EQ(bus.apply({}).value("DBUS_SESSION_BUS_ADDRESS").toLatin1(), address);
        EXPECT_TRUE(answers(address)) << address.constData();
    }
    EXPECT_FALSE(answers(address)) << "the bus outlived the report";
}
