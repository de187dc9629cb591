#include "LQPaymentHttpRequest.h"

#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

void LQPaymentHttpRequest::bondsExchangeDiamondWithDiamond(
    qint64 diamond, ReplySuccess success, Failure failure)
{
    if (diamond <= 0)
        return LQRequestCallbacks::refuse(failure, QStringLiteral("兑换橙钻数量小于等于0"));
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api("user/exchangediamond.html"), { { "diamond", diamond } },
        [success](const QVariantMap &reply, int code) {
            if (success)
                success(reply, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
