#include "LQSessionBusCheck.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{

// Sets or unsets an environment variable for the scope, then puts it back.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_was); }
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
    QFile socket(withBus.filePath("bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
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
    const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", emptyFolder.path().toLocal8Bit());
    const ScopedVariable path("PATH", emptyFolder.path().toLocal8Bit());
    // dbus-launch in the bus library's own folder still counts here.
    const bool reachable = LQSessionBusCheck::mayReach(LQSessionBusCheck::current());
    {
        const LQSessionBusCheck::NoLaunch noLaunch;
        EXPECT_EQ(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !reachable);
        if (!reachable)
            EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), LQSessionBusCheck::kNoBus);
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));

    // An address the user gave is left as it is.
    const ScopedVariable given("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/tmp/given"));
    {
        const LQSessionBusCheck::NoLaunch noLaunch;
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/tmp/given");
    }
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/tmp/given");
}
