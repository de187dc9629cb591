#pragma once

#include <QString>

#include <functional>

class LQWebViewController;

// What the web page screen's WeChat-binding link and share button lead to:
// the social login and sharing live above this layer and the app shell fills
// these in as they land. An action not filled in only writes a log line. The
// links that open screens (personal space, live room, recharge) go through
// LQRouter.
struct LQWebLinkActions {
    // The result of a WeChat binding: bound, or not with the message to show
    // (empty when the WeChat login itself failed).
    using BindDone = std::function<void(bool bound, const QString &failureMessage)>;

    // Signs in with WeChat (platform 2) and binds that account to the user.
    std::function<void(LQWebViewController &screen, BindDone done)> bindWechat;
    // Offers the page to the social platforms.
    std::function<void(
        LQWebViewController &screen, const QString &title, const QString &url, int from)>
        share;
};
