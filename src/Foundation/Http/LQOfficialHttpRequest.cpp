/*
 * Posts one push count once its arguments pass a local check, then hands the outcome to the
 * optional callbacks.
 */
#include "LQOfficialHttpRequest.h"

#include "Check.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

void LQOfficialHttpRequest::doPushMessageStaticsWithPushId(
    const QString &pushId, qint64 type, Success success, Failure failure)
{
    // There is no upper bound on the type, so 3 would be sent as well.
    if (type < 1 || Check::isNull(pushId))
        return LQRequestCallbacks::refuse(
            failure, kFailedMessage, QStringLiteral("--->推送到达统计失败, 参数为空"));
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("data/push.html")),
        { { "type", QString::number(type) }, { "pushid", pushId } },
        [success = std::move(success)](const QVariantMap &, int) {
            // Calling an empty std::function throws, and success is empty by default.
            if (success)
                success();
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
