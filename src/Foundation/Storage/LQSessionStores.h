#pragma once

// Joins the request layer to the session: requests carry the shared store's
// uid and token, and the account requests' sign-ins reach the login history
// and the remembered accounts. The app calls install() once at start-up
// (tests too).
class LQSessionStores {
public:
    static void install();
};
