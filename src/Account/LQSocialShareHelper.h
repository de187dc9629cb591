#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Every share of the client: fills in what the caller left out, counts the
// attempt ("stat/share" modetype 1), hands the share to the social aggregator
// and turns its outcome into a second count (success), an alert (failure)
// and the caller's callbacks. Stateless; the outcome comes later, also after
// the calling screen has gone.
//
// Platform index: 0 QQ Zone, 1 WeChat Moments, 2 Sina Weibo, 3 WeChat
// friends, 4 QQ friends; any other index counts the attempt and shares nothing.
class LQSocialShareHelper
{
public:
    using Done = std::function<void()>;

    // The aggregator's share states.
    enum ShareState : unsigned { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

    static void shareWithSocialPlatform(int platform, const QString &title, const QString &content,
        const QImage &image, const QString &urlString, int from, const QString &roomId,
        Done success, Done failure);
    static void verifyShareStateWithShareState(unsigned state, int platform, int from,
        const QString &roomId, const Done &shareSuccess, const Done &shareFailed);

    // The statistics' name of a platform index; empty outside 0 to 4.
    static QString modeName(int platform);
    // The service's web address: the API server's scheme, host and port.
    static QString serviceAddress();
};
