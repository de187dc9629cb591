#pragma once

#include "LQNotificationObserver.h"

#include <QString>

#include <functional>

// The client's reactions to pushes and connection events that concern the
// whole client: the user's details changed, a friend request or a gift award
// arrived, a request was accepted, the account signed in elsewhere, the
// message socket was lost or refused, the network came back, the account must
// bind a phone (the binding web page over the current tab), recommended
// anchors were pushed (5000: the grid page over the current tab). Created when
// the first login starts and observing for the rest of the run; every
// reaction does nothing while nobody is signed in, so a refusal or a push of
// a user who has just signed out never reaches the next one. The two counters
// also count while a login is under way: its socket carries that user's
// waiting pushes before the login ends.
class LQReceiptNotificationHelper
{
public:
    // The account's state and its sign-out, which the account folder above
    // fills (LQLoginHelper::installSessionServices); unset, nobody is signed in.
    struct Session {
        std::function<bool()> isSignedIn;
        std::function<bool()> isLoggingIn;
        // Signs the user out without automatic login next time.
        std::function<void()> signOut;
    };
    static void setSession(Session session);

    static LQReceiptNotificationHelper &getInstance();
    // Tests: drop the instance and its observations.
    static void resetInstance();

    // The alert text for a sign-in elsewhere at `time` ("yyyy-MM-dd HH:mm", may be empty).
    static QString differentLoginMessage(const QString &time);

    // Signs the user out (no automatic login next time), then shows the alert
    // whose button leads to a new start page.
    void showDifferentLoginWithTime(const QString &time);

private:
    LQReceiptNotificationHelper();
    void registerNotification();
    void observeSignedIn(const QString &name, LQNotificationCenter::Handler handler);
    // Signed in, or a login under way.
    void observeSession(const QString &name, LQNotificationCenter::Handler handler);

    void getUserInfosFromServer();
    void friendAgreeRequest(const LQNotification &notification);
    void cancellationLoginUser(const LQNotification &notification);
    void socketStatusChange(const LQNotification &notification);
    void networkStatusChange(int status);
    void phoneNumberVerify();
    static void recommendedHosts(const LQNotification &notification);

    LQNotificationObserver m_observer;
};
