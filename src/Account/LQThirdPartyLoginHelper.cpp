/*
 * Runs a platform login through the aggregator and reduces the user it returns to a flat record.
 * The success and failure callbacks share one flag on the heap, which lives as long as either of
 * them, and whichever answers first sets it.
 */
#include "LQThirdPartyLoginHelper.h"

#include "Log.h"
#include "SocialAggregator.h"

#include <memory>

namespace
{

using Aggregator = platform::SocialAggregator;

QVariantMap recordOf(const Aggregator::User &user, int opentype)
{
    QVariantMap record;
    // WeChat's union id is the same across one developer's apps, while its open id differs from
    // app to app, so the union id is preferred.
    const QString unionId = user.rawData.value("unionid").toString();
    const QString openid = unionId.isEmpty() ? user.uid : unionId;
    // An empty value leaves its key out; a reader calling value(...).toString() still gets an
    // empty string.
    if (!openid.isEmpty())
        record.insert("openid", openid);
    if (!user.nickname.isEmpty())
        record.insert("nickname", user.nickname);
    if (!user.icon.isEmpty())
        record.insert("facepath", user.icon);
    record.insert("sex",
        user.gender == Aggregator::Gender::Male         ? 1
            : user.gender == Aggregator::Gender::Female ? 0
                                                        : -1);
    record.insert("opentype", opentype);
    return record;
}

} // namespace

void LQThirdPartyLoginHelper::loginWithThirdPartyPlatform(
    int platform, Success success, Failure failure)
{
    const Aggregator::Platform target = platform == 2 ? Aggregator::Platform::WeChat
        : platform == 3                               ? Aggregator::Platform::Weibo
                                                      : Aggregator::Platform::QQ;
    // The aggregator reports a success twice (user, then result): the first
    // answer wins and later ones are dropped.
    auto answered = std::make_shared<bool>(false);
    Aggregator::shared().login(
        target,
        [answered, platform, success](const Aggregator::User &user) {
            // exchange() sets the flag and returns its old value: the first answer sees false and
            // goes on, a second sees true and stops.
            if (std::exchange(*answered, true))
                return;
            const QVariantMap record = recordOf(user, platform);
            // Never the raw data: it may hold the platform's access token.
            LQLog(QStringLiteral("--->第三方登录成功, 平台:%1 openid:%2")
                      .arg(platform)
                      .arg(record.value("openid").toString()));
            if (success)
                success(record);
        },
        [answered, failure](Aggregator::State state, const QString &error) {
            // The state is tested before the flag, so that a progress state such as the start of
            // the login doesn't use up the single answer.
            if (state != Aggregator::Fail && state != Aggregator::Cancel)
                return;
            if (std::exchange(*answered, true))
                return;
            LQLog(QStringLiteral("--->第三方登录失败, 获取第三方信息失败:%1").arg(error));
            if (failure)
                failure();
        });
}
