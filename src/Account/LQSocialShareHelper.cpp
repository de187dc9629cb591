/*
 * Turns a platform index into a share through the aggregator, with one table giving both the
 * statistics name and the aggregator's target. An attempt is counted, its missing parts are filled
 * in, and it goes out with a callback that carries its own copies of what the outcome needs. That
 * callback passes the state on to the verify step, which picks the count, the alert and the
 * caller's callback.
 */
#include "LQSocialShareHelper.h"

#include "LQAlertView.h"
#include "LQCommonHttpRequest.h"
#include "Settings.h"
#include "SocialAggregator.h"

#include <QUrl>

#include "Image.h"

namespace
{

using Aggregator = platform::SocialAggregator;

const QString kProduct = QStringLiteral("耀耀");
const QString kShareImage = QStringLiteral("LQShareImage");

struct Target {
    const char *mode;
    Aggregator::ShareTarget target;
};

// The row number is the platform index, so reordering the rows changes what the callers' numbers
// mean: index 3 gives "微信好友" and WeChatSession.
constexpr Target kTargets[] = {
    { "QQ空间", Aggregator::ShareTarget::QZone },
    { "微信朋友圈", Aggregator::ShareTarget::WeChatTimeline },
    { "新浪微博", Aggregator::ShareTarget::SinaWeibo },
    { "微信好友", Aggregator::ShareTarget::WeChatSession },
    { "QQ好友", Aggregator::ShareTarget::QQFriend },
};

bool isPlatform(int platform)
{
    return platform >= 0 && platform < int(std::size(kTargets));
}

// modeType is 1 for an attempt and 2 for a success. An index outside the table is sent with an
// empty mode name.
void count(int platform, int modeType, int from, const QString &roomId)
{
    LQCommonHttpRequest::socialShareStatisticWithMode(
        LQSocialShareHelper::modeName(platform), modeType, {}, quint32(from), roomId);
}

} // namespace

QString LQSocialShareHelper::modeName(int platform)
{
    return isPlatform(platform) ? QString::fromUtf8(kTargets[platform].mode) : QString();
}

// Keeps the port but drops the path: a base on port 8080 with the path "/v2" comes out with the
// port and no "/v2".
QString LQSocialShareHelper::serviceAddress()
{
    const QUrl api(platform::Settings::shared().value(QStringLiteral("api-base")));
    return api
        .adjusted(
            QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

void LQSocialShareHelper::shareWithSocialPlatform(int platform, const QString &title,
    const QString &content, const QImage &image, const QString &urlString, int from,
    const QString &roomId, Done success, Done failure)
{
    // Counted ahead of the range check, so an unknown index still reaches the statistics; after
    // that neither callback runs.
    count(platform, 1, from, roomId);
    if (!isPlatform(platform))
        return;
    Aggregator::ShareParams params;
    params.title = title.isEmpty() ? QStringLiteral("%1直播").arg(kProduct) : title;
    params.images = { image.isNull() ? ui::Image::named(kShareImage).bitmap() : image };
    params.text = content.isEmpty()
        ? QStringLiteral("你在干嘛？我在%1包房凑热闹，快点过来一起嗨！").arg(kProduct)
            + serviceAddress()
        : content;
    params.url = QUrl(urlString.isEmpty() ? serviceAddress() : urlString);
    const Aggregator::ShareTarget target = kTargets[platform].target;
    if (target == Aggregator::ShareTarget::SinaWeibo) {
        params.weiboClientShare = true;
        params.hasWeiboParams = true;
    }
    // roomId comes in by reference, but the capture copies it, so a late outcome doesn't read a
    // string that is gone.
    Aggregator::shared().share(target, params,
        [platform, from, roomId, success = std::move(success), failure = std::move(failure)](
            Aggregator::State state) {
            verifyShareStateWithShareState(
                unsigned(state), platform, from, roomId, success, failure);
        });
}

void LQSocialShareHelper::verifyShareStateWithShareState(unsigned state, int platform, int from,
    const QString &roomId, const Done &shareSuccess, const Done &shareFailed)
{
    // The state arrives as a plain number, so ShareState must keep the aggregator's numbering.
    // Begin lands in the default branch and calls nobody, as the share is still under way.
    switch (state) {
    case Success:
        count(platform, 2, from, roomId);
        if (shareSuccess)
            shareSuccess();
        break;
    case Fail:
        LQAlertView::showAlertWithTitle(
            QStringLiteral("分享失败"), {}, QStringLiteral("好的"), {}, {});
        if (shareFailed)
            shareFailed();
        break;
    case Cancel:
        if (shareFailed)
            shareFailed();
        break;
    default:
        break;
    }
}
