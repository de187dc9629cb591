/*
 * Answers sign-in and share requests for three platforms from settings, a JSON file and identities
 * set by hand, without any network call. registerFromSettings() must run before login() can
 * succeed, because an identity counts only when its platform also has a key. Callbacks are posted
 * to the run loop under the instance's guard, so those still waiting are dropped when the instance
 * is destroyed. A share is recorded at once, before its callbacks run.
 */
#include "SocialAggregator.h"

#include "Log.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform
{

namespace
{

// Held by pointer so that resetShared() can destroy the instance; a reference taken from shared()
// earlier is then no longer valid.
std::unique_ptr<SocialAggregator> &sharedAggregator()
{
    static std::unique_ptr<SocialAggregator> instance;
    return instance;
}

// The same words index m_keys and the identities file, so a change here must be matched in
// registerFromSettings() and in the JSON.
const char *platformKey(SocialAggregator::Platform platform)
{
    switch (platform) {
    case SocialAggregator::Platform::WeChat:
        return "wechat";
    case SocialAggregator::Platform::Weibo:
        return "weibo";
    case SocialAggregator::Platform::QQ:
        break;
    }
    return "qq";
}

// The comparison is case-sensitive: "Male" gives Unknown.
SocialAggregator::Gender genderOf(const QString &text)
{
    if (text == QLatin1String("male"))
        return SocialAggregator::Gender::Male;
    if (text == QLatin1String("female"))
        return SocialAggregator::Gender::Female;
    return SocialAggregator::Gender::Unknown;
}

QString iconAddress(const QString &icon)
{
    // An empty icon stays empty instead of turning into the bare base address. For a key, no slash
    // is added between the two parts, so "image-base" has to end with one if it is needed.
    if (icon.isEmpty() || icon.contains(QLatin1String("://")))
        return icon;
    return Settings::shared().value(QStringLiteral("image-base")) + icon;
}

// Runs a task on a later turn unless the aggregator went away meanwhile.
void later(const Guard &owner, std::function<void()> task)
{
    RunLoop::main().post(owner.bind(std::move(task))).detach();
}

} // namespace

SocialAggregator &SocialAggregator::shared()
{
    auto &instance = sharedAggregator();
    if (!instance)
        instance.reset(new SocialAggregator());
    return *instance;
}

void SocialAggregator::resetShared()
{
    sharedAggregator().reset();
}

SocialAggregator::SocialAggregator()
{
    // The identities are read once, when the instance is created. A later change of the setting
    // has no effect until resetShared().
    loadIdentities();
}

void SocialAggregator::registerFromSettings()
{
    const Settings &settings = Settings::shared();
    m_keys = { { "qq", settings.value(QStringLiteral("qq-app-id")) },
        { "wechat", settings.value(QStringLiteral("wechat-app-id")) },
        { "weibo", settings.value(QStringLiteral("weibo-app-key")) } };
}

bool SocialAggregator::isRegistered(Platform platform) const
{
    // A key that is empty and one that was never loaded both count as not registered.
    return !m_keys.value(QString::fromLatin1(platformKey(platform))).toString().isEmpty();
}

void SocialAggregator::loadIdentities()
{
    const QString path = Settings::shared().value(QStringLiteral("social-identities"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::write(
            Q_FUNC_INFO, __LINE__, QStringLiteral("social identities unreadable: %1").arg(path));
        return;
    }
    // Malformed JSON ends up as an empty map, so every platform is skipped below and gets no
    // identity from the file.
    const QVariantMap all = QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
    for (Platform platform : { Platform::QQ, Platform::WeChat, Platform::Weibo }) {
        const QVariantMap entry = all.value(QString::fromLatin1(platformKey(platform))).toMap();
        if (entry.isEmpty())
            continue;
        Identity identity;
        identity.user = { entry.value("rawData").toMap(), entry.value("uid").toString(),
            entry.value("nickname").toString(), iconAddress(entry.value("icon").toString()),
            genderOf(entry.value("gender").toString()) };
        // An entry without an outcome counts as a success.
        identity.outcome = State(entry.value("outcome", int(Success)).toInt());
        m_identities.insert(int(platform), identity);
    }
}

void SocialAggregator::setIdentity(Platform platform, const Identity &identity)
{
    m_identities.insert(int(platform), identity);
}

void SocialAggregator::login(Platform platform, UserCallback onUser, ResultCallback onResult)
{
    const auto found = m_identities.constFind(int(platform));
    const bool known = found != m_identities.constEnd() && isRegistered(platform);
    // The identity is copied, so a setIdentity() between this call and the later turn does not
    // alter the answer. An unknown platform gets an empty user and Fail, which follows the same
    // path as a configured failure.
    const Identity identity = known ? *found : Identity { {}, Fail };
    const QString error = !known
        ? QStringLiteral("no %1 account on this device").arg(platformKey(platform))
        : identity.outcome == Cancel ? QStringLiteral("cancelled by the user")
        : identity.outcome == Fail   ? QStringLiteral("authorisation failed")
                                     : QString();
    later(m_guard, [identity, error, onUser = std::move(onUser), onResult = std::move(onResult)] {
        if (identity.outcome == Success && onUser)
            onUser(identity.user);
        if (onResult)
            onResult(identity.outcome, error);
    });
}

QString SocialAggregator::targetName(ShareTarget target)
{
    switch (target) {
    case ShareTarget::QZone:
        return QStringLiteral("qzone");
    case ShareTarget::WeChatTimeline:
        return QStringLiteral("wechat-timeline");
    case ShareTarget::SinaWeibo:
        return QStringLiteral("weibo");
    case ShareTarget::WeChatSession:
        return QStringLiteral("wechat-session");
    case ShareTarget::QQFriend:
        break;
    }
    return QStringLiteral("qq-friend");
}

void SocialAggregator::share(ShareTarget target, const ShareParams &params, ShareCallback onState)
{
    // Only the first picture's size is recorded. A share with no pictures gets the invalid QSize,
    // which appears in the file as -1 by -1.
    record({ targetName(target), params.title, params.text, params.url.toString(),
        params.images.isEmpty() ? QSize() : params.images.first().size(),
        target == ShareTarget::SinaWeibo && params.weiboClientShare && params.hasWeiboParams });
    // Read now, so a later setShareOutcome() affects only the shares that follow.
    const State outcome = m_shareOutcome;
    later(m_guard, [this, outcome, onState = std::move(onState)] {
        if (onState)
            onState(Begin);
        // Posting from inside the first task puts the outcome after Begin and on a later turn of
        // its own.
        later(m_guard, [outcome, onState] {
            if (onState)
                onState(outcome);
        });
    });
}

// The list in memory does not depend on the file: if the file cannot be opened, the share is still
// in shares(). resetShared() empties the list, while the file keeps its lines.
void SocialAggregator::record(const ShareRecord &share)
{
    m_shares.append(share);
    const QJsonObject line { { "target", share.target }, { "title", share.title },
        { "text", share.text }, { "link", share.link }, { "imageWidth", share.imageSize.width() },
        { "imageHeight", share.imageSize.height() }, { "weibo", share.weibo } };
    QFile file(QDir(Settings::shared().dataDir()).filePath(QStringLiteral("shares.jsonl")));
    // Compact JSON escapes line breaks inside texts, so each share stays on one line.
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace platform
