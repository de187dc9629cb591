/*
 * Builds a packet record from the reply's map, then sets two fields by hand.
 */
#include "LQRedPacketDetailModel.h"

#include "Conversions.h"
#include "LQReplyRows.h"

std::shared_ptr<LQRedPacketDetailModel> LQRedPacketDetailModel::initWithInfoDict(
    const QVariantMap &info)
{
    auto model = std::make_shared<LQRedPacketDetailModel>();
    model->setValueWithDict(info);
    // The reply's key is "list", so matching by name cannot fill grabedList.
    model->grabedList = LQReplyRows::shown(info.value(QStringLiteral("list")));
    const QVariant id = info.value(QStringLiteral("id"));
    model->ID = id.isValid() ? Conversions::stringWithObject(id) : QString();
    return model;
}
