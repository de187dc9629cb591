#include "LQDisplayCheck.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <optional>

namespace
{

// The X library is loaded only here, for a windowed start, which loads it
// anyway: the tour and the tools never pay for it.
class XLibrary
{
public:
    XLibrary()
        : m_handle(dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL))
    {
    }
    ~XLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    XLibrary(const XLibrary &) = delete;
    XLibrary &operator=(const XLibrary &) = delete;

    // Whether a connection to the display can be made; nullopt when the
    // library cannot ask.
    std::optional<bool> answers(const char *display) const
    {
        using Connect = void *(*)(const char *, int *);
        using HasError = int (*)(void *);
        using Disconnect = void (*)(void *);
        if (!m_handle)
            return std::nullopt;
        const auto connect = reinterpret_cast<Connect>(dlsym(m_handle, "xcb_connect"));
        const auto hasError
            = reinterpret_cast<HasError>(dlsym(m_handle, "xcb_connection_has_error"));
        const auto disconnect = reinterpret_cast<Disconnect>(dlsym(m_handle, "xcb_disconnect"));
        if (!connect || !hasError || !disconnect)
            return std::nullopt;
        // A failed connection is still an object to free.
        void *connection = connect(display, nullptr);
        const bool ok = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
        return ok;
    }

private:
    void *m_handle;
};

} // namespace

QByteArray LQDisplayCheck::unreachableDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const std::optional<bool> answers = XLibrary().answers(display.constData());
    return answers.value_or(true) ? QByteArray() : display;
}
