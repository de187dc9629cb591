/*
 * Posts a page number and size and turns the reply's records into gift models, in the order they
 * came.
 */
#include "LQGiftHttpHelper.h"

#include "LQRequestCallbacks.h"
#include "LQServerUrls.h"

void LQGiftHttpHelper::getGiftInfosWithPage(
    qint64 page, qint64 size, Success success, Failure failure)
{
    const QVariantMap params { { "page", QString::number(page) },
        { "pageSize", QString::number(size) } };
    LQHttpHelper::postRequestBinaryWithUrl(
        LQServerUrls::api(QStringLiteral("gift/giftrecord.html")), params,
        [success = std::move(success)](const QVariantMap &reply, int code) {
            LQGiftModelList gifts;
            const QVariant list = reply.value(QStringLiteral("list"));
            // The type is tested exactly and nothing is converted: a reply holding anything but an
            // array skips the loop and still reaches success.
            if (list.typeId() == QMetaType::QVariantList) {
                for (const QVariant &record : list.toList())
                    gifts << LQBaseModel::initWithJsonDict<LQGiftModel>(record);
            }
            if (success)
                success(gifts, code);
        },
        LQRequestCallbacks::forward(std::move(failure)));
}
