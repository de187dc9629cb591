#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Qt's accessibility asks for the session bus as the first window is shown.
// With none named in the environment, the bus library forks the client to
// run dbus-launch and waits for the answer: about 10 ms of the first frame
// here (a fork costs more the more the client has mapped), spent for nothing
// where there is neither a bus nor a dbus-launch to start one.
class LQSessionBusCheck
{
public:
    struct Environment {
        std::optional<QByteArray> address; // DBUS_SESSION_BUS_ADDRESS, when set
        QString runtimeDir; // XDG_RUNTIME_DIR, where a user bus has its socket
        QString launcher; // the dbus-launch found, empty when there is none
    };
    static Environment current();
    // Whether a session bus runs where the environment points: one is named
    // (even wrongly) or a user bus's socket is there.
    static bool running(const Environment &environment);
    // Whether the bus library may reach a session bus: one runs (a wrong
    // name is the library's to refuse), or dbus-launch is there to find or
    // start one.
    static bool mayReach(const Environment &environment);

    // While alive, where no bus can be reached, the environment names one
    // that fails at once; it is taken back after, so that nothing started
    // later inherits it. The failed connection Qt made meanwhile is kept:
    // it does not ask again. Made while no other thread reads the
    // environment (adding a name may move it); taking the name back only
    // shifts the others in place.
    class NoLaunch
    {
    public:
        NoLaunch();
        ~NoLaunch();
        NoLaunch(const NoLaunch &) = delete;
        NoLaunch &operator=(const NoLaunch &) = delete;

    private:
        bool m_named = false;
    };

    static constexpr const char *kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
    // An address the bus library refuses without trying to connect.
    static constexpr const char *kNoBus = "disabled:";
};
