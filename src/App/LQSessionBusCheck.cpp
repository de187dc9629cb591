/*
 * Looks at the environment and the file system for a session bus or a launcher, without connecting
 * to anything. The checks work on a snapshot taken by current, so they can be given another
 * environment; NoLaunch alone changes the process's own.
 */
#include "LQSessionBusCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

// Where the bus library looks for dbus-launch before it searches the path.
constexpr const char *kLauncherInBusFolder = "/usr/bin/dbus-launch";

} // namespace

LQSessionBusCheck::Environment LQSessionBusCheck::current()
{
    Environment environment;
    // A variable set to empty text still gives a value, and so counts as a named bus.
    if (qEnvironmentVariableIsSet(kAddressVariable))
        environment.address = qgetenv(kAddressVariable);
    environment.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    environment.launcher = QFileInfo(QString::fromLatin1(kLauncherInBusFolder)).isExecutable()
        ? QString::fromLatin1(kLauncherInBusFolder)
        : QStandardPaths::findExecutable(QStringLiteral("dbus-launch"));
    return environment;
}

bool LQSessionBusCheck::running(const Environment &environment)
{
    return environment.address.has_value()
        || (!environment.runtimeDir.isEmpty()
            && QFileInfo::exists(QDir(environment.runtimeDir).filePath(QStringLiteral("bus"))));
}

bool LQSessionBusCheck::mayReach(const Environment &environment)
{
    return running(environment) || !environment.launcher.isEmpty();
}

LQSessionBusCheck::NoLaunch::NoLaunch()
    : m_named(!mayReach(current()))
{
    if (m_named)
        qputenv(kAddressVariable, kNoBus);
}

LQSessionBusCheck::NoLaunch::~NoLaunch()
{
    // Unsetting restores the former state: m_named is true only where the variable was not set
    // before.
    if (m_named)
        qunsetenv(kAddressVariable);
}
