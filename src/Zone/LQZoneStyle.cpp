/*
 * Reads the review switch from the user defaults on each call, keeping no copy.
 */
#include "LQZoneStyle.h"

#include "LQUserDefaultsStore.h"

bool LQZoneStyle::isReviewMode()
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
        .toBool();
}
