#pragma once

// Joins the shell to the account part of the client: the login pipeline,
// the sign-in screens and the sign-out. Installed once at start-up.
class LQAppRoutes {
public:
    static void install();
    // Signs the user out; autoLogin keeps the automatic sign-in for the next start.
    static void signOut(bool autoLogin);
};
