#pragma once

class AppDelegate;

// Joins the shell to the rest of the client at start-up: the login pipeline
// and its session services, and the router's operations (the main interface,
// the start page and outside addresses go to the delegate; the other screens
// are filled in here as their folders land).
class LQAppRoutes
{
public:
    // The delegate outlives the routes: uninstall() before it goes.
    static void install(AppDelegate &delegate);
    static void uninstall();
    // Signs the user out; autoLogin keeps the automatic sign-in for the next start.
    static void signOut(bool autoLogin);
};
