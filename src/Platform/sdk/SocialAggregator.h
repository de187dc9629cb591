#pragma once

#include "Guard.h"
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform
{

// The social-platform stand-in for QQ, WeChat and Weibo: sign-in and sharing
// with the interfaces the client uses, and nothing leaves the machine.
//
// Sign-in answers from an identity per platform: the JSON file named by the
// "social-identities" setting ({"qq"|"wechat"|"weibo": {"rawData", "uid",
// "nickname", "icon" (a key on the image server or an address), "gender"
// ("male", "female", other), "outcome" (1 success, 2 failure, 3 cancel)}}),
// or a test's setIdentity(). A success calls the user callback and then the
// result callback; a failure or a cancel only the result callback. Both come
// on later turns of the run loop.
//
// A share reports State::Begin, then the configured outcome (1 by default),
// and is recorded: in shares() and as one JSON line in <data>/shares.jsonl.
class SocialAggregator
{
public:
    enum class Platform { QQ = 1, WeChat = 2, Weibo = 3 };
    enum class ShareTarget { QZone, WeChatTimeline, SinaWeibo, WeChatSession, QQFriend };
    enum State { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };
    enum class Gender { Male, Female, Unknown };

    struct User {
        QVariantMap rawData; // may hold the platform's access token: never log it
        QString uid;
        QString nickname;
        QString icon;
        Gender gender = Gender::Unknown;
    };
    struct Identity {
        User user;
        State outcome = Success;
    };
    struct ShareParams {
        QString text;
        QList<QImage> images;
        QUrl url;
        QString title;
        QString contentType = QStringLiteral("auto");
        // Weibo only: share through its client, with its own parameters.
        bool weiboClientShare = false;
        bool hasWeiboParams = false;
    };
    struct ShareRecord {
        QString target; // "qzone", "wechat-timeline", "weibo", "wechat-session", "qq-friend"
        QString title;
        QString text;
        QString link;
        QSize imageSize;
        bool weibo = false; // Weibo's client switch and parameters were set
    };

    using UserCallback = std::function<void(const User &user)>;
    using ResultCallback = std::function<void(State state, const QString &error)>;
    using ShareCallback = std::function<void(State state)>;

    static SocialAggregator &shared();
    // A fresh shared instance: identities from the settings again, no shares (tests).
    static void resetShared();

    // The apps' keys from the settings ("qq-app-id", "wechat-app-id", "weibo-app-key").
    void registerFromSettings();
    bool isRegistered(Platform platform) const;

    void login(Platform platform, UserCallback onUser, ResultCallback onResult);
    void share(ShareTarget target, const ShareParams &params, ShareCallback onState);

    // Test hooks.
    void setIdentity(Platform platform, const Identity &identity);
    void setShareOutcome(State outcome) { m_shareOutcome = outcome; }
    const QList<ShareRecord> &shares() const { return m_shares; }

    static QString targetName(ShareTarget target);

private:
    SocialAggregator();
    void loadIdentities();
    void record(const ShareRecord &record);

    QVariantMap m_keys;
    QMap<int, Identity> m_identities;
    State m_shareOutcome = Success;
    QList<ShareRecord> m_shares;
    platform::Guard m_guard;
};

} // namespace platform
