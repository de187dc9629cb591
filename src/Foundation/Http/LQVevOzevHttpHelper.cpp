#include "LQVevOzevHttpHelper.h"

#include "LQCacheDataShare.h"
#include "LQReplyFields.h"
#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

void LQVevOzevHttpHelper::getLikeVevOzevWithPage(int page, int pageSize, LikeSuccess success, Failure failure)
{
    if (page < 1 || pageSize < 1) {
        LQLog(QStringLiteral("--->获取关注的包房失败, page或pageSize为0"));
        return;
    }
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("room/my.html")), {{"pageSize", pageSize}, {"page", page}},
        [success](const QVariantMap &reply, int) {
            const QString me = LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
            const QVariantList records = reply.value("rooms").toList();
            QList<std::shared_ptr<LQLikeVevOzevModel>> rooms;
            for (const QVariant &record : records) {
                auto room = LQBaseModel::initWithJsonDict<LQLikeVevOzevModel>(record);
                if (me.isEmpty() || room->uid != me)
                    rooms << room;
            }
            if (success)
                success(rooms, int(LQReplyFields::integer(reply, "page")), int(records.size()));
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
