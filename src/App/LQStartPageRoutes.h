#pragma once

#include "ViewController.h"

#include <QString>

#include <functional>

// What the start page reaches beyond the shell: the login pipeline and the
// social login. The app wires them at start-up; a route left empty only logs,
// and tests wire their own.
struct LQStartPageRoutes {
    using LoginResult = std::function<void(int code, const QString &message)>;

    // Runs the login pipeline, with the message socket, for the verify
    // information already made current; answers code 1 when signed in.
    std::function<void(LoginResult)> loginReady;
    std::function<void(ui::ViewController &startPage, int tag)> thirdPartyLogin;
};
