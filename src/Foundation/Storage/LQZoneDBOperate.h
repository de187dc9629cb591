#pragma once

#include "LQZoneInfosModel.h"

#include <memory>

// "ZoneInfosTable": the last known personal-space record of each user, by uid.
class LQZoneDBOperate
{
public:
    // Replaces the uid's row. Follow and like counts are never stored below 0.
    static bool writeDataToZoneInfosTableWithModel(const std::shared_ptr<LQZoneInfosModel> &model);
    // The stored record; an empty record when none; null for an empty uid.
    static std::shared_ptr<LQZoneInfosModel> selectZoneInfosTableWithUid(const QString &uid);
};
