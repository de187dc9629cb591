#pragma once

#include "LQOfficialMessageModel.h"

#include <QList>

#include <memory>

using LQOfficialMessagePtr = std::shared_ptr<LQOfficialMessageModel>;
using LQOfficialMessageList = QList<LQOfficialMessagePtr>;

// "OfficialMessageTable": official messages and notifications by msgid.
// Kinds: msgtype "1" notifications, anything else (or none) official.
class LQOfficialDBOperate
{
public:
    // Models without msgid are skipped; the rest replace their stored rows.
    static bool writeDataToOfficialMessageTableWithModelArray(const LQOfficialMessageList &models);
    static bool writeDataToOfficialMessageTableWithModel(const LQOfficialMessagePtr &model);
    // Each stored message of the kind preceded by its time row (type "-1").
    static LQOfficialMessageList selectOfficialMessageTableWithMsgType(const QString &msgType);
    static bool deleteAllOfficialMessageTableDataWithMsgType(const QString &msgType);
};
