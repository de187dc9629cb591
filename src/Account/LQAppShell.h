#pragma once

#include <QString>

// What the account layer asks of the application shell, which sits above it:
// the main interface and the start page. The shell registers itself at
// start-up; until then (and in tests that register nothing) every operation
// does nothing.
class LQAppShell {
public:
    virtual ~LQAppShell() = default;

    // Builds the main interface and makes it the window's root.
    virtual void createMainViewController() {}
    // Releases the main interface (tab screens, tab bar, drawer).
    virtual void dismissMainViewController() {}
    // A new navigation controller over a new start page becomes the window's root.
    virtual void showStartPage() {}
    // Opens an outside address (the client's store page).
    virtual void openExternalUrl(const QString &url) {}

    static LQAppShell &shared();
    // The shell is owned by its registrar, which clears it (nullptr) before it goes.
    static void setShared(LQAppShell *shell);
};
