/*
 * Looks up a level's entry in the shared store; an empty level or null model gives nullptr.
 */
#include "LQLevelTable.h"

#include "LQCacheDataShare.h"

std::shared_ptr<LQLevelDataModel> LQLevelTable::entryForLevel(const QString &level)
{
    if (level.isEmpty())
        return nullptr;
    auto entry
        = LQCacheDataShare::shareStore()->levelModelArrayIndex().find<LQLevelDataModel>(level);
    return LQBaseModel::isNullWithModel(entry) ? nullptr : entry;
}
