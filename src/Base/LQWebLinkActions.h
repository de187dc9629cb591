#pragma once

#include <QString>

#include <functional>

class LQWebViewController;

// What the web page screen's own links and share button lead to. The screens
// behind them (personal space, live room, recharge, the social login and
// sharing) live above this layer: the app shell fills these in as they land.
// A link whose action is not filled in does nothing but write a log line.
struct LQWebLinkActions {
    // The result of a WeChat binding: bound, or not with the message to show
    // (empty when the WeChat login itself failed).
    using BindDone = std::function<void(bool bound, const QString &failureMessage)>;

    std::function<void(LQWebViewController &screen, const QString &uid)> openZone;
    std::function<void(LQWebViewController &screen, const QString &roomId)> enterRoom;
    std::function<void(LQWebViewController &screen)> openRecharge;
    // Signs in with WeChat (platform 2) and binds that account to the user.
    std::function<void(LQWebViewController &screen, BindDone done)> bindWechat;
    // Offers the page to the social platforms.
    std::function<void(LQWebViewController &screen, const QString &title, const QString &url, int from)> share;
};
