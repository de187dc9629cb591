#include "LQPaymentCacheOperate.h"

#include "LQCacheDataShare.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginCacheOperate.h"
#include "LQPaymentHttpRequest.h"
#include "Log.h"
#include "RunLoop.h"

namespace
{

// How long after a failed details load the balances are asked for again.
constexpr qint64 kDetailsReloadDelayMs = 3000;

} // namespace

void LQPaymentCacheOperate::bondsExchangeDiamondWithDiamond(
    qint64 diamond, Success success, Failure failure)
{
    LQPaymentHttpRequest::bondsExchangeDiamondWithDiamond(
        diamond,
        [success](const QVariantMap &reply, int) {
            LQLoginCacheOperate::getUserInfosWithType(
                1,
                [reply, success](const std::shared_ptr<LQUserInfosModel> &infos) {
                    infos->setValueWithDict(reply.value("cv"));
                    LQCacheDataShare::shareStore()->setUserDetailInfo(infos);
                    LQHistoryLoginStore::addHistoryLoginInfosWithModel(infos);
                    if (success)
                        success(reply);
                },
                [reply, success](const QString &msg) {
                    // The exchange stands on the server; only the cached
                    // balances are behind. Reload them, report the exchange.
                    LQLog(QStringLiteral("--->兑换成功, 用户信息更新失败:%1").arg(msg));
                    platform::RunLoop::main()
                        .after(
                            kDetailsReloadDelayMs, [] { LQLoginCacheOperate::refreshUserInfos(); })
                        .detach();
                    if (success)
                        success(reply);
                });
        },
        std::move(failure));
}
