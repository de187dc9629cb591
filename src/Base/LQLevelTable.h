#pragma once

#include "LQLevelDataModel.h"

#include <QString>

#include <memory>

// The level table of the shared store, read at every call so that a refreshed
// table shows at once.
class LQLevelTable
{
public:
    // The entry under a level text; null for a null text or a level without one.
    static std::shared_ptr<LQLevelDataModel> entryForLevel(const QString &level);
};
