#pragma once

// Joins the account requests to the stores that keep what a sign-in leaves:
// the login history and the remembered accounts. The app calls install()
// once at start-up (tests too).
class LQSessionStores
{
public:
    static void install();
};
