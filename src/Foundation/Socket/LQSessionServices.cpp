#include "LQSessionServices.h"

#include "LQOfficialCacheOperate.h"
#include "LQOfficialHttpRequest.h"
#include "LQSessionStores.h"
#include "LQSocketMessageDBOperate.h"
#include "LQVevOzevCacheOperate.h"
#include "LQYaoYouCacheOperate.h"
#include "Log.h"

void LQSessionServices::install()
{
    LQSessionStores::install();
    LQSocketMessageDBOperate::install();
    // Each filed official message or notification tells the service it arrived.
    LQOfficialCacheOperate::setArrivalReporter([](const QString &pushid) {
        LQOfficialHttpRequest::doPushMessageStaticsWithPushId(pushid, 1);
    });
}

void LQSessionServices::loadUserLists()
{
    // Level 3: the server's groups, written to the tables and read back into memory.
    LQYaoYouCacheOperate::getSetListWithType(3, nullptr, [](const QString &msg) {
        LQLog(QStringLiteral("--->登录后获取好友分组失败, %1").arg(msg));
    });
    LQVevOzevCacheOperate::getLikeVevOzevWithPage(1, LQVevOzevCacheOperate::kLoginPageSize);
}
