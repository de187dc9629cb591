/*
 * Merges a reply's nested user record and top-level values into one model that carries the
 * requested uid.
 */
#include "LQRoomUserInfoModel.h"

std::shared_ptr<LQRoomUserInfoModel> LQRoomUserInfoModel::fromReply(
    const QVariantMap &reply, const QString &uid)
{
    auto model
        = LQBaseModel::initWithJsonDict<LQRoomUserInfoModel>(reply.value(QStringLiteral("user")));
    model->setValueWithDict(reply);
    model->uid = uid;
    return model;
}
